#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/picture/SharpScaler.h"
#include "host/picture/PictureLayout.h"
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
// around it. It keeps the last frame it painted, so that it finds which tiles of the picture
// changed and draws again only those.
class SurfacePainter {
 public:
  // Returns the parts of the canvas that changed (none when nothing did): all of it on the first
  // paint, after Forget, or when the canvas or the video mode changed; else, for each tile of the
  // frame with changed pixels (neighbouring ones together where that adds little), the part of
  // the picture that reads them. `changed` false: the frame is the one painted last, and nothing
  // is looked at. The list is kept until the next paint, so that no paint allocates.
  const std::vector<Rect>& Paint(const pc::Frame& frame, const Canvas& canvas, bool changed = true);
  // The next paint draws the whole canvas, bars included.
  void Forget() { scaler.reset(); }

  // The frame's pixels that changed in a tile or in neighbouring tiles: rows and columns just wide
  // enough.
  struct Change {
    SharpScaler::RowRange rows, columns;
  };

 private:
  // False when nothing was painted yet on this canvas in this mode; then it is made ready.
  bool Prepared(Size frameSize, const Canvas& canvas);
  // Brings `drawn` and `last` up to the frame, wholly or where it changed, and lists in `changes`
  // what changed (nothing when wholly).
  void TakeGraphics(const pc::Frame& frame, const SDL_PixelFormat* format, bool whole);
  void TakeText(const pc::Frame& frame, const SDL_PixelFormat* format, bool whole);
  // The character rows' scan lines of the text image that may differ from the last frame painted.
  SharpScaler::RowRange TextRowsToRender(const pc::Frame& frame) const;

  std::optional<SharpScaler> scaler;
  Rect picture;
  Size canvasSize;
  Uint32 canvasFormat = 0;
  pc::Frame last;                                 // the frame painted last (in graphics: its pixels and DAC)
  std::vector<std::uint32_t> drawn;               // its image in the canvas's format, as the scaler read it
  std::vector<std::uint32_t> rendered;            // a new text frame's image, valid in the rows just rendered
  std::array<std::uint32_t, 256> drawnColours{};  // the graphics palette that `drawn` shows
  std::vector<Change> changes, strip;             // the last paint's changes, and one strip's tiles
  std::vector<Rect> parts;                        // the parts of the canvas that the last paint changed
};

}  // namespace host
