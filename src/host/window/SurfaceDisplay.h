#pragma once
#include <chrono>
#include <vector>

#include "SurfacePainter.h"
#include "WindowDisplay.h"

namespace host {

// The window drawn by the processor, without GL: each frame is painted straight into the window
// surface's own pixel format, and only the rows that changed are sent to the display, at most
// once per display refresh. A frame that changes nothing on screen is not presented at all.
class SurfaceDisplay : public WindowDisplay {
 public:
  // Throws std::runtime_error when the window has no 32-bit surface.
  SurfaceDisplay(int scale, bool startFullscreen);

  void Show(const pc::Frame& frame, bool changed, bool whole) override;
  RgbaImage ShowAndCapture(const pc::Frame& frame, bool changed) override;
  int MillisecondsToNextRefresh() const override;
  void ForgetTextures() override { painter.Forget(); }
  std::string Description() const override;

 private:
  // Paints into the window surface; returns the parts that changed (the painter's, until the next
  // paint).
  const std::vector<Rect>& Paint(const pc::Frame& frame, bool changed, bool whole);
  // Sleeps until the next present is due, then presents `parts`.
  void Present(const std::vector<Rect>& parts);

  SurfacePainter painter;
  SDL_Surface* painted = nullptr;  // the surface painted last; a new one is painted whole
  std::vector<SDL_Rect> rects;     // room for the parts of a present, kept from one to the next
  std::chrono::steady_clock::duration refreshPeriod;
  std::chrono::steady_clock::time_point nextPresent;  // a display refresh after the last present was due
};

}  // namespace host
