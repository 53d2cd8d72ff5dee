#pragma once
#include <cstdint>

namespace bgi {

struct Point {
  int x = 0;
  int y = 0;
};

// A line one pixel wide from `from` to `to`, both ends included, in the current mode's frame
// buffer; pixels off the screen are left out.
void DrawLine(Point from, Point to, std::uint8_t colour);

}  // namespace bgi
