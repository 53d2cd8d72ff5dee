#include "VgaFont.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace host {

namespace {

VgaFont LoadPsf(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) throw std::runtime_error(std::string("cannot open the VGA font ") + path);
  std::vector<std::uint8_t> bytes(64 * 1024);
  int count = gzread(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  // PSF version 1: magic 36h 04h, a mode byte, the glyph height, then the glyphs.
  if (count < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16 || count < 4 + 256 * 16) {
    throw std::runtime_error(std::string("not an 8 x 16 PSF font: ") + path);
  }
  VgaFont font{};
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int line = 0; line < 16; ++line) font[glyph][line] = bytes[4 + glyph * 16 + line];
  }
  return font;
}

}  // namespace

const VgaFont& TheVgaFont() {
  static const VgaFont font = LoadPsf(VgaFontPath);
  return font;
}

}  // namespace host
