#pragma once
#include <functional>
#include <utility>

#include "pc/RealClockWait.h"

namespace host {

// The real clock's wait in a page, which has no thread to block: the program is put aside on
// the browser's timer (Asyncify unwinds its stack and winds it back), and the page's events run
// meanwhile; input that a quiet wait must not sleep through ends the sleep early. What the page
// takes once the program has run a while (its sound) is handed over right before each sleep.
class BrowserWait final : public pc::RealClockWait {
 public:
  explicit BrowserWait(std::function<void()> beforeSleep) : beforeEachSleep(std::move(beforeSleep)) {}
  void SleepUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& woken) override;
  void Wake() override;

 private:
  std::function<void()> beforeEachSleep;
};

}  // namespace host
