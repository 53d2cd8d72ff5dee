#pragma once
#include <array>
#include <cstdint>

namespace pc {

// Segment 0040h: the BIOS's own variables, at the addresses programs of the time poked directly.
// The ones this PC keeps, by offset:
//
//   17h       byte   keyboard shift flags (INT 16h function 02h reads them)
//   1Ah       word   type-ahead buffer head: offset of the oldest key
//   1Ch       word   type-ahead buffer tail: offset where the next key goes
//   1Eh..3Dh  words  the type-ahead buffer, 16 words of scan code (high) and ASCII (low)
//   49h       byte   current video mode
//   4Ah       word   text columns on the screen
//   50h       2 bytes cursor of page 0: column, then row
//   60h       word   cursor shape as INT 10h function 01h takes it in CX: start line (high), end line (low)
//   71h       byte   bit 7: Ctrl-Break was pressed
//   80h, 82h  words  the type-ahead buffer's start and end, where later BIOSes keep them
class BiosDataArea {
 public:
  static constexpr std::uint16_t Segment = 0x0040;
  static constexpr std::uint16_t ShiftFlagsOffset = 0x17;
  static constexpr std::uint16_t KeyboardHeadOffset = 0x1A;
  static constexpr std::uint16_t KeyboardTailOffset = 0x1C;
  static constexpr std::uint16_t KeyboardBufferStart = 0x1E;
  static constexpr std::uint16_t KeyboardBufferEnd = 0x3E;
  static constexpr std::uint16_t VideoModeOffset = 0x49;
  static constexpr std::uint16_t TextColumnsOffset = 0x4A;
  static constexpr std::uint16_t CursorPositionOffset = 0x50;
  static constexpr std::uint16_t CursorShapeOffset = 0x60;
  static constexpr std::uint16_t BreakFlagOffset = 0x71;
  static constexpr std::uint8_t BreakPressed = 0x80;
  static constexpr std::uint16_t KeyboardBufferStartOffset = 0x80;
  static constexpr std::uint16_t KeyboardBufferEndOffset = 0x82;

  static_assert(KeyboardBufferEnd - KeyboardBufferStart == 16 * 2, "sixteen words of type-ahead");
  static_assert(KeyboardBufferEnd <= VideoModeOffset, "the buffer ends before the video variables");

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
