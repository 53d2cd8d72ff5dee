/*
 * Renders a frame in memory, as colour numbers with their palette or as the aspect-correct RGBA
 * picture, before the PNG writer touches the path.
 */
#include "ScreenShot.h"

#include "Png.h"
#include "host/picture/AspectPicture.h"
#include "host/picture/Renderer.h"

namespace host {

void SaveScreenShot(const std::filesystem::path& path, const pc::Frame& frame) {
  IndexedImage image;
  RenderIndexed(frame, image);
  SaveIndexedPng(path, image);
}

void SaveAspectShot(const std::filesystem::path& path, const pc::Frame& frame) {
  AspectPictureRenderer renderer;
  renderer.Render(frame);
  SavePng(path, renderer.Picture());
}

}  // namespace host
