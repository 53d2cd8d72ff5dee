#pragma once

#include "host/picture/PictureLayout.h"

namespace host {

// The window's size, a multiple of 320 x 240: the largest that fits the usable screen, or the
// one asked for (`asked` > 0) where that fits; one that does not is reduced to the largest that
// does. A screen of unknown size takes what is asked, or 3.
struct WindowScale {
  int scale;
  bool reduced;  // from the one asked for
};
WindowScale ChooseWindowScale(int asked, Size usable);

// The window's size at that scale.
constexpr Size WindowSizeAt(int scale) { return {AspectBase.width * scale, AspectBase.height * scale}; }

}  // namespace host
