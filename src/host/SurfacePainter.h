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
// around it. It keeps the last frame it painted, so that it draws again only the rows that changed.
class SurfacePainter {
 public:
  // Returns the parts of the canvas that changed (none when nothing did): all of it on the first
  // paint, after Forget, or when the canvas or the video mode changed; else, for each strip of a
  // few rows of the frame, the part of the picture that reads its changed pixels.
  std::vector<Rect> Paint(const pc::Frame& frame, const Canvas& canvas);
  // The next paint draws the whole canvas, bars included.
  void Forget() { scaler.reset(); }

 private:
  // False when nothing was painted yet on this canvas in this mode; then it is made ready.
  bool Prepared(Size frameSize, const Canvas& canvas);
  // The rows of the frame's image that may differ from the last frame painted.
  SharpScaler::RowRange RowsToRender(const pc::Frame& frame, int imageHeight) const;
  void Render(const pc::Frame& frame, const SDL_PixelFormat* format, SharpScaler::RowRange rows);
  // Takes the rendered rows that differ from the drawn ones into the drawn image; returns the
  // changed columns and rows of each strip.
  struct Change {
    SharpScaler::RowRange rows, columns;
  };
  std::vector<Change> TakeChanges(SharpScaler::RowRange rows, int imageWidth);

  std::optional<SharpScaler> scaler;
  Rect picture;
  Size canvasSize;
  Uint32 canvasFormat = 0;
  pc::Frame last;                       // the frame painted last
  std::vector<std::uint32_t> drawn;     // its image in the canvas's format, as the scaler read it
  std::vector<std::uint32_t> rendered;  // the new frame's image, valid in the rows just rendered
};

}  // namespace host
