#pragma once

#include "host/picture/PictureLayout.h"

namespace host {

// `scale` times the base; with no scale, 960 x 720 or the largest multiple that fits `usable`.
Size DefaultWindowSize(int scale, Size usable);

}  // namespace host
