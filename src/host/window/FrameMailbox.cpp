/*
 * One lock guards the newest frame and both flags, so no post can slip between a take finding
 * nothing and its asking for a wake.
 */
#include "FrameMailbox.h"

#include <utility>

namespace host {

bool FrameMailbox::Post(const pc::Frame& frame, pc::Nanoseconds refreshTime) {
  std::lock_guard lock(mutex);
  newest->frame = frame;
  newest->refreshTime = refreshTime;
  fresh = true;
  return std::exchange(wakeWanted, false);
}

bool FrameMailbox::TakeNewest(std::unique_ptr<LatchedFrame>& into) {
  std::lock_guard lock(mutex);
  if (!fresh) {
    wakeWanted = true;
    return false;
  }
  std::swap(into, newest);
  fresh = false;
  return true;
}

}  // namespace host
