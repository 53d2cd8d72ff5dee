#include "FrameMailbox.h"

#include <utility>

namespace host {

void FrameMailbox::Post(const pc::Frame& frame, pc::Nanoseconds refreshTime) {
  std::lock_guard lock(mutex);
  newest->frame = frame;
  newest->refreshTime = refreshTime;
  fresh = true;
}

bool FrameMailbox::TakeNewest(std::unique_ptr<LatchedFrame>& into) {
  std::lock_guard lock(mutex);
  if (!fresh) return false;
  std::swap(into, newest);
  fresh = false;
  return true;
}

}  // namespace host
