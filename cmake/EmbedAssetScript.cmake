# Writes one asset as a C++ source: its bytes, or with PACKED its bytes deflated by ZOPFLI (a
# tenth smaller than zlib's best), which the source inflates into place before the program starts.
file(SIZE ${INPUT} size)
if(PACKED)
  set(deflated ${OUTPUT}.deflated)
  execute_process(COMMAND ${ZOPFLI} --deflate -c ${INPUT} OUTPUT_FILE ${deflated} RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "${INPUT}: zopfli could not deflate it")
  endif()
  file(READ ${deflated} hex HEX)
  file(REMOVE ${deflated})
else()
  file(READ ${INPUT} hex HEX)
endif()
string(LENGTH "${hex}" hexLength)
math(EXPR stored "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
if(PACKED)
  file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n"
"#include <cstdlib>\n"
"#include \"assets/EmbeddedAssets.h\"\n"
"#include \"flate/Inflate.h\"\n"
"namespace assets {\n"
"namespace {\n"
"const std::uint8_t Packed[${stored}] = {\n${bytes}\n};\n"
"alignas(16) std::uint8_t Bytes[${size}];\n"
"[[maybe_unused]] const bool Unpacked = [] {\n"
"  if (flate::Inflate(Packed, Bytes) != sizeof Bytes) std::abort();  // only a broken build could get here\n"
"  return true;\n"
"}();\n"
"}  // namespace\n"
"const std::span<const std::uint8_t> ${SYMBOL}{Bytes, ${size}};\n"
"}\n")
else()
  file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n"
"#include \"assets/EmbeddedAssets.h\"\n"
"namespace assets {\n"
"alignas(16) static const std::uint8_t Bytes[${size}] = {\n${bytes}\n};\n"
"const std::span<const std::uint8_t> ${SYMBOL}{Bytes, ${size}};\n"
"}\n")
endif()
