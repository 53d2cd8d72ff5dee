/*
 * Puts each frame into the window surface's memory with the processor, then sends the changed
 * rectangles to the window no faster than the display refreshes. Show and ShowAndCapture both go
 * through Paint, which returns the painter's own list of rectangles, and then Present, which must
 * use that list before the next paint. SDL failures along the way are thrown.
 */
#include "SurfaceDisplay.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

namespace host {

namespace {

constexpr int AssumedRefreshHz = 60;  // when the display does not say

SDL_Surface* WindowSurface(SDL_Window* shown) {
  SDL_Surface* surface = SDL_GetWindowSurface(shown);
  if (surface == nullptr) throw SdlFailure("cannot draw in the window");
  if (surface->format->BytesPerPixel != 4) throw std::runtime_error("the window's surface is not 32 bits a pixel");
  return surface;
}

}  // namespace

SurfaceDisplay::SurfaceDisplay(int scale, bool startFullscreen) : WindowDisplay(scale, startFullscreen) {
  // Else SDL may put the window's framebuffer on a GL texture, which is what this path avoids.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Called only for its checks, so that an unusable surface fails here and not at the first frame.
  WindowSurface(window.get());
  SDL_DisplayMode mode{};
  int hz = SDL_GetWindowDisplayMode(window.get(), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                       : AssumedRefreshHz;
  // The division is safe from zero because a rate of 0 was replaced above.
  refreshPeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / hz;
}

std::string SurfaceDisplay::Description() const {
  SDL_Surface* surface = SDL_GetWindowSurface(window.get());
  return std::string("the processor into the window surface (") +
         SDL_GetPixelFormatName(surface != nullptr ? surface->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN}) + ")";
}

const std::vector<Rect>& SurfaceDisplay::Paint(const pc::Frame& frame, bool changed, bool whole) {
  SDL_Surface* surface = WindowSurface(window.get());
  // The painter redraws only differences from its last frame, which hold only on the surface that
  // received it.
  if (whole || surface != painted) painter.Forget();
  painted = surface;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) throw SdlFailure("cannot draw in the window");
  Canvas canvas{
      static_cast<std::uint32_t*>(surface->pixels), surface->pitch, {surface->w, surface->h}, surface->format};
  const std::vector<Rect>& parts = painter.Paint(frame, canvas, changed);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return parts;
}

void SurfaceDisplay::Present(const std::vector<Rect>& parts) {
  std::this_thread::sleep_until(nextPresent);
  rects.clear();
  for (const Rect& part : parts) rects.push_back({part.x, part.y, part.width, part.height});
  if (SDL_UpdateWindowSurfaceRects(window.get(), rects.data(), static_cast<int>(rects.size())) != 0) {
    throw SdlFailure("cannot show the window");
  }
  // Kept to the display's rate: a present a little late does not put off the ones after it.
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  // With a 16 ms period and a present due at 100, finishing at 105 makes the next due at 116,
  // finishing at 130 restarts the pace at 146.
  nextPresent = (now - nextPresent < refreshPeriod ? nextPresent : now) + refreshPeriod;
}

int SurfaceDisplay::MillisecondsToNextRefresh() const {
  // Rounded up: waking a little late costs a present nothing, waking early costs a second sleep.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(nextPresent - std::chrono::steady_clock::now());
  // Once the due time has passed the difference is negative; the event loop needs 0 as its
  // timeout.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void SurfaceDisplay::Show(const pc::Frame& frame, bool changed, bool whole) {
  const std::vector<Rect>& parts = Paint(frame, changed, whole);
  if (!parts.empty()) Present(parts);
}

RgbaImage SurfaceDisplay::ShowAndCapture(const pc::Frame& frame, bool changed) {
  // The returned parts are ignored because the whole surface is presented below.
  Paint(frame, changed, false);
  SDL_Surface* surface = WindowSurface(window.get());
  RgbaImage shot;
  shot.Resize(surface->w, surface->h);
  if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), surface->w * 4) != 0) {
    throw SdlFailure("cannot read the window back");
  }
  // Sending everything also serves a pending redraw, as the event loop takes a shot in place of
  // Show.
  Present({{0, 0, surface->w, surface->h}});
  return shot;
}

}  // namespace host
