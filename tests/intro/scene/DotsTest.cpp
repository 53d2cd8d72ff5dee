// The fifty dots: their moves, turns, range and the centre test of their drawing.

#include "crt/Runtime.h"
#include "intro/scene/SceneFixture.h"
#include "scene/Dots.h"
#include "scene/SceneMemory.h"
#include "scene/SceneSetup.h"

using scene_testing::SceneTest;

namespace {

using DotsTest = SceneTest;

scene::DotPosition& Dot(int n) { return scene::DotPositionOf(n); }
scene::DotDirection& Direction(int n) { return scene::DotDirectionOf(n); }

// Dots apart from each other in a grid, all flags 0.
void PlaceInGrid() {
  for (int n = 1; n <= 50; ++n) {
    Dot(n) = {static_cast<std::int16_t>(40 + (n - 1) % 10 * 20), static_cast<std::int16_t>(40 + (n - 1) / 10 * 20)};
    Direction(n) = {0, 0};
  }
}

}  // namespace

TEST_F(DotsTest, EveryDotStartsUpAndLeftAtItsOwnSpeedInItsOwnColour) {
  PlaceInGrid();
  Dot(50).x = 279;  // already right of the turning line: its flag is 0, so it keeps going left
  scene::MoveDots();
  for (int n = 1; n <= 50; ++n) {
    const int step = n / 10 + 1;
    const int x = (n == 50 ? 279 : 40 + (n - 1) % 10 * 20) - step;
    const int y = 40 + (n - 1) / 10 * 20 - step;
    EXPECT_EQ(Dot(n).x, x) << n;
    EXPECT_EQ(Dot(n).y, y) << n;
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}}) {
      EXPECT_EQ(scene::WorkPixel(x + dx, y + dy), n) << "dot " << n;
    }
  }
  EXPECT_EQ(Direction(50).xRising, 0);
  EXPECT_EQ(Dot(50).x, 273);
}

TEST_F(DotsTest, TurnsOnTheMovedPositionWithoutCorrectingIt) {
  struct Case {
    int n;
    int x, y;
    std::uint8_t xRising, yRising;
    int movedX, movedY;
    std::uint8_t newX, newY;
  };
  const Case cases[] = {
      {1, 267, 100, 1, 1, 268, 101, 0, 1},  // past 267: turns left
      {1, 266, 100, 1, 1, 267, 101, 1, 1},  // on 267: goes on
      {1, 15, 100, 0, 0, 14, 99, 1, 0},     // below 15: turns right
      {1, 100, 15, 0, 0, 99, 14, 0, 1},     // above 15: turns down
      {1, 100, 160, 1, 1, 101, 161, 1, 0},  // below 160: turns up
      {50, 20, 20, 0, 0, 14, 14, 1, 1},     // the fastest dot overshoots by up to 6
  };
  for (const Case& c : cases) {
    PlaceInGrid();
    Dot(c.n) = {static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)};
    Direction(c.n) = {c.xRising, c.yRising};
    scene::MoveDots();
    EXPECT_EQ(Dot(c.n).x, c.movedX) << c.x << "," << c.y;
    EXPECT_EQ(Dot(c.n).y, c.movedY) << c.x << "," << c.y;
    EXPECT_EQ(Direction(c.n).xRising, c.newX) << c.x << "," << c.y;
    EXPECT_EQ(Direction(c.n).yRising, c.newY) << c.x << "," << c.y;
  }
}

TEST_F(DotsTest, StayWithinTheirRangeOverManyFrames) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    crt::SetRandSeed(seed);
    scene::SetUpScene();
    scene::DotDirections = {};
    scene::WorkBuffer.fill(0);
    for (int frame = 0; frame < 2000; ++frame) {
      scene::MoveDots();
      for (const scene::DotPosition& dot : scene::DotPositions) {
        ASSERT_GE(dot.x, 9);
        ASSERT_LE(dot.x, 278);
        ASSERT_GE(dot.y, 9);
        ASSERT_LE(dot.y, 168);
      }
      if (frame % 100 == 0) scene::WorkBuffer.fill(0);
    }
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 301; ++x) {
        const bool inside = x >= 8 && x <= 279 && y >= 8 && y <= 169;
        if (!inside) {
          ASSERT_EQ(scene::WorkPixel(x, y), 0) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(DotsTest, OnlyTheCentreIsTestedAndAHiddenDotStillMoves) {
  PlaceInGrid();
  // Dot 1 lands on (102, 102); dot 2 then lands on dot 1's right arm and is not drawn.
  Dot(1) = {101, 101};
  Direction(1) = {1, 1};
  Dot(2) = {104, 103};
  // Dot 3's centre lands on the picture: not drawn, moved all the same.
  Dot(3) = {51, 51};
  scene::WorkPixel(50, 50) = 99;
  // Dot 4's arm lands on the picture and overwrites it.
  Dot(4) = {81, 81};
  scene::WorkPixel(81, 80) = 99;
  scene::MoveDots();
  EXPECT_EQ(scene::WorkPixel(103, 102), 1);
  EXPECT_EQ(scene::WorkPixel(104, 102), 0);
  EXPECT_EQ(scene::WorkPixel(103, 101), 0);
  EXPECT_EQ(Dot(2).x, 103);
  EXPECT_EQ(Dot(2).y, 102);
  EXPECT_EQ(scene::WorkPixel(50, 50), 99);
  EXPECT_EQ(scene::WorkPixel(51, 50), 0);
  EXPECT_EQ(Dot(3).x, 50);
  EXPECT_EQ(scene::WorkPixel(80, 80), 4);
  EXPECT_EQ(scene::WorkPixel(81, 80), 4);
}
