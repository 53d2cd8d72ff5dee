#pragma once

#include "host/picture/PictureLayout.h"

namespace host {

// `scale` times the base; with no scale, 960 x 720 or the largest multiple that fits `usable`.
Size DefaultWindowSize(int scale, Size usable);

// Turns host pointer motion into mouse driver units, keeping the fractions so that slow motion
// is not lost: `span` host pixels make `units` driver units.
class MotionToUnits {
 public:
  int Take(int motion, int span, int units);

 private:
  long long remainder = 0;
};

}  // namespace host
