// Each drawing path of the window on a virtual X server, read back through the window's shot and
// compared with the reference renderer's frame scaled the plain area-weighted way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "XvfbFixture.h"
#include "host/picture/Renderer.h"
#include "host/picture/PictureLayout.h"
#include "host/window/Window.h"
#include "pc/CursorShape.h"
#include "pc/Ports.h"
#include "pc/Services.h"
#include "support/GoodOptions.h"
#include "support/Mode13h.h"
#include "support/Png.h"
#include "support/ReferenceScaling.h"
#include "support/TestMachine.h"
#include "toolkit/VgaHelpers.h"

namespace {

using testing_support::LoadPng;

// What the window should show: the frame scaled into the 4:3 picture of `window`, bars black.
host::RgbaImage ExpectedWindow(const pc::Frame& frame, host::Size window) {
  host::RgbaImage rendered;
  host::RenderFrame(frame, rendered);
  host::Rect picture = host::PictureRect(window);
  host::RgbaImage scaled = testing_support::AreaScaled(rendered, picture.width, picture.height);
  host::RgbaImage expected;
  expected.Resize(window.width, window.height);
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) expected.Pixel(x, y)[3] = 0xFF;
  }
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(scaled.Pixel(0, y), picture.width * 4, expected.Pixel(picture.x, picture.y + y));
  }
  return expected;
}

double MeanDifference(const host::RgbaImage& a, const host::RgbaImage& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
  return sum / static_cast<double>(a.rgba.size());
}

void Wait(int ms) { pc::CurrentMachine().WaitFor(static_cast<pc::Nanoseconds>(ms) * 1'000'000); }

pc::Frame LatchNow() {
  pc::Frame frame;
  pc::CurrentMachine().Video().Latch(pc::CurrentMachine().Refreshes(), frame);
  return frame;
}

// Text in every colour on a hidden cursor, so that no blink phase plays a part.
pc::Frame DrawText() {
  toolkit::SetCursorShape(pc::cursor::OffBit, 0);
  for (std::uint16_t cell = 0; cell < 80 * 25; ++cell) {
    pc::PokeByte(pc::TextSegment, cell * 2, static_cast<std::uint8_t>(0x20 + cell % 95));
    pc::PokeByte(pc::TextSegment, cell * 2 + 1, static_cast<std::uint8_t>(1 + cell % 0x7F));
  }
  Wait(300);
  return LatchNow();
}

// A 320 x 200 pattern of fine detail in a palette of its own.
pc::Frame DrawGraphics() {
  pc::OutPort(pc::port::DacWriteIndex, 0);
  for (int i = 0; i < 256 * 3; ++i) pc::OutPort(pc::port::DacData, static_cast<std::uint8_t>((i * 29) % 64));
  for (std::uint16_t y = 0; y < 200; ++y) {
    for (std::uint16_t x = 0; x < 320; ++x)
      pc::PokeByte(pc::GraphicsSegment, y * 320 + x, static_cast<std::uint8_t>(x * 7 + y * 13));
  }
  Wait(300);
  return LatchNow();
}

class WindowPath : public OnXvfb<testing::TestWithParam<const char*>> {
 protected:
  testing_support::TempFolder folder;
};

TEST_P(WindowPath, ShowsTheReferenceScalingOfBothModesAndLetterboxesAfterAResize) {
  std::string renderer = GetParam();
  host::HostOptions options = testing_support::GoodOptions(
      {"--renderer", renderer, "--at", "mode:shot=" + (folder.Path() / "shot{n}.png").string()});
  pc::Frame text, graphics;
  // A shot just before each mode change: 1 the text, 2 the graphics, 3 the graphics in a wide
  // window with bars.
  int exitCode = host::RunWindow(options,
                                 [&] {
                                   text = DrawText();
                                   testing_support::EnterMode13h();
                                   graphics = DrawGraphics();
                                   testing_support::EnterMode13h();
                                   DrawGraphics();
                                   testing_support::ResizeWindowTitled("NiGHT FeRRY", 1000, 500);
                                   Wait(500);
                                   testing_support::SetVideoMode(pc::VideoMode::Text80x25);
                                   pc::Terminate(0);
                                 },
                                 {});
  ASSERT_EQ(exitCode, 0);
  struct Shot {
    const char* name;
    const pc::Frame& frame;
    host::Size window;
  };
  for (const Shot& shot : {Shot{"shot1.png", text, {1280, 960}}, Shot{"shot2.png", graphics, {1280, 960}},
                           Shot{"shot3.png", graphics, {1000, 500}}}) {
    host::RgbaImage shown = LoadPng(folder.Path() / shot.name);
    ASSERT_EQ(shown.width, shot.window.width) << shot.name;
    ASSERT_EQ(shown.height, shot.window.height) << shot.name;
    host::RgbaImage expected = ExpectedWindow(shot.frame, shot.window);
    if (renderer == "software") {
      EXPECT_LE(testing_support::LargestDifference(shown, expected), 3) << shot.name;
    } else {
      // SDL's renderer enlarges by whole factors and filters down linearly: near, not the same.
      EXPECT_LT(MeanDifference(shown, expected), 8.0) << shot.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowPath, testing::Values("software", "gpu"));

}  // namespace
