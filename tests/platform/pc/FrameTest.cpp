// When two latched frames look alike, and when the same screen next looks different by its blink
// alone: what lets the window skip frames and the real clock sleep through refreshes.
#include <gtest/gtest.h>

#include "pc/CursorShape.h"
#include "pc/Frame.h"

namespace {

pc::Frame Prompt(std::uint8_t cursorStart, std::uint8_t attribute) {
  pc::Frame frame;
  frame.mode = pc::VideoMode::Text80x25;
  frame.text[0] = 'C';
  frame.text[1] = attribute;
  frame.cursorStart = cursorStart;
  return frame;
}

pc::Frame At(pc::Frame frame, std::uint64_t refresh) {
  frame.refresh = refresh;
  return frame;
}

}  // namespace

TEST(Frame, OnlyWhatBlinksMakesTheSameScreenLookDifferentLater) {
  struct Case {
    const char* what;
    pc::Frame frame;
    std::uint64_t refresh;
    std::uint64_t nextChange;
    std::uint64_t lookAlikeUntil;  // the first later refresh that looks different from it
  };
  pc::Frame graphics;
  graphics.mode = pc::VideoMode::Graphics320x200;
  const Case cases[] = {
      {"graphics never blink", graphics, 5, pc::NoRefresh, pc::NoRefresh},
      {"the cursor toggles every 8", Prompt(13, 0x07), 5, 8, 8},
      {"from a toggle, 8 on", Prompt(13, 0x07), 8, 16, 16},
      {"a cursor switched off stays still", Prompt(pc::cursor::OffBit | 13, 0x07), 5, pc::NoRefresh, pc::NoRefresh},
      {"blinking characters toggle every 16", Prompt(pc::cursor::OffBit, 0x87), 5, 16, 16},
      {"both: the sooner", Prompt(13, 0x87), 9, 16, 16},
  };
  for (const Case& c : cases) {
    pc::Frame frame = At(c.frame, c.refresh);
    EXPECT_EQ(pc::NextBlinkChange(frame), c.nextChange) << c.what;
    std::uint64_t until = c.refresh + 1;
    while (until < c.refresh + 64 && pc::SameOnScreen(frame, At(frame, until))) ++until;
    EXPECT_EQ(until, c.lookAlikeUntil == pc::NoRefresh ? c.refresh + 64 : c.lookAlikeUntil) << c.what;
  }
}

TEST(Frame, AnyChangeOfMemoryOrRegistersLooksDifferent) {
  pc::Frame text = Prompt(pc::cursor::OffBit, 0x07);
  pc::Frame changed = text;
  changed.text[2] = 'X';
  EXPECT_FALSE(pc::SameOnScreen(text, changed));
  changed = text;
  changed.cursorCell = 1;
  EXPECT_FALSE(pc::SameOnScreen(text, changed));
  changed = text;
  changed.dac[3] = 1;
  EXPECT_FALSE(pc::SameOnScreen(text, changed));
  changed = text;
  changed.pixels[0] = 1;  // not scanned out in text mode
  EXPECT_TRUE(pc::SameOnScreen(text, changed));
  changed.mode = pc::VideoMode::Graphics320x200;
  EXPECT_FALSE(pc::SameOnScreen(text, changed));
}
