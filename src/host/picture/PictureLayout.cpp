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

Rect PictureRect(Size output) {
  Rect rect;
  if (static_cast<long long>(output.width) * 3 >= static_cast<long long>(output.height) * 4) {
    rect.height = output.height;
    rect.width = (output.height * 4 + 1) / 3;
  } else {
    rect.width = output.width;
    rect.height = (output.width * 3 + 2) / 4;
  }
  rect.width = std::min(rect.width, output.width);
  rect.height = std::min(rect.height, output.height);
  rect.x = (output.width - rect.width) / 2;
  rect.y = (output.height - rect.height) / 2;
  return rect;
}

Size PrescaleFactors(Size source, Size picture, int maxSide) {
  auto factor = [maxSide](int from, int to) {
    int covering = (to + from - 1) / from;
    return std::clamp(covering, 1, std::max(1, maxSide / from));
  };
  return {factor(source.width, picture.width), factor(source.height, picture.height)};
}

int MotionToUnits::Take(int motion, int span, int units) {
  if (span <= 0) return 0;
  remainder += static_cast<long long>(motion) * units;
  long long whole = remainder / span;  // towards zero, so both directions keep their fraction
  remainder -= whole * span;
  return static_cast<int>(whole);
}

}  // namespace host
