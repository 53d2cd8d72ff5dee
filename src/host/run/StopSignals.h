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
//
// SIGPIPE, which comes to the thread that wrote to a pipe nobody reads any more (standard output
// or error closed by `| head`), is a stop the same way: the write fails instead of killing the
// process, and the watcher is told. One StopSignals at a time.
class StopSignals {
 public:
  // Throws std::runtime_error with one line when the signals cannot be watched (no file
  // descriptor left, no thread); nothing is changed then.
  explicit StopSignals(std::function<void(int signal)> handler);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came, or 0.
  int Caught() const { return caught.load(); }

 private:
  void Watch();
  static void NoteBrokenPipe(int);
  void CloseFiles();

  std::function<void(int)> onSignal;
  sigset_t watched{};
  sigset_t previousMask{};
  struct sigaction previousPipeAction {};
  int signals = -1;  // the watched signals, read as a file
  int notices = -1;  // an eventfd: 1 for each broken pipe, RunOver when the run is over
  std::atomic<int> caught{0};
  std::thread watcher;
};

}  // namespace host
