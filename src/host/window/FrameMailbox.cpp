#include "FrameMailbox.h"

namespace host {

bool FrameMailbox::Post(const pc::Frame& frame, pc::Nanoseconds refreshTime) {
  if (anyPosted && pc::SameOnScreen(frame, lastPosted)) return false;
  lastPosted = frame;
  anyPosted = true;
  std::lock_guard lock(mutex);
  newest.frame = frame;
  newest.refreshTime = refreshTime;
  fresh = true;
  return true;
}

bool FrameMailbox::TakeNewest(LatchedFrame& into) {
  std::lock_guard lock(mutex);
  if (!fresh) return false;
  into = newest;
  fresh = false;
  return true;
}

}  // namespace host
