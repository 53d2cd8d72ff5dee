#pragma once
#include <array>
#include <cstdint>

namespace pc {

// Segment 0040h: the BIOS's own variables, at the addresses programs of the time poked directly.
class BiosDataArea {
 public:
  static constexpr std::uint16_t Segment = 0x0040;
  static constexpr std::uint16_t CursorPositionOffset = 0x50;  // page 0: column, row
  static constexpr std::uint16_t CursorShapeOffset = 0x60;     // end line, start line

  std::uint8_t Byte(std::uint16_t offset) const { return bytes[offset & 0xFF]; }
  void SetByte(std::uint16_t offset, std::uint8_t value) { bytes[offset & 0xFF] = value; }
  std::uint16_t Word(std::uint16_t offset) const {
    return static_cast<std::uint16_t>(Byte(offset) | Byte(static_cast<std::uint16_t>(offset + 1)) << 8);
  }
  void SetWord(std::uint16_t offset, std::uint16_t value) {
    SetByte(offset, static_cast<std::uint8_t>(value));
    SetByte(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
  }

 private:
  std::array<std::uint8_t, 256> bytes{};
};

}  // namespace pc
