#pragma once
#include <SDL.h>

#include "WindowDisplay.h"
#include "host/picture/Image.h"
#include "host/picture/PictureLayout.h"
#include "pc/Frame.h"

namespace host {

// The window drawn by SDL's renderer. A frame is drawn by the renderer to RGBA at its own size,
// enlarged by whole factors without filtering, then filtered down to the largest 4:3 picture
// that fits the window, with black bars around it. Only the part of the enlarged picture that
// changed is drawn again: a blinking cursor costs one cell. Main thread only.
class SdlDisplay : public WindowDisplay {
 public:
  // Throws std::runtime_error with the reason when no window can be opened.
  SdlDisplay(int scale, bool fullscreen);

  void Show(const pc::Frame& frame, bool changed, bool whole) override;
  RgbaImage ShowAndCapture(const pc::Frame& frame, bool changed) override;
  // Render targets are lost on some drivers when the window changes; they are then remade.
  // Its presents wait for the display's refresh themselves.
  int MillisecondsToNextRefresh() const override { return 0; }
  void ForgetTextures() override;
  std::string Description() const override;
  // False when the renderer draws in software, a GL's software rasteriser included.
  bool DrawsOnAGpu() const;

 private:
  void Draw(const pc::Frame& frame, bool changed);
  void PrepareTextures(Size source, Size prescaled);
  // (Re)makes `texture` when it is missing or not of the wanted size.
  void KeepTexture(OwnedTexture& texture, Size& size, Size wanted, int access, SDL_ScaleMode scaling);
  void UpdatePrescaled(Size factors);

  // What the GL names as its renderer, or empty when SDL's renderer does not draw with GL.
  std::string GlRenderer() const;

  // Declared first, so destroyed after the textures made by it.
  OwnedRenderer renderer;
  OwnedTexture source;
  OwnedTexture prescaled;
  Size sourceSize, prescaledSize;
  int maxTextureSide = 4096;
  RgbaImage image;
  RgbaImage onTexture;  // what the textures hold now; only what changed is drawn again
};

}  // namespace host
