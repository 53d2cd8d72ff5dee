// The window's own renderer, which writes the display's pixel format directly, against the
// reference renderer: equal, pixel for pixel, on the credits' real frames and on frames that use
// every character, attribute and cursor state.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/picture/DirectRenderer.h"
#include "host/picture/Renderer.h"
#include "pc/DefaultPalette.h"
#include "pc/Services.h"
#include "support/TestMachine.h"
#include "toolkit/Credits.h"

namespace {

// A colour as 32-bit pixel whose bytes in memory are red, green, blue and alpha, as RgbaImage's.
std::uint32_t AsRgbaPixel(const pc::Frame& frame, int dacIndex) {
  std::uint8_t bytes[4] = {host::DacToByte(frame.dac[dacIndex * 3]), host::DacToByte(frame.dac[dacIndex * 3 + 1]),
                           host::DacToByte(frame.dac[dacIndex * 3 + 2]), 0xFF};
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, bytes, 4);
  return pixel;
}

host::RgbaImage RenderDirectly(const pc::Frame& frame) {
  host::RgbaImage image;
  std::vector<std::uint32_t> pixels;
  if (frame.mode == pc::VideoMode::Graphics320x200) {
    host::GraphicsColours colours;
    for (int i = 0; i < 256; ++i) colours[i] = AsRgbaPixel(frame, i);
    image.Resize(pc::GraphicsWidth, pc::GraphicsHeight);
    pixels.resize(image.rgba.size() / 4);
    host::RenderGraphicsInto(frame, colours, pixels.data(), image.width * 4);
  } else {
    host::TextColours colours;
    for (int i = 0; i < 16; ++i) colours[i] = AsRgbaPixel(frame, pc::TextColourDacIndex[i]);
    image.Resize(host::TextImageWidth, host::TextImageHeight);
    pixels.resize(image.rgba.size() / 4);
    host::RenderTextInto(frame, colours, pixels.data(), image.width * 4);
  }
  std::memcpy(image.rgba.data(), pixels.data(), image.rgba.size());
  return image;
}

void ExpectRenderedAlike(const pc::Frame& frame) {
  host::RgbaImage reference;
  host::RenderFrame(frame, reference);
  host::RgbaImage direct = RenderDirectly(frame);
  ASSERT_EQ(direct.width, reference.width);
  ASSERT_EQ(direct.height, reference.height);
  ASSERT_TRUE(direct.rgba == reference.rgba)
      << "refresh " << frame.refresh << ", mode " << static_cast<int>(frame.mode);
}

TEST(DirectRenderer, TheCreditsFramesComeOutAsTheReferenceRendersThem) {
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
  machine->SetFrameSink([&](const pc::Frame& frame) {
    if (seen++ % 7 == 0) frames.push_back(frame);
  });
  machine.Run(toolkit::ShowCredits);
  machine->SetFrameSink({});
  int text = 0, shifted = 0;
  for (const pc::Frame& frame : frames) {
    ExpectRenderedAlike(frame);
    text += frame.mode == pc::VideoMode::Text80x25;
    shifted += frame.mode == pc::VideoMode::Text80x25 && frame.presetRowScan != 0;
  }
  EXPECT_GT(text, 30);
  EXPECT_GT(shifted, 3);
  EXPECT_GT(static_cast<int>(frames.size()) - text, 10);  // the melt-down, in graphics
}

TEST(DirectRenderer, EveryCharacterAttributeCursorAndBlinkPhaseComesOutAsTheReference) {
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
    ExpectRenderedAlike(frame);
  }
}

}  // namespace
