#pragma once
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "SdlOwners.h"
#include "host/picture/Image.h"
#include "host/picture/PictureLayout.h"
#include "host/run/Options.h"
#include "pc/Frame.h"

namespace host {

// The window and the way latched frames are drawn into it: by a GPU through SDL's renderer, or
// by the processor straight into the window's surface. Main thread only.
class WindowDisplay {
 public:
  // Throws std::runtime_error with the reason when no window can be opened.
  WindowDisplay(int scale, bool fullscreen);
  virtual ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // `changed`: the frame may look different from the one shown last (false: it is that one
  // again, so nothing of it needs to be found or drawn anew); `whole`: the window lost what it
  // showed (exposed, resized), so all of it is drawn again.
  virtual void Show(const pc::Frame& frame, bool changed, bool whole) = 0;
  // Draws the frame, reads back what the window will show, then shows it.
  virtual RgbaImage ShowAndCapture(const pc::Frame& frame, bool changed) = 0;
  // How long until a frame shown would reach the display without waiting for its refresh.
  virtual int MillisecondsToNextRefresh() const = 0;
  // Drawing state lost on some drivers when the window changes; it is then remade.
  virtual void ForgetTextures() = 0;
  // How the window is drawn, in a few words.
  virtual std::string Description() const = 0;

  void ToggleFullscreen();
  // The title says the run's state after the program's name, e.g. "paused"; empty: the name alone.
  void ShowStateInTitle(const std::string& state);
  // The picture's place in window coordinates, which the host pointer's motion uses.
  Rect PictureInWindow() const;

 protected:
  OwnedWindow window;

 private:
  bool fullscreen = false;
};

// What an SDL call that failed says, after `what` was to be done.
std::runtime_error SdlFailure(const char* what);

// The display that `--renderer` asks for; with `auto`, a GPU's where SDL's renderer draws on one,
// else the processor's (a GL that rasterises in software counts as none).
std::unique_ptr<WindowDisplay> OpenWindowDisplay(const HostOptions& options);

}  // namespace host
