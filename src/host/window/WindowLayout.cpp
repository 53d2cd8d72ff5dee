/*
 * Settles the window's whole-number scale from the one asked for and the usable screen.
 */
#include "WindowLayout.h"

#include <algorithm>

namespace host {

WindowScale ChooseWindowScale(int asked, Size usable) {
  constexpr int ScaleForAnUnknownScreen = 3;
  if (usable.width <= 0 || usable.height <= 0) return {asked > 0 ? asked : ScaleForAnUnknownScreen, false};
  // 1920 x 1080 gives min(6, 4) = 4; a smaller screen than the base still gets 1.
  int fits = std::max(1, std::min(usable.width / AspectBase.width, usable.height / AspectBase.height));
  if (asked <= 0) return {fits, false};
  if (asked > fits) return {fits, true};
  return {asked, false};
}

}  // namespace host
