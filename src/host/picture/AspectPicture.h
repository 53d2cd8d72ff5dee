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
  // Returns false when the screen's picture is the one of the last call (a colour that no pixel
  // shows changed, say); the enlarged picture is then left as it is. A caller that knows the frame
  // changes nothing on screen (the machine says so with each frame) need not call it at all.
  bool Render(const pc::Frame& frame);
  const RgbaImage& Picture() const { return picture; }

 private:
  RgbaImage screen, previous, picture;
  std::optional<SharpScaler> scaler;
};

}  // namespace host
