#include "TriplexLayout.h"

#include <algorithm>
#include <stdexcept>

#include "bgi/ImageFormat.h"

// The numbers, at the design size (character size 4) and at size 1 (3/5 of it), where the
// scene uses the font: vertical, every glyph of the board's lines drawn at x = 297 must lie in
// columns 300..318, the only ones the text band takes, and a character's advance must fit a
// 14-pixel pitch.
//
//   Hershey capitals stand 21 units, from y = -12 to the baseline at y = 9; the descenders of
//   the lines' 'p' and 'y' reach y = 16: 28 units from the cap line to the descenders' foot.
//   Vertical scale 15/14 px per unit: those 28 units 30 px          size 1: 18 px
//   Capitals 22.5 px                                                 size 1: 13.5 px
//   Top line 27.5 px above the baseline, 5 px above the caps         size 1: 16.5 px, caps 3 px in
//   Descenders 7.5 px below the baseline, 35 px below the top line   size 1: 4.5 px, 21 px
//   So a vertical glyph at x = 297 spans from 297 + 3 = 300 to at most 297 + 21 = 318, and the
//   capitals end at the baseline, 297 + 17 = 314 (16.5 px rounded up).
//   Brackets reach y = -16, 25 units: 26.8 px above the baseline, just under the top line.
//
//   Horizontal scale 6/7 px per unit, so that the wide letters fit the pitch: 'M' and 'W'
//   (26 and 24 units) 22.3 and 20.6 px, size 1: 13.4 and 12.3 px. Glyphs that would still be
//   wider than 23 px (size 1: 13.8 px) are narrowed to 23 px: '@' (27 units) and 'm'
//   (34 units). A glyph's ink lies inside its advance, so at size 1 it reaches at most 13 px
//   along the text from the drawing point.
namespace {

constexpr int FirstCharacter = 32;
constexpr int CharacterCount = 95;  // ' ' to '~'
constexpr int Sub = bgi::format::SubpixelsPerPixel;

constexpr int BaselineY = 9;
constexpr int VerticalPixels = 15, VerticalUnits = 14;
constexpr int HorizontalPixels = 6, HorizontalUnits = 7;
constexpr int TopLine = 55 * Sub / 2;
constexpr int MaxAdvance = 23 * Sub;
// The side bearing of the letters, for bounds that must be rebuilt.
constexpr int SideBearing = 2;

// a / b to the nearest integer, halves upwards, for b > 0.
int RoundedRatio(long a, long b) {
  const long numerator = 2 * a + b;
  const long denominator = 2 * b;
  const long quotient = numerator / denominator;
  return static_cast<int>(numerator % denominator < 0 ? quotient - 1 : quotient);
}

// The data's capital J has both bounds at -8: bounds that do not enclose the ink are rebuilt
// from the ink.
void EncloseInk(HersheyGlyph& glyph) {
  int inkLeft = glyph.left, inkRight = glyph.right;
  for (const auto& stroke : glyph.strokes) {
    for (const HersheyPoint& point : stroke) {
      inkLeft = std::min(inkLeft, point.x);
      inkRight = std::max(inkRight, point.x);
    }
  }
  if (inkLeft < glyph.left || inkRight > glyph.right) {
    glyph.left = inkLeft - SideBearing;
    glyph.right = inkRight + SideBearing;
  }
}

bgi::Glyph LayOutGlyph(HersheyGlyph hershey) {
  EncloseInk(hershey);
  const long width = hershey.right - hershey.left;
  // Sixteenths of a pixel per unit across, as a fraction: the font's scale, or for a glyph
  // that would come out too wide, the scale that makes its advance MaxAdvance.
  long across = static_cast<long>(Sub) * HorizontalPixels;
  long perUnits = HorizontalUnits;
  if (width * across > MaxAdvance * perUnits) {
    across = MaxAdvance;
    perUnits = width;
  }
  const auto right = [&](long units) { return RoundedRatio(units * across, perUnits); };
  const auto up = [](long y) { return RoundedRatio((BaselineY - y) * Sub * VerticalPixels, VerticalUnits); };

  bgi::Glyph glyph{right(width), {}};
  for (const auto& stroke : hershey.strokes) {
    bool draw = false;
    for (const HersheyPoint& point : stroke) {
      glyph.points.push_back({draw, right(point.x - hershey.left), up(point.y)});
      draw = true;
    }
  }
  return glyph;
}

}  // namespace

bgi::StrokedFont LayOutTriplex(const std::vector<HersheyGlyph>& hershey) {
  if (hershey.size() < CharacterCount) throw std::runtime_error("the stroke data holds fewer than 95 glyphs");
  bgi::StrokedFont font;
  font.name = "TRIP";
  font.firstCharacter = FirstCharacter;
  font.topLine = TopLine;
  for (int index = 0; index < CharacterCount; ++index)
    font.glyphs.push_back(LayOutGlyph(hershey[static_cast<std::size_t>(index)]));
  return font;
}
