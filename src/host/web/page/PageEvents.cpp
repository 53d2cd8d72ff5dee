// The page's events, while the program sleeps: each reaches the run in progress, if any.
#include <emscripten/emscripten.h>

#include "PageSession.h"

namespace host {

PageSession& ThePageSession() {
  static PageSession session;
  return session;
}

}  // namespace host

// A key's state comes as bits: 1 Shift, 2 Ctrl, 4 Alt,
// 8 Caps Lock, 16 Num Lock, 32 held down (a repeat).
extern "C" {

EMSCRIPTEN_KEEPALIVE int nightferry_key(const char* code, int state) {
  host::PageKeyPress key{code,
                         (state & 1) != 0,
                         (state & 2) != 0,
                         (state & 4) != 0,
                         (state & 8) != 0,
                         (state & 16) != 0,
                         (state & 32) != 0};
  host::PageSession& session = host::ThePageSession();
  if (session.run != nullptr) return static_cast<int>(session.run->Press(key));
  return static_cast<int>(host::IsFullscreenToggle(key) ? host::PageRun::KeyUse::ToggleFullscreen
                                                        : host::PageRun::KeyUse::NotOurs);
}

EMSCRIPTEN_KEEPALIVE void nightferry_motion(int dx, int dy, int spanWidth, int spanHeight) {
  host::PageRun* run = host::ThePageSession().run;
  if (run != nullptr) run->Move(dx, dy, {spanWidth, spanHeight});
}

EMSCRIPTEN_KEEPALIVE void nightferry_paint(int viewportWidth, int viewportHeight) {
  host::PageSession& session = host::ThePageSession();
  if (session.run != nullptr) {
    session.run->Paint({viewportWidth, viewportHeight});
  } else if (const pc::Frame* last = session.picture.Shown()) {
    session.picture.Show(*last, {viewportWidth, viewportHeight});  // the last frame, in a page resized
  }
}

EMSCRIPTEN_KEEPALIVE double nightferry_refreshes() {
  const host::PageSession& session = host::ThePageSession();
  return static_cast<double>(session.run != nullptr ? session.run->Refreshes() : session.refreshesOfLastRun);
}
}
