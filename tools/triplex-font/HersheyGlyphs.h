#pragma once
#include <string>
#include <vector>

// Glyphs as the Hershey stroke data holds them: integer units, x to the right and y downwards
// from the glyph's centre, the left and right bounds giving its advance.
struct HersheyPoint {
  int x = 0;
  int y = 0;
};

struct HersheyGlyph {
  int left = 0;
  int right = 0;
  std::vector<std::vector<HersheyPoint>> strokes;  // each a polyline drawn with the pen down
};

// Reads a JHF file: one glyph a record of a 5-digit number, a 3-digit vertex count, then that
// many pairs of characters (coordinate = character - 'R'); the first pair is the bounds, and
// the pair " R" lifts the pen. A record may run on over several lines.
std::vector<HersheyGlyph> ReadJhf(const std::string& path);
