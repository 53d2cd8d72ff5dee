/*
 * Opens the SDL window at a whole multiple of the base picture size and chooses between GPU and
 * processor drawing. OpenWindowDisplay builds a derived display; the base constructor here runs
 * first, so the derived one starts with a valid `window`. A window that cannot be created surfaces
 * as std::runtime_error carrying SDL's own text.
 */
#include "WindowDisplay.h"

#include <filesystem>
#include <string>
#include <stdexcept>
#include <system_error>

#include "SdlDisplay.h"
#include "SurfaceDisplay.h"
#include "WindowLayout.h"
#include "host/message/ErrorLine.h"

namespace host {

// Call it straight after the failing SDL call: SDL_GetError holds only the latest message, which
// another SDL call may replace.
std::runtime_error SdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

namespace {

constexpr const char* WindowTitle = "NiGHT FeRRY";

// A GPU that a renderer could use shows up as a DRM render node; without one, SDL's renderer
// would only reach a GL drawing in software, and is not even tried.
bool RenderNodePresent() {
  std::error_code error;
  // With the error_code overload, a /dev/dri that is missing or cannot be opened gives an empty
  // range instead of throwing, so the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    // Searching back from position 0 makes this a prefix test: "renderD128" matches, "card0" does
    // not.
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

WindowDisplay::WindowDisplay(int scale, bool startFullscreen) : fullscreen(startFullscreen) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  WindowScale chosen = ChooseWindowScale(scale, {usable.w, usable.h});
  Size size = WindowSizeAt(chosen.scale);
  // On a usable 1920 x 1080, asking for 5 (1600 x 1200) is reported and opens at 4 (1280 x 960).
  if (chosen.reduced) {
    auto sized = [](int times) {
      Size at = WindowSizeAt(times);
      return std::to_string(times) + " (" + std::to_string(at.width) + " x " + std::to_string(at.height) + ")";
    };
    SayError("--scale " + sized(scale) + " does not fit the screen's " + std::to_string(usable.w) + " x " +
             std::to_string(usable.h) + "; the window opens at " + sized(chosen.scale));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window.reset(
      SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
  if (!window) throw SdlFailure("cannot open a window");
  SDL_ShowCursor(SDL_DISABLE);  // hidden over the window only; outside it the pointer stays
  SDL_StopTextInput();
}

WindowDisplay::~WindowDisplay() = default;

void WindowDisplay::ToggleFullscreen() {
  fullscreen = !fullscreen;
  SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowDisplay::ShowStateInTitle(const std::string& state) {
  std::string title = state.empty() ? WindowTitle : std::string(WindowTitle) + " - " + state;
  SDL_SetWindowTitle(window.get(), title.c_str());
}

Rect WindowDisplay::PictureInWindow() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window.get(), &width, &height);
  return PictureRect({width, height});
}

std::unique_ptr<WindowDisplay> OpenWindowDisplay(const HostOptions& options) {
  RendererChoice renderer = options.renderer.value_or(RendererChoice::Auto);
  if (renderer == RendererChoice::Gpu || (renderer == RendererChoice::Auto && RenderNodePresent())) {
    auto gpu = std::make_unique<SdlDisplay>(options.scale, options.fullscreen);
    // Under Auto, a renderer that turns out not to draw on a GPU is destroyed at the end of this
    // block, window included, before the surface display opens its own.
    if (renderer == RendererChoice::Gpu || gpu->DrawsOnAGpu()) return gpu;
  }
  if (renderer == RendererChoice::Software) return std::make_unique<SurfaceDisplay>(options.scale, options.fullscreen);
  // Only Auto gets here, and it may fall back to SDL's renderer; an explicit Software request lets
  // the exception reach the caller.
  try {
    return std::make_unique<SurfaceDisplay>(options.scale, options.fullscreen);
  } catch (const std::runtime_error&) {
    return std::make_unique<SdlDisplay>(options.scale, options.fullscreen);  // a surface of another depth
  }
}

}  // namespace host
