#pragma once

namespace host {

struct Size {
  int width = 0;
  int height = 0;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Both video modes fill a 4:3 picture; the window's size is a multiple of this base.
constexpr Size AspectBase{320, 240};

// `scale` times the base; with no scale, 960 x 720 or the largest multiple that fits `usable`.
Size DefaultWindowSize(int scale, Size usable);

// The largest 4:3 rectangle centred in `output`: black bars fill the rest, nothing stretches.
Rect PictureRect(Size output);

// Whole factors by which `source` is first enlarged (sharply) so that it covers `picture`; a
// light filter then takes it down to the picture. No side grows beyond `maxSide`.
Size PrescaleFactors(Size source, Size picture, int maxSide);

// Turns host pointer motion into mouse driver units, keeping the fractions so that slow motion
// is not lost: `span` host pixels make `units` driver units.
class MotionToUnits {
 public:
  int Take(int motion, int span, int units);

 private:
  long long remainder = 0;
};

}  // namespace host
