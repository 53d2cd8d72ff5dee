/*
 * Serialises a stroked font by collecting the glyph table and the stroke bytes separately in one
 * pass, then joining them behind a header that needs the final stroke size.
 */
#include "FontEncoder.h"

#include <stdexcept>

#include "bgi/ImageFormat.h"

std::vector<std::uint8_t> EncodeFont(const bgi::StrokedFont& font) {
  using namespace bgi::format;
  if (font.name.size() != FontNameLength) throw std::invalid_argument("a font name has 4 characters");

  std::vector<std::uint8_t> strokes;
  std::vector<std::uint8_t> table;
  for (const bgi::Glyph& glyph : font.glyphs) {
    // The offset counts from the start of the stroke data, not of the image, so the first glyph
    // has 0.
    AppendWord(table, static_cast<int>(strokes.size()));
    AppendWord(table, glyph.advance);
    for (const bgi::StrokePoint& point : glyph.points) {
      strokes.push_back(point.draw ? DrawOp : MoveOp);
      AppendWord(strokes, point.x);
      AppendWord(strokes, point.y);
    }
    // A glyph without points, such as a space, still gets its end mark.
    strokes.push_back(EndOp);
  }
  // Offsets only grow, so this one test of the total covers every offset already in the table.
  if (strokes.size() > 0xFFFF) throw std::length_error("the strokes do not fit a font image");

  std::vector<std::uint8_t> image(FontSignature.begin(), FontSignature.end());
  image.push_back(FontFormatVersion);
  image.insert(image.end(), font.name.begin(), font.name.end());
  image.push_back(static_cast<std::uint8_t>(font.firstCharacter));
  image.push_back(static_cast<std::uint8_t>(font.glyphs.size()));
  AppendWord(image, font.topLine);
  AppendWord(image, static_cast<int>(strokes.size()));
  image.insert(image.end(), table.begin(), table.end());
  image.insert(image.end(), strokes.begin(), strokes.end());
  AppendChecksum(image);
  return image;
}
