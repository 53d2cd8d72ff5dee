#pragma once
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace host {

// SIGINT and SIGTERM end a window run cleanly instead of killing the process half-way. Made
// before any other thread, it blocks both signals in every thread and takes them on a watcher
// thread, which records the signal and calls `onSignal` there.
class WindowSignals {
 public:
  explicit WindowSignals(std::function<void()> handler);
  ~WindowSignals();
  WindowSignals(const WindowSignals&) = delete;
  WindowSignals& operator=(const WindowSignals&) = delete;

  // The signal that came, or 0.
  int Caught() const { return caught.load(); }

 private:
  void Watch();

  std::function<void()> onSignal;
  sigset_t watched{};
  sigset_t previousMask{};
  std::atomic<int> caught{0};
  std::atomic<bool> stopping{false};
  std::thread watcher;
};

}  // namespace host
