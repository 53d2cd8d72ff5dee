/*
 * Integer arithmetic for placing a 4:3 picture in an output and choosing whole enlargement
 * factors.
 */
#include "PictureLayout.h"

#include <algorithm>

namespace host {

Rect PictureRect(Size output) {
  Rect rect;
  if (static_cast<long long>(output.width) * 3 >= static_cast<long long>(output.height) * 4) {
    rect.height = output.height;
    // Rounds to the nearest pixel: height 1080 gives 1440.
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
    // Rounds up so the picture is covered: 320 to 1440 gives 5. The cap never falls below 1.
    int covering = (to + from - 1) / from;
    return std::clamp(covering, 1, std::max(1, maxSide / from));
  };
  return {factor(source.width, picture.width), factor(source.height, picture.height)};
}

}  // namespace host
