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

}  // namespace host
