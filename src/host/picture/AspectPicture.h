#pragma once
#include <optional>

#include "Image.h"
#include "SharpScaler.h"
#include "pc/Frame.h"

namespace host {

// The screen as a 4:3 monitor shows it, in square pixels: 320 x 200 enlarged exactly 5 times
// across and 6 times down, the 720 x 400 text screen through the sharp scaler.
constexpr Size AspectPictureSize{1600, 1200};

// Keeps the scaler's tables, the screen's own picture and the enlarged one between frames.
class AspectPictureRenderer {
 public:
  // Returns false when the screen looks as it did at the last call: most text-mode refreshes
  // change nothing, and the picture is then left as it is.
  bool Render(const pc::Frame& frame);
  const RgbaImage& Picture() const { return picture; }

 private:
  pc::Frame last;  // the frame of the picture
  RgbaImage screen, previous, picture;
  std::optional<SharpScaler> scaler;
};

}  // namespace host
