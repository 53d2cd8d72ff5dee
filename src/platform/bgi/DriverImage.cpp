/*
 * Turns the bytes of a driver image into a name and a list of modes. The tests for size,
 * signature, checksum and version come first, then those for the name and the modes, so that no
 * field is read before a size test covers it. The caller's object is replaced only once the last
 * mode has passed.
 */
#include "DriverImage.h"

#include <algorithm>

#include "Graph.h"
#include "ImageFormat.h"

namespace bgi {

namespace {
// The kernel draws one byte per pixel into one 64 KB segment.
constexpr int Colours = 256;
constexpr int SegmentBytes = 0x10000;

bool Printable(std::uint8_t byte) { return byte > ' ' && byte < 0x7F; }
}  // namespace

int ReadDriverImage(std::span<const std::uint8_t> image, DriverImage& driver) {
  using namespace format;
  if (image.size() < DriverHeaderSize + ChecksumSize) return grInvalidDriver;
  if (!std::equal(DriverSignature.begin(), DriverSignature.end(), image.begin())) return grInvalidDriver;
  if (!ChecksumHolds(image)) return grInvalidDriver;
  if (image[4] != DriverFormatVersion) return grInvalidVersion;

  const auto nameField = image.subspan(5, DriverNameLength);
  const auto nameEnd = std::find(nameField.begin(), nameField.end(), std::uint8_t{0});
  if (nameEnd == nameField.begin() || !std::all_of(nameField.begin(), nameEnd, Printable)) return grInvalidDriver;
  // A three-letter name is followed by five zero bytes; an eight-letter one fills the field and
  // has no terminator.
  if (!std::all_of(nameEnd, nameField.end(), [](std::uint8_t byte) { return byte == 0; })) return grInvalidDriver;

  const std::size_t modeCount = image[13];
  if (modeCount == 0 || image.size() != DriverHeaderSize + modeCount * ModeRecordSize + ChecksumSize) {
    return grInvalidDriver;
  }
  DriverImage read{std::string(nameField.begin(), nameEnd), {}};
  for (std::size_t index = 0; index < modeCount; ++index) {
    const std::size_t at = DriverHeaderSize + index * ModeRecordSize;
    const DriverMode mode{image[at], ReadWord(image, at + 1), ReadWord(image, at + 3)};
    // 320 by 200 takes 64000 bytes and passes, 640 by 480 takes 307200 and is refused: PutPixel's
    // offsets have 16 bits.
    if (ReadWord(image, at + 5) != Colours || mode.width == 0 || mode.height == 0 ||
        mode.width * mode.height > SegmentBytes) {
      return grInvalidDriver;
    }
    read.modes.push_back(mode);
  }
  driver = std::move(read);
  return grOk;
}

}  // namespace bgi
