#include "FrameMailbox.h"

namespace host {

void FrameMailbox::Post(const pc::Frame& frame, pc::Nanoseconds refreshTime) {
  std::lock_guard lock(mutex);
  newest.frame = frame;
  newest.refreshTime = refreshTime;
  fresh = true;
}

bool FrameMailbox::TakeNewest(LatchedFrame& into) {
  std::lock_guard lock(mutex);
  if (!fresh) return false;
  into = newest;
  fresh = false;
  return true;
}

}  // namespace host
