/*
 * Serialises an indexed picture into one byte vector, header first, then palette triples and pixel
 * indices.
 */
#include "RixFile.h"

namespace picture {

namespace {

// Writes the low byte first, as the format expects: 320 becomes 0x40, 0x01. The value must fit 16
// bits.
void AppendWord(std::vector<std::uint8_t>& bytes, unsigned value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> EncodeRix(const IndexedPicture& picture) {
  std::vector<std::uint8_t> bytes = {'R', 'I', 'X', '3'};
  AppendWord(bytes, PictureWidth);
  AppendWord(bytes, PictureHeight);
  bytes.push_back(0xAF);
  bytes.push_back(0);
  for (const DacEntry& entry : picture.palette) {
    bytes.insert(bytes.end(), {entry.red, entry.green, entry.blue});
  }
  bytes.insert(bytes.end(), picture.pixels.begin(), picture.pixels.end());
  return bytes;
}

}  // namespace picture
