#pragma once
#include <SDL.h>

namespace host {

// SDL for one run, shut down after it whatever way the run ends. SDL installs no signal
// handlers of its own: the run's StopSignals take them.
struct SdlSession {
  SdlSession() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace host
