#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bgi {

// One vertex of a glyph's strokes, in sixteenths of a pixel at the design size: x to the right
// of the glyph's origin, y up from the baseline. A draw vertex ends a line from the one before.
struct StrokePoint {
  bool draw = false;
  int x = 0;
  int y = 0;
};

struct Glyph {
  int advance = 0;  // sixteenths of a pixel at the design size
  std::vector<StrokePoint> points;
};

struct StrokedFont {
  std::string name;
  int firstCharacter = 0;
  int topLine = 0;  // where top justification puts the drawing point, above the baseline
  std::vector<Glyph> glyphs;

  // The glyph of a character code, or none outside the font's range.
  const Glyph* Find(unsigned char character) const;
};

// Reads a stroked font image (layout in ImageFormat.h): grOk, grInvalidVersion for a format
// this kernel does not know, grInvalidFont for anything that is not a sound font image.
int ReadFontImage(std::span<const std::uint8_t> image, StrokedFont& font);

}  // namespace bgi
