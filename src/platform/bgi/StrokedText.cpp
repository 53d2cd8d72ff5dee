#include <array>

#include "Kernel.h"
#include "Lines.h"

namespace bgi {

namespace {

// Character sizes 1..10 scale the design size (size 4) by these fractions, as BGI's do.
struct Scale {
  int multiplier;
  int divisor;
};
constexpr std::array<Scale, 10> SizeScales{
    {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {8, 3}, {3, 1}, {10, 3}}};
constexpr int MinCharSize = 1;
constexpr int MaxCharSize = 10;

// Sixteenths of a pixel at the design size to whole pixels at the chosen size, to the nearest
// (halves upwards), rounding once per vertex so that glyphs do not drift.
int ToPixels(int sixteenths, Scale scale) {
  const int numerator = 2 * sixteenths * scale.multiplier + scale.divisor * 16;
  const int denominator = 2 * scale.divisor * 16;
  const int quotient = numerator / denominator;
  return numerator % denominator < 0 ? quotient - 1 : quotient;
}

// Where a glyph vertex lands: `along` the reading direction from the text's start, `below`
// the top line of the character cell.
Point Place(int x, int y, int along, int below, Scale scale, int direction) {
  const int alongPixels = ToPixels(along, scale);
  const int belowPixels = ToPixels(below, scale);
  // Vertical text is turned a quarter counter-clockwise: the cell's top faces left and the
  // text runs up the screen.
  if (direction == VerticalDirection) return {x + belowPixels, y - alongPixels};
  return {x + alongPixels, y + belowPixels};
}

}  // namespace

void SetTextStyle(int font, int direction, int charSize) {
  KernelState& kernel = Kernel();
  if (!kernel.graphicsOn) {
    Fail(grNoInitGraph);
    return;
  }
  if (font < 0 || font >= FontSlots) {
    Fail(grInvalidFontNum);
    return;
  }
  if ((direction != HorizontalDirection && direction != VerticalDirection) || charSize < MinCharSize ||
      charSize > MaxCharSize) {
    Fail(grError);
    return;
  }
  // The 8 x 8 bitmap font is not carried, and stroked fonts come only from registered images:
  // no font file is ever read.
  if (!kernel.fonts[static_cast<std::size_t>(font)]) {
    Fail(grFontNotFound);
    return;
  }
  kernel.style = {font, direction, charSize};
}

void SetColor(int colour) {
  KernelState& kernel = Kernel();
  if (!kernel.graphicsOn) {
    Fail(grNoInitGraph);
    return;
  }
  if (colour < 0 || colour > MaxColour) {
    Fail(grError);
    return;
  }
  kernel.colour = static_cast<std::uint8_t>(colour);
}

void OutTextXY(int x, int y, std::string_view text) {
  const KernelState& kernel = Kernel();
  if (!kernel.graphicsOn) {
    Fail(grNoInitGraph);
    return;
  }
  const auto& font = kernel.fonts[static_cast<std::size_t>(kernel.style.font)];
  if (!font) return;  // the bitmap font, selected until a stroked font is: nothing to draw
  const Scale scale = SizeScales[static_cast<std::size_t>(kernel.style.charSize - MinCharSize)];
  int pen = 0;
  for (const char character : text) {
    const Glyph* glyph = font->Find(static_cast<unsigned char>(character));
    if (glyph == nullptr) continue;
    Point previous;
    for (const StrokePoint& point : glyph->points) {
      const Point at = Place(x, y, pen + point.x, font->topLine - point.y, scale, kernel.style.direction);
      if (point.draw) DrawLine(previous, at, kernel.colour);
      previous = at;
    }
    pen += glyph->advance;
  }
}

}  // namespace bgi
