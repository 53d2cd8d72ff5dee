#pragma once
#include <optional>

#include "Image.h"
#include "SharpScaler.h"
#include "pc/Frame.h"

namespace host {

// The screen as a 4:3 monitor shows it, in square pixels: 320 x 200 enlarged exactly 5 times
// across and 6 times down, the 720 x 400 text screen through the sharp scaler.
constexpr Size AspectPictureSize{1600, 1200};

// Keeps the scaler's tables and the screen's own picture between frames.
class AspectPictureRenderer {
 public:
  void Render(const pc::Frame& frame, RgbaImage& picture);

 private:
  RgbaImage screen;
  std::optional<SharpScaler> scaler;
};

}  // namespace host
