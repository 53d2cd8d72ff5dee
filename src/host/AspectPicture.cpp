#include "AspectPicture.h"

#include "Renderer.h"

namespace host {

void AspectPictureRenderer::Render(const pc::Frame& frame, RgbaImage& picture) {
  RenderFrame(frame, screen);
  if (!scaler || scaler->Source().width != screen.width || scaler->Source().height != screen.height) {
    scaler.emplace(Size{screen.width, screen.height}, AspectPictureSize);
  }
  if (picture.width != AspectPictureSize.width || picture.height != AspectPictureSize.height) {
    picture.Resize(AspectPictureSize.width, AspectPictureSize.height);
  }
  // RGBA bytes are moved as whole 32-bit pixels; the scaler mixes each byte on its own.
  scaler->Scale(reinterpret_cast<const std::uint32_t*>(screen.rgba.data()), screen.width * 4,
                reinterpret_cast<std::uint32_t*>(picture.rgba.data()), picture.width * 4);
}

}  // namespace host
