#include "VgaFont.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "flate/Inflate.h"

namespace host {

namespace {

// A console font is a few KB, gzipped; one of 64 KB would be something else.
constexpr std::size_t LargestFile = 64 * 1024;

std::vector<std::uint8_t> ReadFile(const char* path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (file == nullptr) throw std::runtime_error(std::string("cannot open the VGA font ") + path);
  std::vector<std::uint8_t> bytes(LargestFile + 1);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  return bytes;
}

VgaFont LoadPsf(const char* path) {
  std::optional<std::vector<std::uint8_t>> psf = flate::Gunzip(ReadFile(path), LargestFile);
  // PSF version 1: magic 36h 04h, a mode byte, the glyph height, then the glyphs.
  if (!psf || psf->size() < 4 + 256 * 16 || (*psf)[0] != 0x36 || (*psf)[1] != 0x04 || (*psf)[3] != 16) {
    throw std::runtime_error(std::string("not an 8 x 16 PSF font: ") + path);
  }
  const std::vector<std::uint8_t>& bytes = *psf;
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
