/*
 * Passes the newest visibly changed frame from a poster to a taker through one mutex-guarded slot,
 * where a later Post overwrites a frame not yet taken.
 */
#include "WindowMailbox.h"

namespace host {

namespace {
constexpr std::uint64_t BlinkStepFrames = 8;
}

bool SameOnScreen(const pc::Frame& a, const pc::Frame& b) {
  if (a.mode != b.mode || a.dac != b.dac) return false;
  if (a.mode == pc::VideoMode::Graphics320x200) return a.pixels == b.pixels;
  // Refreshes 8 to 15 compare equal and 16 differs, so unchanged text is still posted at each
  // step.
  return a.text == b.text && a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd &&
         a.cursorCell == b.cursorCell && a.presetRowScan == b.presetRowScan &&
         a.refresh / BlinkStepFrames == b.refresh / BlinkStepFrames;
}

bool FrameMailbox::Post(const pc::Frame& frame, pc::Nanoseconds refreshTime) {
  // Read and set outside the lock, so Post must stay on one thread.
  if (anyPosted && SameOnScreen(frame, lastPosted)) return false;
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
