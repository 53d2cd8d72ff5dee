#pragma once
#include <cstdint>

#include "host/picture/AspectPicture.h"
#include "host/picture/Image.h"
#include "pc/Frame.h"
#include "pc/Time.h"

namespace host {

class MediaWriter;

// The pictures of a video, made from the frames the machine latches and handed to a writer:
// at a constant 60 a second (`constantRate`), each what the screen showed at that 1/60 s, or
// one a refresh at the refresh's own time.
class VideoFrames {
 public:
  // `shownAtStart` is what the screen shows at time 0.
  VideoFrames(MediaWriter& media, bool constantRate, const pc::Frame& shownAtStart);

  // A frame latched at `time`: the screen shows it until the next one. `changed`: it looks
  // different from the frame before it, as the machine says with each frame.
  void AddFrame(const pc::Frame& frame, pc::Nanoseconds time, bool changed);
  // The run ended at `end`: sends what is still due.
  void Finish(pc::Nanoseconds end);

 private:
  // Sends the frame shown now for [from, to).
  void SendShown(pc::Nanoseconds from, pc::Nanoseconds to);
  // Sends the shown frame for every 1/60 s that starts before `time` (the constant rate).
  void SendFrameTimesBefore(pc::Nanoseconds time);

  MediaWriter& media;
  bool constantRate;
  pc::Frame shown;           // the last frame that changed the screen: what it shows
  bool shownChanged = true;  // since the picture was last rendered
  pc::Nanoseconds shownSince = 0;
  std::int64_t framesSent = 0;
  // Graphics go to the writer as the screen's colour numbers, which it enlarges itself; text as
  // the 4:3 picture, the renderer's.
  IndexedImage screen;
  AspectPictureRenderer renderer;
  bool textSentLast = false;
};

}  // namespace host
