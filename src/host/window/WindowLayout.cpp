#include "WindowLayout.h"

#include <algorithm>

namespace host {

Size DefaultWindowSize(int scale, Size usable) {
  if (scale <= 0) {
    constexpr int PreferredScale = 3;
    int fits = std::min(usable.width / AspectBase.width, usable.height / AspectBase.height);
    scale = std::clamp(fits, 1, PreferredScale);
  }
  return {AspectBase.width * scale, AspectBase.height * scale};
}

int MotionToUnits::Take(int motion, int span, int units) {
  if (span <= 0) return 0;
  remainder += static_cast<long long>(motion) * units;
  long long whole = remainder / span;  // towards zero, so both directions keep their fraction
  remainder -= whole * span;
  return static_cast<int>(whole);
}

}  // namespace host
