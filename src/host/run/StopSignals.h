#pragma once
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace host {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end a run cleanly instead of killing the process half-way:
// the run stops with exit code 128 + the signal's number and leaves nothing behind. Made before
// any other thread, it blocks these signals in every thread and takes them on a watcher thread,
// which records the first one and calls `handler` there with its number.
class StopSignals {
 public:
  explicit StopSignals(std::function<void(int signal)> handler);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came, or 0.
  int Caught() const { return caught.load(); }

 private:
  void Watch();

  std::function<void(int)> onSignal;
  sigset_t watched{};
  sigset_t previousMask{};
  int signals = -1;  // the watched signals, read as a file
  int wakeUp = -1;   // written once when the run is over
  std::atomic<int> caught{0};
  std::thread watcher;
};

}  // namespace host
