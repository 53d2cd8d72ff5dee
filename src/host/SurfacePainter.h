#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "SharpScaler.h"
#include "WindowLayout.h"
#include "pc/Frame.h"

namespace host {

// A 32-bit surface to paint on: its pixels, the bytes from one row's start to the next's, its size
// and its pixel format.
struct Canvas {
  std::uint32_t* pixels = nullptr;
  int pitchBytes = 0;
  Size size;
  const SDL_PixelFormat* format = nullptr;
};

// Paints latched frames into the largest 4:3 picture of a canvas, sharply scaled, with black bars
// around it. It keeps the last frame as drawn, so that it redraws only the rows that changed.
class SurfacePainter {
 public:
  // Returns the canvas rows that changed (empty when none did): everything on the first paint,
  // after Forget, or when the canvas or the video mode changed; else the band of picture rows that
  // read a changed row of the frame.
  Rect Paint(const pc::Frame& frame, const Canvas& canvas);
  // The next paint draws the whole canvas, bars included.
  void Forget() { scaler.reset(); }

 private:
  void Prepare(Size frameSize, const Canvas& canvas);
  void RenderFrame(const pc::Frame& frame, const SDL_PixelFormat* format);

  std::optional<SharpScaler> scaler;
  Rect picture;
  Size canvasSize;
  Uint32 canvasFormat = 0;
  std::vector<std::uint32_t> drawn, rendered;  // the frame in the canvas's format: last painted, new
};

}  // namespace host
