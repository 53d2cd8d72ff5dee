#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

enum class VideoMode : std::uint8_t { Text80x25 = 0x03, Graphics320x200 = 0x13 };

constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int GraphicsWidth = 320;
constexpr int GraphicsHeight = 200;

// The DAC's colour table: 256 entries of red, green and blue, 6-bit intensities; entry i at
// bytes 3i..3i+2.
constexpr std::size_t DacBytes = 768;
using DacTable = std::array<std::uint8_t, DacBytes>;

// What the VGA scanned out at one refresh: everything a display needs to draw it.
struct Frame {
  std::uint64_t refresh = 0;  // counts refreshes since power-on; drives the blink phases
  VideoMode mode = VideoMode::Text80x25;
  std::array<std::uint8_t, GraphicsWidth * GraphicsHeight> pixels{};
  std::array<std::uint8_t, TextColumns * TextRows * 2> text{};  // character, attribute
  DacTable dac{};
  std::uint8_t cursorStart = 0;
  std::uint8_t cursorEnd = 0;
  std::uint16_t cursorCell = 0;  // row * 80 + column, counted from 0
  std::uint8_t presetRowScan = 0;
};

// The VGA's blink in text mode: characters with the blink attribute show for 16 refreshes and
// hide for 16; the cursor toggles every 8.
constexpr std::uint64_t CharacterBlinkFrames = 16;
constexpr std::uint64_t CursorBlinkFrames = 8;
constexpr std::uint64_t NoRefresh = ~std::uint64_t{0};

// The two blink phases of a text frame: blinking characters shown, the cursor shown.
bool BlinkingCharactersShown(const Frame& frame);
bool CursorShown(const Frame& frame);
// Whether two frames look alike on a display, blink phases included where something blinks.
bool SameOnScreen(const Frame& a, const Frame& b);
// The first refresh after the frame's own at which the same memory and registers would look
// different, by a blink; NoRefresh when nothing on it blinks.
std::uint64_t NextBlinkChange(const Frame& frame);

}  // namespace pc
