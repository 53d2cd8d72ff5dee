// The lens: steering by itself and by the mouse, its edges, and the mirror's three bands.

#include <array>

#include "intro/scene/SceneFixture.h"
#include "scene/Lens.h"
#include "scene/SceneMemory.h"

using scene_testing::SceneTest;

namespace {

using LensTest = SceneTest;

struct Lens {
  int x, y;
  std::uint8_t xRising, yRising;
};

}  // namespace

TEST_F(LensTest, SteeringFollowsAMovedMouseAndBouncesAtRest) {
  struct Case {
    const char* name;
    int mouseX, mouseY;  // driver units
    int lastX, lastY;
    std::uint8_t idle;
    Lens before;
    Lens after;
    int pointerX, pointerY;  // the driver's position afterwards
    std::uint8_t idleAfter;
  };
  const Case cases[] = {
      // Nothing seen yet: the pointer counts as moved; no warp, the lens jumps to it.
      {"first frame", 320, 100, 0, 0, 0, {100, 34, 1, 1}, {161, 102, 1, 1}, 320, 100, 0},
      // The halved column matches: at rest, the lens goes its own way.
      {"rest, turning at 246", 321, 100, 160, 100, 0, {246, 50, 1, 1}, {243, 52, 0, 1}, 321, 100, 1},
      {"rest, lower column edge", 320, 100, 160, 100, 1, {3, 50, 0, 1}, {6, 52, 1, 1}, 320, 100, 1},
      {"rest, lower row edge", 320, 100, 160, 100, 1, {100, 4, 1, 0}, {101, 7, 1, 1}, 320, 100, 1},
      {"rest, upper row edge", 320, 100, 160, 100, 1, {100, 137, 1, 1}, {101, 134, 1, 0}, 320, 100, 1},
      {"pointer bottom right", 639, 199, 0, 0, 0, {100, 34, 1, 1}, {243, 134, 0, 0}, 639, 199, 0},
      // Moved after a rest: the pointer is put on the lens first, so the lens goes on from there.
      {"warp after rest", 400, 120, 160, 100, 1, {100, 50, 1, 1}, {101, 52, 1, 1}, 200, 50, 0},
      {"vertical move only", 320, 110, 160, 100, 0, {90, 50, 1, 1}, {161, 112, 1, 1}, 320, 110, 0},
  };
  for (const Case& c : cases) {
    machine->SetMousePosition(c.mouseX, c.mouseY);
    scene::LastMouseX = static_cast<std::uint16_t>(c.lastX);
    scene::LastMouseY = static_cast<std::uint16_t>(c.lastY);
    scene::MouseIdle = c.idle;
    scene::LensX = static_cast<std::int16_t>(c.before.x);
    scene::LensY = static_cast<std::int16_t>(c.before.y);
    scene::LensXRising = c.before.xRising;
    scene::LensYRising = c.before.yRising;
    scene::SteerLens();
    EXPECT_EQ(scene::LensX, c.after.x) << c.name;
    EXPECT_EQ(scene::LensY, c.after.y) << c.name;
    EXPECT_EQ(scene::LensXRising, c.after.xRising) << c.name;
    EXPECT_EQ(scene::LensYRising, c.after.yRising) << c.name;
    EXPECT_EQ(machine->MouseX(), c.pointerX) << c.name;
    EXPECT_EQ(machine->MouseY(), c.pointerY) << c.name;
    EXPECT_EQ(scene::MouseIdle, c.idleAfter) << c.name;
    // The last seen position is the pointer's (halved), not the lens's.
    const bool moved = c.idleAfter == 0;
    EXPECT_EQ(scene::LastMouseX, moved ? c.pointerX / 2 : c.lastX) << c.name;
    EXPECT_EQ(scene::LastMouseY, moved ? c.pointerY : c.lastY) << c.name;
  }
}

TEST_F(LensTest, MirrorFlipsTheLowerHalfInFullAndTheUpperOverColourZero) {
  scene::LensX = 50;
  scene::LensY = 60;
  scene::WorkBuffer.fill(0);
  // o[i][j]: lens column i, row j (1..25); zeros scattered differently in each column, one
  // column all zero, one without zeros, and non-zero pixels all round the lens.
  std::array<std::array<int, 26>, 26> o{};
  for (int i = 1; i <= 25; ++i) {
    for (int j = 1; j <= 25; ++j) {
      int value = (i * 3 + j * 5) % (i % 4 + 2) == 0 ? 0 : 10 + j + i;
      if (i == 7) value = 0;
      if (i == 8) value = 100 + j;
      o[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = value;
      scene::WorkPixel(50 + i, 60 + j) = static_cast<std::uint8_t>(value);
    }
  }
  for (int x = 45; x <= 80; ++x) {
    for (int y = 55; y <= 90; ++y) {
      if (x < 51 || x > 75 || y < 61 || y > 85) scene::WorkPixel(x, y) = 250;
    }
  }
  scene::MirrorLens();
  for (int i = 1; i <= 25; ++i) {
    const auto& column = o[static_cast<std::size_t>(i)];
    for (int j = 1; j <= 25; ++j) {
      int expected;
      if (j <= 12) {
        expected = column[static_cast<std::size_t>(26 - j)];
      } else if (j == 13) {
        expected = column[13];
      } else {
        const int mirrored = column[static_cast<std::size_t>(26 - j)];
        expected = mirrored != 0 ? mirrored : column[static_cast<std::size_t>(j)];
      }
      ASSERT_EQ(scene::WorkPixel(50 + i, 60 + j), expected) << "lens column " << i << " row " << j;
    }
  }
  for (int x = 45; x <= 80; ++x) {
    for (int y = 55; y <= 90; ++y) {
      if (x < 51 || x > 75 || y < 61 || y > 85) {
        ASSERT_EQ(scene::WorkPixel(x, y), 250) << x << "," << y;
      }
    }
  }
}
