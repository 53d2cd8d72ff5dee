#include "Dots.h"

#include "Direction.h"
#include "SceneMemory.h"

namespace scene {

namespace {

// The turning rectangle, tested on the moved position; a dot turns on its next move, so it
// overshoots by up to one step.
constexpr std::int16_t RightTurn = 267;
constexpr std::int16_t LeftTurn = 15;
constexpr std::int16_t TopTurn = 15;
constexpr std::int16_t BottomTurn = 160;

void DrawDot(const DotPosition& dot, std::uint8_t colour) {
  if (WorkPixel(dot.x, dot.y) != 0) return;
  WorkPixel(dot.x, dot.y) = colour;
  WorkPixel(dot.x + 1, dot.y) = colour;
  WorkPixel(dot.x - 1, dot.y) = colour;
  WorkPixel(dot.x, dot.y - 1) = colour;
  WorkPixel(dot.x, dot.y + 1) = colour;
}

}  // namespace

void MoveDots() {
  for (int n = 1; n <= DotCount; ++n) {
    DotPosition& dot = DotPositionOf(n);
    DotDirection& direction = DotDirectionOf(n);
    const int step = n / 10 + 1;
    dot.x = Stepped(dot.x, direction.xRising, step, step);
    dot.y = Stepped(dot.y, direction.yRising, step, step);
    if (dot.x > RightTurn) direction.xRising = 0;
    if (dot.x < LeftTurn) direction.xRising = 1;
    if (dot.y < TopTurn) direction.yRising = 1;
    if (dot.y > BottomTurn) direction.yRising = 0;
    DrawDot(dot, static_cast<std::uint8_t>(n));
  }
}

}  // namespace scene
