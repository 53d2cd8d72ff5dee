#include "WindowSignals.h"

#include <ctime>

namespace host {

WindowSignals::WindowSignals(std::function<void()> handler) : onSignal(std::move(handler)) {
  sigemptyset(&watched);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &watched, &previousMask);
  watcher = std::thread([this] { Watch(); });
}

WindowSignals::~WindowSignals() {
  stopping = true;
  watcher.join();
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

void WindowSignals::Watch() {
  // A short timeout lets the watcher notice the end of the run; a signal wakes it at once.
  constexpr timespec Patience{0, 100'000'000};
  while (!stopping) {
    int signal = sigtimedwait(&watched, nullptr, &Patience);
    if (signal > 0 && caught.load() == 0) {
      caught = signal;
      onSignal();
    }
  }
}

}  // namespace host
