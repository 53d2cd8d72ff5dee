/*
 * Turns the bytes of a stroked font image into glyphs and looks glyphs up by character code.
 * ReadFontImage checks the frame of the image first, then follows each glyph record to its run in
 * the stroke data, which ReadStrokes decodes. The font is built in a local object, so a bad glyph
 * leaves the caller's font untouched.
 */
#include "FontImage.h"

#include <algorithm>
#include <cstdint>

#include "Graph.h"
#include "ImageFormat.h"

namespace bgi {

namespace {

using namespace format;

bool Printable(std::uint8_t byte) { return byte > ' ' && byte < 0x7F; }

// Decodes one glyph's run of ops starting at `at`; false when the run leaves the stroke data,
// holds an unknown op or starts with a draw.
bool ReadStrokes(std::span<const std::uint8_t> strokes, std::size_t at, std::vector<StrokePoint>& points) {
  while (at < strokes.size()) {
    const std::uint8_t op = strokes[at];
    // Tested before the size check below, because an end op is one byte and may be the last of the
    // data.
    if (op == EndOp) return true;
    if ((op != MoveOp && op != DrawOp) || at + PointOpSize > strokes.size()) return false;
    // OutTextXY draws from the previous vertex, so a run has to set one first.
    if (op == DrawOp && points.empty()) return false;
    points.push_back({op == DrawOp, ReadSignedWord(strokes, at + 1), ReadSignedWord(strokes, at + 3)});
    at += PointOpSize;
  }
  return false;
}

}  // namespace

const Glyph* StrokedFont::Find(unsigned char character) const {
  // With a first character of 32, code 65 gives index 33, while code 20 gives -12 and so no glyph.
  const int index = character - firstCharacter;
  if (index < 0 || index >= static_cast<int>(glyphs.size())) return nullptr;
  return &glyphs[static_cast<std::size_t>(index)];
}

int ReadFontImage(std::span<const std::uint8_t> image, StrokedFont& font) {
  if (image.size() < FontHeaderSize + ChecksumSize) return grInvalidFont;
  if (!std::equal(FontSignature.begin(), FontSignature.end(), image.begin())) return grInvalidFont;
  if (!ChecksumHolds(image)) return grInvalidFont;
  if (image[4] != FontFormatVersion) return grInvalidVersion;

  const auto nameField = image.subspan(5, FontNameLength);
  if (!std::all_of(nameField.begin(), nameField.end(), Printable)) return grInvalidFont;
  const std::size_t count = image[10];
  const std::size_t strokeSize = ReadWord(image, 13);
  const std::size_t tableSize = count * GlyphRecordSize;
  if (count == 0 || image.size() != FontHeaderSize + tableSize + strokeSize + ChecksumSize) return grInvalidFont;

  StrokedFont read;
  read.name.assign(nameField.begin(), nameField.end());
  read.firstCharacter = image[9];
  read.topLine = ReadSignedWord(image, 11);
  // Codes are single bytes: from 32, 224 characters end at 255 and pass, 225 do not.
  if (read.firstCharacter + count > 256) return grInvalidFont;
  const auto strokes = image.subspan(FontHeaderSize + tableSize, strokeSize);
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t at = FontHeaderSize + index * GlyphRecordSize;
    Glyph glyph{ReadWord(image, at + 2), {}};
    // The offset counts from the start of the stroke data; one beyond its end fails too.
    if (!ReadStrokes(strokes, ReadWord(image, at), glyph.points)) return grInvalidFont;
    read.glyphs.push_back(std::move(glyph));
  }
  font = std::move(read);
  return grOk;
}

}  // namespace bgi
