/*
 * Draws a frame through two textures kept between calls: `source` takes the changed pixels at the
 * frame's own size, and `prescaled` holds their enlargement, which is then scaled into the window.
 * Show and ShowAndCapture share Draw; the second also reads the pixels back before presenting.
 * `onTexture` mirrors what the textures hold, and emptying it, as ForgetTextures and KeepTexture
 * do, makes the next Draw render and upload the whole frame even when the caller says nothing
 * changed.
 */
#include "SdlDisplay.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/picture/Renderer.h"
#include "host/picture/ScanOut.h"

namespace host {

namespace {

// The smallest rectangle holding every pixel in which two images of one size differ.
SDL_Rect ChangedPart(const RgbaImage& before, const RgbaImage& after) {
  // Each RGBA pixel is compared as one 32-bit word, so a difference in a single channel counts.
  auto pixels = [](const RgbaImage& image, int y) { return reinterpret_cast<const std::uint32_t*>(image.Pixel(0, y)); };
  int top = after.height, bottom = -1, left = after.width, right = -1;
  for (int y = 0; y < after.height; ++y) {
    const std::uint32_t* old = pixels(before, y);
    const std::uint32_t* now = pixels(after, y);
    int first = 0;
    while (first < after.width && old[first] == now[first]) ++first;
    if (first == after.width) continue;
    // This row is known to differ at `first`, so the scan from the right stops there at the latest
    // and needs no bound.
    int last = after.width - 1;
    while (old[last] == now[last]) --last;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  // No row differed; the zero width tells UpdatePrescaled that there is nothing to upload.
  if (bottom < 0) return {0, 0, 0, 0};
  // Both edges are inclusive, hence the + 1: differences at (3, 2) and (7, 5) give {3, 2, 5, 4}.
  return {left, top, right - left + 1, bottom - top + 1};
}
}  // namespace

SdlDisplay::SdlDisplay(int scale, bool startFullscreen) : WindowDisplay(scale, startFullscreen) {
  // Presenting waits for the monitor's refresh, so frames go out at its rate.
  renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  // The second try gives up vsync but still asks for render targets, which `prescaled` needs.
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_TARGETTEXTURE));
  if (!renderer) throw SdlFailure("cannot draw in the window");
  SDL_RendererInfo info{};
  // If the query fails or names no positive size, the default limit in `maxTextureSide` stays.
  if (SDL_GetRendererInfo(renderer.get(), &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
    maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
  }
}

std::string SdlDisplay::GlRenderer() const {
  SDL_RendererInfo info{};
  // The prefix test takes in SDL's "opengl" as well as its "opengles" renderers.
  if (SDL_GetRendererInfo(renderer.get(), &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER
  // SDL's GL renderer leaves its context current on this thread.
  auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(GlRendererName) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool SdlDisplay::DrawsOnAGpu() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer.get(), &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0) return false;
  std::string gl = GlRenderer();
  // SDL can flag a GL renderer as accelerated while the GL itself draws in software, so the GL's
  // own name is searched too.
  for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (gl.find(rasteriser) != std::string::npos) return false;
  }
  return true;
}

std::string SdlDisplay::Description() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer.get(), &info);
  std::string gl = GlRenderer();
  return std::string("SDL's ") + info.name + " renderer" + (gl.empty() ? "" : " on " + gl);
}

void SdlDisplay::ForgetTextures() {
  source.reset();
  prescaled.reset();
  sourceSize = prescaledSize = {};
  onTexture = {};
}

void SdlDisplay::KeepTexture(OwnedTexture& texture, Size& size, Size wanted, int access, SDL_ScaleMode scaling) {
  if (texture && wanted == size) return;
  texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, access, wanted.width, wanted.height));
  if (!texture) throw SdlFailure("cannot make a texture");
  SDL_SetTextureScaleMode(texture.get(), scaling);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  size = wanted;
  // A new texture has no defined content. Dropping the record makes Draw fill both textures, even
  // if only one was remade.
  onTexture = {};
}

void SdlDisplay::PrepareTextures(Size wantedSource, Size wantedPrescaled) {
  // The frame itself is enlarged without filtering; the enlargement is filtered down.
  KeepTexture(source, sourceSize, wantedSource, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  KeepTexture(prescaled, prescaledSize, wantedPrescaled, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
}

void SdlDisplay::UpdatePrescaled(Size factors) {
  // ChangedPart needs two images of one size, so after a change of size, or with an emptied
  // record, everything is uploaded.
  bool whole = onTexture.width != image.width || onTexture.height != image.height;
  SDL_Rect changed = whole ? SDL_Rect{0, 0, image.width, image.height} : ChangedPart(onTexture, image);
  if (changed.w == 0) return;
  // The pointer is to the part's first pixel inside the full image, so the pitch is the full
  // image's row in bytes, not the part's.
  SDL_UpdateTexture(source.get(), &changed, image.Pixel(changed.x, changed.y), image.width * 4);
  // With factors 2 across and 3 down, the part {8, 16, 8, 16} lands on {16, 48, 16, 48}.
  SDL_Rect enlarged{changed.x * factors.width, changed.y * factors.height, changed.w * factors.width,
                    changed.h * factors.height};
  SDL_SetRenderTarget(renderer.get(), prescaled.get());
  SDL_RenderCopy(renderer.get(), source.get(), &changed, &enlarged);
  SDL_SetRenderTarget(renderer.get(), nullptr);
  // The swap records what was uploaded without copying it; the older image becomes the buffer for
  // the next RenderFrame.
  std::swap(onTexture, image);
}

void SdlDisplay::Draw(const pc::Frame& frame, bool changed) {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer.get(), &outputWidth, &outputHeight);
  Rect picture = PictureRect({outputWidth, outputHeight});
  Size imageSize = ScanOutSize(frame.mode);
  Size factors = PrescaleFactors(imageSize, {picture.width, picture.height}, maxTextureSide);
  PrepareTextures(imageSize, {imageSize.width * factors.width, imageSize.height * factors.height});
  // The frame shown last is on the textures already, unless they were made anew.
  if (changed || onTexture.width == 0) {
    RenderFrame(frame, image);
    UpdatePrescaled(factors);
  }
  // A picture that fills the window covers every pixel, so clearing is needed only when bars
  // remain.
  if (picture.width != outputWidth || picture.height != outputHeight) {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer.get());
  }
  SDL_Rect place{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(renderer.get(), prescaled.get(), nullptr, &place);
}

void SdlDisplay::Show(const pc::Frame& frame, bool changed, bool) {
  Draw(frame, changed);
  SDL_RenderPresent(renderer.get());
}

RgbaImage SdlDisplay::ShowAndCapture(const pc::Frame& frame, bool changed) {
  Draw(frame, changed);
  RgbaImage shot;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer.get(), &width, &height);
  shot.Resize(width, height);
  // The read must come before the present, after which the back buffer's content is no longer
  // defined.
  if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), width * 4) != 0) {
    throw SdlFailure("cannot read the window back");
  }
  SDL_RenderPresent(renderer.get());
  return shot;
}

}  // namespace host
