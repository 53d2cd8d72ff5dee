// The frame loop: the first frames, the never-refilled columns, the blue cycle of colour 7,
// the key that ends the scene, and the pace of one frame per refresh.

#include <vector>

#include "crt/Console.h"
#include "intro/scene/SceneFixture.h"
#include "pc/Frame.h"
#include "pc/Keyboard.h"
#include "scene/FrameLoop.h"
#include "scene/SceneMemory.h"
#include "scene/SceneSetup.h"
#include "support/Mode13h.h"

using scene_testing::SceneTest;
using testing_support::PixelAt;

namespace {

class FrameLoopTest : public SceneTest {
 public:
  // A picture without colour 0 or 7 in the composed area, so that no dot is drawn on it.
  FrameLoopTest() {
    FillPicture(200);
    HoldMouseStill();
  }

  std::uint8_t Dac(int index, int component) {
    return machine->Video().Dac()[static_cast<std::size_t>(index * 3 + component)];
  }

  // The blue levels used by colour 7, frame after frame: 1, 3, ..., 117, then down by 7
  // while not below 10, then up by 2 again.
  static std::vector<int> BlueLevelsFromTheTable(int frames) {
    std::vector<int> levels;
    for (int v = 1; v <= 117; v += 2) levels.push_back(v);
    while (static_cast<int>(levels.size()) < frames) {
      for (int v = 110; v >= 5; v -= 7) levels.push_back(v);
      for (int v = 7; v <= 117; v += 2) levels.push_back(v);
    }
    levels.resize(static_cast<std::size_t>(frames));
    return levels;
  }
};

}  // namespace

TEST_F(FrameLoopTest, AKeyDuringTheWipeInEndsTheSceneAfterTheFirstFrameAndStaysWaiting) {
  const std::uint64_t refreshesBefore = machine->Refreshes();
  machine->Schedule(machine->Now() + 500'000'000, [this] { PressKey(); });
  scene::RunScene();
  EXPECT_EQ(scene::FramesPresented, 1u);
  // 149 wipe-in steps and one frame, one retrace each.
  EXPECT_EQ(machine->Refreshes() - refreshesBefore, 150u);
  EXPECT_TRUE(crt::KeyPressed());
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()).size(), 1u);

  // The first frame composes on the all-zero buffer: only the dots and their mirror images,
  // in the dots' own colours; nothing of the picture yet, and the side column still empty.
  int dotPixels = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t pixel = Screen(x, y);
      if (x >= 289) {
        ASSERT_EQ(pixel, 0) << x << "," << y;
      }
      ASSERT_LE(pixel, 50) << x << "," << y;
      dotPixels += pixel != 0;
    }
  }
  EXPECT_GE(dotPixels, 5 * 40);
}

TEST_F(FrameLoopTest, TheSecondFrameShowsThePictureAndTheBottomRowsStayBlack) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetPicture(x, y, static_cast<std::uint8_t>(100 + y % 50));
  }
  scene::SetUpScene();
  scene::RunFrame();
  scene::RunFrame();
  // Rows 170..183 are reached by no effect; 184..199 were cleared by the set-up.
  for (int y = 170; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      const int expected = x < 289 && y < 184 ? 100 + (y + 13) % 50 : 0;
      ASSERT_EQ(Screen(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(FrameLoopTest, Columns289To299AreBlackInEveryFrame) {
  scene::SetUpScene();
  std::vector<pc::Frame> frames;
  machine->SetFrameSink([&frames](const pc::Frame& frame, bool) { frames.push_back(frame); });
  for (int frame = 0; frame < 400; ++frame) scene::RunFrame();
  machine->SetFrameSink({});
  ASSERT_GE(frames.size(), 399u);
  for (const pc::Frame& frame : frames) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 289; x < 300; ++x)
        ASSERT_EQ(PixelAt(frame, x, y), 0) << "refresh " << frame.refresh << " at " << x << "," << y;
    }
  }
  for (int x = 0; x < 301; ++x) ASSERT_EQ(scene::WorkPixel(300, x % 200), 0);
}

TEST_F(FrameLoopTest, ColourSevenFollowsTheLensAndTheBlueCycle) {
  scene::SetUpScene();
  const std::vector<int> expected = BlueLevelsFromTheTable(300);
  std::vector<int> used;
  for (int frame = 0; frame < 300; ++frame) {
    used.push_back(scene::BlueLevel);
    scene::RunFrame();
    ASSERT_EQ(Dac(7, 0), scene::LensY % 63) << frame;
    ASSERT_EQ(Dac(7, 1), scene::LensX % 63) << frame;
    ASSERT_EQ(Dac(7, 2), used.back() % 63) << frame;
    ASSERT_GE(scene::BlueLevel, 1);
    ASSERT_LE(scene::BlueLevel, 117);
  }
  EXPECT_EQ(used, expected);
  // 56 frames rising and 16 falling after the first rise.
  for (std::size_t k = 59; k + 72 < used.size(); ++k) ASSERT_EQ(used[k + 72], used[k]) << k;
}

TEST_F(FrameLoopTest, RunsOneFramePerRefresh) {
  const pc::Vga& vga = machine->Video();
  struct Seen {
    std::uint32_t frames;
    std::uint16_t blue;
    std::uint8_t rising;
  };
  std::vector<Seen> seen;
  const std::uint64_t first = vga.FirstRefreshAtOrAfter(machine->Now()) + 400;
  for (std::uint64_t refresh : {first, first + 137}) {
    machine->Schedule(vga.RefreshTime(refresh) + 7'000'000, [&seen] {
      seen.push_back({scene::FramesPresented, scene::BlueLevel, scene::BlueRising});
    });
  }
  machine->Schedule(vga.RefreshTime(first + 200), [this] { PressKey(); });
  scene::RunScene();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].frames - seen[0].frames, 137u);
  // The blue level has gone 137 steps on along its cycle.
  std::uint16_t blue = seen[0].blue;
  std::uint8_t rising = seen[0].rising;
  for (int step = 0; step < 137; ++step) {
    blue = static_cast<std::uint16_t>(rising ? blue + 2 : blue - 7);
    if (blue > 115) rising = 0;
    if (blue < 10) rising = 1;
  }
  EXPECT_EQ(seen[1].blue, blue);
  EXPECT_TRUE(crt::KeyPressed());
}
