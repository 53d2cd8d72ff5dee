/*
 * Sleeps in a loop that asks `woken` and the clock again after each return, since a sleep may end
 * before its time.
 */
#include "BrowserWait.h"

#include "Browser.h"

namespace host {

void BrowserWait::SleepUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& woken) {
  while (!woken()) {
    std::chrono::duration<double, std::milli> left = until - std::chrono::steady_clock::now();
    if (left.count() <= 0) return;
    beforeEachSleep();
    nightferry_sleep(left.count());
  }
}

void BrowserWait::Wake() { nightferry_wake(); }

}  // namespace host
