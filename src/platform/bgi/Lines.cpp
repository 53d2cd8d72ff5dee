/*
 * Draws lines pixel by pixel into video memory, testing each pixel against the current mode's
 * size, so a line that starts off the screen still enters it at the right place.
 */
#include "Lines.h"

#include <cstdlib>

#include "Kernel.h"
#include "pc/Services.h"

namespace bgi {

namespace {

constexpr std::uint16_t FrameSegment = pc::GraphicsSegment;

void PutPixel(int x, int y, std::uint8_t colour) {
  const DriverMode& mode = Kernel().mode;
  if (x < 0 || y < 0 || x >= mode.width || y >= mode.height) return;
  pc::PokeByte(FrameSegment, static_cast<std::uint16_t>(y * mode.width + x), colour);
}

}  // namespace

// Bresenham's stepping: the error term tracks how far the pixel centre is from the true line.
void DrawLine(Point from, Point to, std::uint8_t colour) {
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int stepX = from.x < to.x ? 1 : -1;
  const int stepY = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  Point at = from;
  while (true) {
    PutPixel(at.x, at.y, colour);
    if (at.x == to.x && at.y == to.y) return;
    // Both tests use this value, so one pass can step diagonally: (0,0) to (3,1) gives (0,0),
    // (1,0), (2,1), (3,1).
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      at.x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      at.y += stepY;
    }
  }
}

}  // namespace bgi
