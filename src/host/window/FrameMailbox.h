#pragma once
#include <memory>
#include <mutex>

#include "pc/Frame.h"
#include "pc/Time.h"

namespace host {

// A latched frame with the instant of its refresh on the machine's clock.
struct LatchedFrame {
  pc::Frame frame;
  pc::Nanoseconds refreshTime = 0;
};

// Hands latched frames from the program's thread to the main thread. Only the newest one is
// kept: the display shows what the card scanned out last, never a backlog. A take trades frames
// with the mailbox instead of copying one.
//
// While frames keep coming, the main thread looks for the next one at the display's next refresh
// without being woken for each; only a take that found none asks the next post to wake it.
class FrameMailbox {
 public:
  // Program's thread. True when the main thread waits for this frame and must be woken.
  [[nodiscard]] bool Post(const pc::Frame& frame, pc::Nanoseconds refreshTime);
  // Main thread: if a frame came since the last take, swaps it with `into`'s, which a later post
  // then writes over; if none came, the next post asks for a wake.
  bool TakeNewest(std::unique_ptr<LatchedFrame>& into);

 private:
  std::mutex mutex;
  std::unique_ptr<LatchedFrame> newest = std::make_unique<LatchedFrame>();
  bool fresh = false;
  bool wakeWanted = true;
};

}  // namespace host
