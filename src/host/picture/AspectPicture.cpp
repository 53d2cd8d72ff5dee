#include "AspectPicture.h"

#include <utility>

#include "Renderer.h"

namespace host {

bool AspectPictureRenderer::Render(const pc::Frame& frame) {
  RenderFrame(frame, screen);
  if (picture.width != 0 && screen.width == previous.width && screen.rgba == previous.rgba) return false;
  std::swap(screen, previous);
  if (!scaler || scaler->Source().width != previous.width || scaler->Source().height != previous.height) {
    scaler.emplace(Size{previous.width, previous.height}, AspectPictureSize);
  }
  if (picture.width == 0) picture.Resize(AspectPictureSize.width, AspectPictureSize.height);
  // RGBA bytes are moved as whole 32-bit pixels; the scaler mixes each byte on its own.
  scaler->Scale(reinterpret_cast<const std::uint32_t*>(previous.rgba.data()), previous.width * 4,
                reinterpret_cast<std::uint32_t*>(picture.rgba.data()), picture.width * 4);
  return true;
}

}  // namespace host
