#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The layouts of the two kinds of image that the kernel registers from memory, shared with
// the tools that make them. All numbers are little-endian. Both kinds end in a 16-bit sum of
// every byte before it, so that a damaged image is refused rather than half used.
//
// Driver image:
//   0  4  signature "BGDV"
//   4  1  format version (DriverFormatVersion)
//   5  8  driver name, ASCII, padded with NULs
//  13  1  mode count
//  14     per mode, ModeRecordSize bytes: BIOS mode number (1), width (2), height (2), colours (2)
//     2  checksum
//
// Stroked font image (coordinates in sixteenths of a pixel at the font's design size, x to the
// right of the glyph's origin, y up from the baseline):
//   0  4  signature "BGSF"
//   4  1  format version (FontFormatVersion)
//   5  4  font name, 4 ASCII characters
//   9  1  code of the first character
//  10  1  character count
//  11  2  top line: height above the baseline where top justification puts the drawing point
//  13  2  stroke data size in bytes
//  15     per character, GlyphRecordSize bytes: stroke data offset (2), advance (2)
//         stroke data: per glyph a run of moves and draws, each op (1), x (2), y (2), ended by
//         an op EndOp (1)
//     2  checksum
namespace bgi::format {

constexpr std::array<std::uint8_t, 4> DriverSignature{'B', 'G', 'D', 'V'};
constexpr std::uint8_t DriverFormatVersion = 1;
constexpr std::size_t DriverNameLength = 8;
constexpr std::size_t DriverHeaderSize = 14;
constexpr std::size_t ModeRecordSize = 7;

constexpr std::array<std::uint8_t, 4> FontSignature{'B', 'G', 'S', 'F'};
constexpr std::uint8_t FontFormatVersion = 1;
constexpr std::size_t FontNameLength = 4;
constexpr std::size_t FontHeaderSize = 15;
constexpr std::size_t GlyphRecordSize = 4;
constexpr int SubpixelsPerPixel = 16;

constexpr std::uint8_t EndOp = 0;
constexpr std::uint8_t MoveOp = 1;
constexpr std::uint8_t DrawOp = 2;
constexpr std::size_t PointOpSize = 5;

constexpr std::size_t ChecksumSize = 2;

inline std::uint16_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::int16_t ReadSignedWord(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(ReadWord(bytes, at));
}

inline void AppendWord(std::vector<std::uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline std::uint16_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint16_t sum = 0;
  for (std::uint8_t byte : bytes) sum = static_cast<std::uint16_t>(sum + byte);
  return sum;
}

// True when the image ends in the sum of the bytes before it.
inline bool ChecksumHolds(std::span<const std::uint8_t> image) {
  if (image.size() < ChecksumSize) return false;
  const std::size_t body = image.size() - ChecksumSize;
  return Checksum(image.first(body)) == ReadWord(image, body);
}

inline void AppendChecksum(std::vector<std::uint8_t>& image) { AppendWord(image, Checksum(image)); }

}  // namespace bgi::format
