// The one scan-out, in both of its forms (palette indices and RGBA), against the VGA's rules
// written out pixel by pixel: equal on the credits' real frames and on frames that use every
// character, attribute and cursor state.
#include <gtest/gtest.h>

#include <vector>

#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/picture/Renderer.h"
#include "host/picture/ScanOut.h"
#include "host/picture/VgaFont.h"
#include "pc/DefaultPalette.h"
#include "pc/Services.h"
#include "support/TestMachine.h"
#include "toolkit/Credits.h"

namespace {

// The VGA's text rules written out pixel by pixel, as plainly as they read: the colour number of
// the pixel at (x, y) of the 720 x 400 screen.
int ReferenceTextColour(const pc::Frame& frame, int x, int y) {
  const host::VgaFont& font = host::TheVgaFont();
  int scanLine = y + (frame.presetRowScan & 0x1F);
  int row = scanLine / 16, line = scanLine % 16, column = x / 9, dot = x % 9;
  std::uint8_t character = ' ', attribute = 0;
  if (row < pc::TextRows) {
    character = frame.text[(row * pc::TextColumns + column) * 2];
    attribute = frame.text[(row * pc::TextColumns + column) * 2 + 1];
  }
  bool cursorHere = pc::CursorShown(frame) && row * pc::TextColumns + column == frame.cursorCell &&
                    line >= (frame.cursorStart & 0x1F) && line <= (frame.cursorEnd & 0x1F);
  // The ninth column repeats the eighth for the line-drawing characters only.
  bool ninthLit = dot == 8 && character >= 0xC0 && character <= 0xDF && (font[character][line] & 1);
  bool glyphLit = dot < 8 ? (font[character][line] >> (7 - dot)) & 1 : ninthLit;
  bool shown = (attribute & 0x80) == 0 || pc::BlinkingCharactersShown(frame);
  return cursorHere || (shown && glyphLit) ? attribute & 0x0F : (attribute >> 4) & 0x07;
}

// Both forms of the picture against the rules: the indices, and RGBA as the palette colours them.
void ExpectScannedOutByTheRules(const pc::Frame& frame) {
  host::IndexedImage indexed;
  host::RenderIndexed(frame, indexed);
  host::RgbaImage rgba;
  host::RenderFrame(frame, rgba);
  bool graphics = frame.mode == pc::VideoMode::Graphics320x200;
  int width = graphics ? pc::GraphicsWidth : host::TextImageWidth;
  int height = graphics ? pc::GraphicsHeight : host::TextImageHeight;
  ASSERT_EQ(indexed.width, width);
  ASSERT_EQ(rgba.width, width);
  ASSERT_EQ(rgba.height, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::size_t at = static_cast<std::size_t>(y) * width + x;
      int expected = graphics ? frame.pixels[at] : ReferenceTextColour(frame, x, y);
      ASSERT_EQ(indexed.indices[at], expected) << "refresh " << frame.refresh << " at " << x << "," << y;
      int dacIndex = graphics ? expected : pc::TextColourDacIndex[expected];
      for (int component = 0; component < 3; ++component) {
        ASSERT_EQ(rgba.rgba[at * 4 + component], host::DacToByte(frame.dac[dacIndex * 3 + component]));
        ASSERT_EQ(indexed.palette[expected * 3 + component], rgba.rgba[at * 4 + component]);
      }
      ASSERT_EQ(rgba.rgba[at * 4 + 3], 0xFF);
    }
  }
}

TEST(ScanOut, TheCreditsFramesComeOutByTheVgaRules) {
  testing_support::TestMachine machine;
  driver::StartUp();
  testing::internal::CaptureStdout();
  driver::StartGraphics();
  testing::internal::GetCapturedStdout();
  pc::InputEvent space;
  space.key = {0x39, ' '};
  machine->PostInput(space);
  std::vector<pc::Frame> frames;
  int seen = 0;
  // Every seventh frame, so that both blink phases and every row shift of the bob come by.
  machine->SetFrameSink([&](const pc::Frame& frame, bool) {
    if (seen++ % 7 == 0) frames.push_back(frame);
  });
  machine.Run(toolkit::ShowCredits);
  machine->SetFrameSink({});
  int text = 0, shifted = 0;
  for (const pc::Frame& frame : frames) {
    ExpectScannedOutByTheRules(frame);
    text += frame.mode == pc::VideoMode::Text80x25;
    shifted += frame.mode == pc::VideoMode::Text80x25 && frame.presetRowScan != 0;
  }
  EXPECT_GT(text, 30);
  EXPECT_GT(shifted, 3);
  EXPECT_GT(static_cast<int>(frames.size()) - text, 10);  // the melt-down, in graphics
}

TEST(ScanOut, EveryCharacterAttributeCursorAndBlinkPhaseComesOutByTheVgaRules) {
  pc::Frame frame;
  frame.mode = pc::VideoMode::Text80x25;
  for (int i = 0; i < 256 * 3; ++i) frame.dac[i] = static_cast<std::uint8_t>((i * 37) % 64);
  for (int cell = 0; cell < pc::TextColumns * pc::TextRows; ++cell) {
    frame.text[cell * 2] = static_cast<std::uint8_t>(cell);
    frame.text[cell * 2 + 1] = static_cast<std::uint8_t>(cell / 7);
  }
  struct Case {
    std::uint64_t refresh;
    std::uint8_t cursorStart, cursorEnd, presetRowScan;
    std::uint16_t cursorCell;
  };
  for (const Case& c : {Case{0, 14, 15, 0, 0}, Case{8, 14, 15, 0, 0}, Case{16, 0, 15, 5, 1999},
                        Case{40, 0x20, 15, 15, 81}, Case{3, 6, 3, 31, 1000}, Case{17, 2, 9, 1, 1920}}) {
    frame.refresh = c.refresh;
    frame.cursorStart = c.cursorStart;
    frame.cursorEnd = c.cursorEnd;
    frame.presetRowScan = c.presetRowScan;
    frame.cursorCell = c.cursorCell;
    ExpectScannedOutByTheRules(frame);
  }
}

}  // namespace
