#include "RealClockWait.h"

namespace pc {

// `woken` is looked at under this wait's own lock, and Wake takes that lock before it notifies:
// a change made before Wake is either seen by that look or followed by the notification.
void ConditionVariableWait::SleepUntil(std::chrono::steady_clock::time_point until,
                                       const std::function<bool()>& woken) {
  std::unique_lock lock(mutex);
  wake.wait_until(lock, until, woken);
}

void ConditionVariableWait::Wake() {
  std::lock_guard lock(mutex);
  wake.notify_all();
}

}  // namespace pc
