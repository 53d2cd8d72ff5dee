/*
 * Decides whether two frames would look different and when blinking next changes a still picture.
 * Both answers derive the blink phases from the frame's refresh count alone, so no timer state is
 * kept.
 */
#include "Frame.h"

#include <algorithm>

#include "CursorShape.h"

namespace pc {

namespace {

constexpr std::uint8_t BlinkAttribute = 0x80;

bool AnyCharacterBlinks(const Frame& frame) {
  // Attributes sit at the odd bytes, hence the start at 1.
  for (std::size_t cell = 1; cell < frame.text.size(); cell += 2) {
    if ((frame.text[cell] & BlinkAttribute) != 0) return true;
  }
  return false;
}

bool CursorOn(const Frame& frame) { return (frame.cursorStart & cursor::OffBit) == 0; }

// The first multiple of `period` after `refresh`.
std::uint64_t NextMultiple(std::uint64_t refresh, std::uint64_t period) { return (refresh / period + 1) * period; }

}  // namespace

// Refreshes 0 to 15 show the characters, 16 to 31 hide them, and so on.
bool BlinkingCharactersShown(const Frame& frame) { return (frame.refresh / CharacterBlinkFrames) % 2 == 0; }

bool CursorShown(const Frame& frame) { return (frame.refresh / CursorBlinkFrames) % 2 == 0 && CursorOn(frame); }

bool SameOnScreen(const Frame& a, const Frame& b) {
  if (a.mode != b.mode || a.dac != b.dac) return false;
  if (a.mode == VideoMode::Graphics320x200) return a.pixels == b.pixels;
  if (a.text != b.text || a.cursorStart != b.cursorStart || a.cursorEnd != b.cursorEnd ||
      a.cursorCell != b.cursorCell || a.presetRowScan != b.presetRowScan) {
    return false;
  }
  if (CursorShown(a) != CursorShown(b)) return false;
  // The texts are equal by now, so checking one frame for blinking cells is enough.
  return BlinkingCharactersShown(a) == BlinkingCharactersShown(b) || !AnyCharacterBlinks(a);
}

std::uint64_t NextBlinkChange(const Frame& frame) {
  if (frame.mode != VideoMode::Text80x25) return NoRefresh;
  std::uint64_t next = NoRefresh;
  if (CursorOn(frame)) next = NextMultiple(frame.refresh, CursorBlinkFrames);
  // At refresh 20 the cursor changes at 24 and characters at 32, so 24 wins.
  if (AnyCharacterBlinks(frame)) next = std::min(next, NextMultiple(frame.refresh, CharacterBlinkFrames));
  return next;
}

}  // namespace pc
