#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pc {

// How the real clock sleeps until the wall clock reaches a refresh: until that instant, or
// until input arrives or a stop is asked for, which is what `woken` tells. The front end
// supplies it (MachineOptions); the machine sleeps on the program's thread with no lock held,
// and calls Wake after it made `woken` true, from the thread that posted the input or the stop.
// A front end without threads of its own, such as a browser's, sleeps as its platform lets it
// and takes input during that sleep, which then ends at the next look at `woken`.
class RealClockWait {
 public:
  virtual ~RealClockWait() = default;
  // Returns when the wall clock reaches `until` or once `woken()` is true, whichever is first.
  virtual void SleepUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& woken) = 0;
  // Any thread: what `woken` looks at may have changed.
  virtual void Wake() = 0;
};

// The real clock's wait for front ends with threads, and the default: a condition variable,
// which a post or a stop on another thread wakes at once.
class ConditionVariableWait final : public RealClockWait {
 public:
  void SleepUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& woken) override;
  void Wake() override;

 private:
  std::mutex mutex;
  std::condition_variable wake;
};

}  // namespace pc
