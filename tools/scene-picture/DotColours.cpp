/*
 * Derives a dot's colour from its number alone, by the usual HSV to RGB conversion with the value
 * fixed at BrightestLevel.
 */
#include "DotColours.h"

#include <cmath>

namespace picture {

DacEntry DotColour(int dot) {
  constexpr double GoldenAngle = 137.50776405;
  constexpr double Saturations[3] = {0.95, 0.7, 0.45};
  // The hue in sixths of the circle, from 0 to below 6. Dot 3: 412.52 wraps to 52.52 degrees, or
  // 0.875, so case 0 applies and the result is about (46, 41, 2).
  const double hue = std::fmod(dot * GoldenAngle, 360.0) / 60.0;
  const double saturation = Saturations[dot % 3];
  const double chroma = BrightestLevel * saturation;
  const double second = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
  const double floor = BrightestLevel - chroma;
  double red = 0, green = 0, blue = 0;
  switch (static_cast<int>(hue)) {
    // clang-format off
    case 0: red = chroma; green = second; break;
    case 1: red = second; green = chroma; break;
    case 2: green = chroma; blue = second; break;
    case 3: green = second; blue = chroma; break;
    case 4: red = second; blue = chroma; break;
    default: red = chroma; blue = second; break;
      // clang-format on
  }
  // The floor lifts all three components, which brings the strongest to BrightestLevel.
  const auto level = [floor](double component) { return static_cast<std::uint8_t>(std::lround(component + floor)); };
  return {level(red), level(green), level(blue)};
}

}  // namespace picture
