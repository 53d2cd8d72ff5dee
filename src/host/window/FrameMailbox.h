#pragma once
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
// kept: the display shows what the card scanned out last, never a backlog.
class FrameMailbox {
 public:
  // Program's thread.
  void Post(const pc::Frame& frame, pc::Nanoseconds refreshTime);
  // Main thread: the newest frame, if one came since the last take.
  bool TakeNewest(LatchedFrame& into);

 private:
  std::mutex mutex;
  LatchedFrame newest;
  bool fresh = false;
};

}  // namespace host
