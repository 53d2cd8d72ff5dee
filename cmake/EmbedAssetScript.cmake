file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n"
"#include \"assets/EmbeddedAssets.h\"\n"
"namespace assets {\n"
"alignas(16) static const std::uint8_t Bytes[${size}] = {\n${bytes}\n};\n"
"const std::span<const std::uint8_t> ${SYMBOL}{Bytes, ${size}};\n"
"}\n")
