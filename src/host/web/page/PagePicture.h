#pragma once
#include "host/picture/Image.h"
#include "host/picture/PictureLayout.h"
#include "pc/Frame.h"

namespace host {

// The canvas: the frame the page shows, enlarged by whole factors and filtered down to the
// largest 4:3 picture the page holds, as the window's GPU path draws it. It keeps showing the
// last frame after the run.
class PagePicture {
 public:
  // The machine latched a frame that looks different from the one before it.
  void Changed() { changed = true; }
  // At the display's refresh: shows `displayed` if a changed frame came since the last time,
  // the shown one again when the page's size in device pixels changed, else nothing.
  void Show(const pc::Frame& displayed, Size viewport);
  // The frame shown, or none before the first.
  const pc::Frame* Shown() const { return shownOnce ? &shown : nullptr; }

 private:
  void Draw();

  bool changed = false;
  pc::Frame shown;
  bool shownOnce = false;
  Size shownViewport;
  RgbaImage screen;
};

}  // namespace host
