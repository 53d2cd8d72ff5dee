# Writes one asset as a C++ source: its bytes, or with PACKED its bytes deflated, which the
# source inflates into place before the program starts.
file(SIZE ${INPUT} size)
if(PACKED)
  get_filename_component(outputDir ${OUTPUT} DIRECTORY)
  set(gzip ${OUTPUT}.gz)
  file(ARCHIVE_CREATE OUTPUT ${gzip} PATHS ${INPUT} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
  file(READ ${gzip} hex HEX)
  file(REMOVE ${gzip})
  # Only the deflated stream: the gzip wrapper's time stamp would make every build's bytes differ.
  string(SUBSTRING "${hex}" 6 2 flags)
  if(NOT flags STREQUAL "00")
    message(FATAL_ERROR "${INPUT}: a gzip header with optional fields (flags ${flags})")
  endif()
  string(LENGTH "${hex}" hexLength)
  math(EXPR streamLength "${hexLength} - 20 - 16")
  string(SUBSTRING "${hex}" 20 ${streamLength} hex)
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
