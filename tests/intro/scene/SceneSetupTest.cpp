// The set-up before the first frame and the wipe-in from both side edges.

#include <vector>

#include "crt/Runtime.h"
#include "intro/scene/SceneFixture.h"
#include "pc/Frame.h"
#include "scene/SceneMemory.h"
#include "scene/SceneSetup.h"
#include "support/Mode13h.h"
#include "toolkit/VgaHelpers.h"

using scene_testing::SceneTest;
using testing_support::PixelAt;

namespace {

using SetUpTest = SceneTest;

// A picture value for (x, y) that is never 0 or 7 and differs between neighbours.
std::uint8_t Pattern(int x, int y) {
  int value = (x * 7 + y * 13) % 240 + 10;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

TEST_F(SetUpTest, ColourSevenTakesTheByteBeforeIt) {
  FillPicture(1);
  // The set-up scrolls up by 13 rows first: old row y + 13 becomes row y.
  auto setAfterScroll = [](int x, int y, std::uint8_t value) { SetPicture(x, y + 13, value); };
  scene::ScenePicture[scene::PicturePixelsOffset - 1] = 42;  // blue of palette entry 255
  setAfterScroll(0, 0, 7);
  // A run from column 0 takes column 319 of the row above, all along the run.
  setAfterScroll(319, 4, 9);
  for (int x = 0; x < 4; ++x) setAfterScroll(x, 5, 7);
  // Column 319 of the row above is scanned later: if it is a 7 too, the 7 in column 0 stays.
  setAfterScroll(318, 9, 11);
  setAfterScroll(319, 9, 7);
  setAfterScroll(0, 10, 7);
  // A run inside a row takes the colour to its left; a vertical run takes each row's left.
  setAfterScroll(99, 20, 12);
  for (int x = 100; x < 105; ++x) setAfterScroll(x, 20, 7);
  for (int y = 30; y < 33; ++y) {
    setAfterScroll(49, y, static_cast<std::uint8_t>(y - 27));
    setAfterScroll(50, y, 7);
  }

  scene::SetUpScene();

  EXPECT_EQ(Picture(0, 0), 42);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Picture(x, 5), 9) << x;
  EXPECT_EQ(Picture(0, 10), 7);
  EXPECT_EQ(Picture(319, 9), 11);
  for (int x = 100; x < 105; ++x) EXPECT_EQ(Picture(x, 20), 12) << x;
  for (int y = 30; y < 33; ++y) EXPECT_EQ(Picture(50, y), y - 27) << y;
  int sevens = 0;
  for (std::uint8_t pixel : scene::PicturePixels) sevens += pixel == 7;
  EXPECT_EQ(sevens, 1);
}

TEST_F(SetUpTest, ScrollsUpThirteenRowsAndClearsTheBottomOfTheComposedArea) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetPicture(x, y, static_cast<std::uint8_t>(y));  // old row 7 scrolls away
  }
  scene::SetUpScene();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      int expected = y < 187 ? y + 13 : y;  // rows 187..199 keep their old content
      if (x < 300 && y >= 184) expected = 0;
      ASSERT_EQ(Picture(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(SetUpTest, GivesTheStateItsStartingValuesAndPlacesTheDots) {
  scene::SceneTick = 99;
  scene::WaveRising = 1;
  scene::LastMouseX = 5;
  scene::MouseIdle = 1;
  crt::SetRandSeed(77);
  scene::SetUpScene();
  EXPECT_EQ(scene::SceneTick, 0);
  EXPECT_EQ(scene::WaveOffset, 1);
  EXPECT_EQ(scene::LensX, 100);
  EXPECT_EQ(scene::LensY, 34);
  EXPECT_EQ(scene::LensXRising, 1);
  EXPECT_EQ(scene::LensYRising, 1);
  EXPECT_EQ(scene::BlueLevel, 1);
  EXPECT_EQ(scene::BlueRising, 1);
  // Not the set-up's to set.
  EXPECT_EQ(scene::WaveRising, 1);
  EXPECT_EQ(scene::LastMouseX, 5);
  EXPECT_EQ(scene::MouseIdle, 1);

  // Dots 1..50 in order, x drawn before y.
  crt::SetRandSeed(77);
  for (std::size_t n = 0; n < scene::DotPositions.size(); ++n) {
    const int x = static_cast<int>(crt::Random(260)) + 20;
    const int y = static_cast<int>(crt::Random(150)) + 20;
    EXPECT_EQ(scene::DotPositions[n].x, x) << "dot " << n + 1;
    EXPECT_EQ(scene::DotPositions[n].y, y) << "dot " << n + 1;
    EXPECT_EQ(scene::DotDirections[n].xRising, 0);
    EXPECT_EQ(scene::DotDirections[n].yRising, 0);
  }
}

TEST_F(SetUpTest, DotsStartInsideTheirRangeOverManyRuns) {
  int lowX = 1000, highX = -1, lowY = 1000, highY = -1;
  for (int run = 0; run < 200; ++run) {
    crt::SetRandSeed(static_cast<std::uint64_t>(run));
    scene::SetUpScene();
    for (const scene::DotPosition& dot : scene::DotPositions) {
      lowX = std::min<int>(lowX, dot.x);
      highX = std::max<int>(highX, dot.x);
      lowY = std::min<int>(lowY, dot.y);
      highY = std::max<int>(highY, dot.y);
    }
  }
  // 10,000 draws reach both ends of each range.
  EXPECT_EQ(lowX, 20);
  EXPECT_EQ(highX, 279);
  EXPECT_EQ(lowY, 20);
  EXPECT_EQ(highY, 169);
}

TEST_F(SetUpTest, ClearsOnlyTheSideColumnOfTheScreen) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetScreen(x, y, 5);
  }
  scene::SetUpScene();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Screen(x, y), x < 300 ? 5 : 0) << x << "," << y;
  }
}

TEST_F(SetUpTest, WipeInGrowsOneStripPerEdgeEachRetrace) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetScreen(x, y, 0xEE);
  }
  scene::SetUpScene();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetPicture(x, y, Pattern(x, y));
  }
  toolkit::WaitRetrace();
  std::vector<pc::Frame> frames;
  machine->SetFrameSink([&frames](const pc::Frame& frame, bool) { frames.push_back(frame); });
  scene::WipeInPicture();
  machine->SetFrameSink({});
  ASSERT_EQ(frames.size(), 149u);
  for (std::size_t k = 1; k < frames.size(); ++k) ASSERT_EQ(frames[k].refresh, frames[k - 1].refresh + 1);

  // Step w shows picture columns 170 - w..169 of the row above at the left edge and columns
  // 150..149 + w of the same row at the right edge; row 0 and the middle keep the old screen.
  for (int w : {1, 75, 149}) {
    const pc::Frame& frame = frames[static_cast<std::size_t>(w - 1)];
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        int expected = 0xEE;
        if (y >= 1 && x < w) expected = Pattern(170 - w + x, y - 1);
        if (y >= 1 && x >= 300 - w) expected = Pattern(150 + x - (300 - w), y);
        ASSERT_EQ(PixelAt(frame, x, y), expected) << "step " << w << " at " << x << "," << y;
      }
    }
  }
  // The first step's two bytes per row, as named: (169, y - 1) to (0, y), (150, y) to (299, y).
  EXPECT_EQ(PixelAt(frames[0], 0, 10), Pattern(169, 9));
  EXPECT_EQ(PixelAt(frames[0], 299, 10), Pattern(150, 10));
  EXPECT_EQ(PixelAt(frames[0], 1, 10), 0xEE);
}
