/*
 * Turns text records of stroke data into glyphs made of polylines. ReadJhf gathers each record,
 * joining continuation lines until the counted pairs are there, and hands just those pairs to
 * ParseRecord. That splits them into bounds and strokes.
 */
#include "HersheyGlyphs.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr int NumberWidth = 5;
constexpr int CountWidth = 3;
constexpr char Origin = 'R';

// 'R' gives 0, 'M' gives -5 and 'W' gives 5.
int Coordinate(char character) { return character - Origin; }

HersheyGlyph ParseRecord(const std::string& pairs) {
  HersheyGlyph glyph{Coordinate(pairs[0]), Coordinate(pairs[1]), {}};
  bool penDown = false;
  for (std::size_t at = 2; at + 1 < pairs.size(); at += 2) {
    if (pairs[at] == ' ' && pairs[at + 1] == Origin) {
      penDown = false;
      continue;
    }
    // A polyline starts at the first point after a lift, so repeated or trailing lifts leave no
    // empty strokes.
    if (!penDown) glyph.strokes.emplace_back();
    penDown = true;
    glyph.strokes.back().push_back({Coordinate(pairs[at]), Coordinate(pairs[at + 1])});
  }
  return glyph;
}

}  // namespace

std::vector<HersheyGlyph> ReadJhf(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<HersheyGlyph> glyphs;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    if (line.size() < NumberWidth + CountWidth + 2) throw std::runtime_error(path + ": short record: " + line);
    // The count includes the bounds pair: 3 means 6 characters, the bounds and two more pairs.
    const std::size_t pairCount = std::stoul(line.substr(NumberWidth, CountWidth));
    std::string pairs = line.substr(NumberWidth + CountWidth);
    std::string more;
    while (pairs.size() < 2 * pairCount && std::getline(file, more)) pairs += more;
    if (pairs.size() < 2 * pairCount) throw std::runtime_error(path + ": record ends early: " + line);
    pairs.resize(2 * pairCount);
    glyphs.push_back(ParseRecord(pairs));
  }
  return glyphs;
}
