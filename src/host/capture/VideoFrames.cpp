#include "VideoFrames.h"

#include <utility>

#include "MediaWriter.h"

namespace host {

namespace {

pc::Nanoseconds SharedFrameTime(std::int64_t frame) {
  return pc::ScaleExactly(frame, pc::NanosecondsPerSecond, SharedFrameRate);
}

}  // namespace

VideoFrames::VideoFrames(MediaWriter& writer, bool isConstantRate, const pc::Frame& shownAtStart)
    : media(writer), constantRate(isConstantRate), shown(shownAtStart) {}

void VideoFrames::SendShown(pc::Nanoseconds from, pc::Nanoseconds to) {
  // Rendered again only after a frame that changed the screen.
  bool changed = std::exchange(shownChanged, false) && renderer.Render(shown);
  if (constantRate) {
    media.SendPicture(changed ? &renderer.Picture() : nullptr, framesSent, 1);
  } else {
    media.SendPicture(changed ? &renderer.Picture() : nullptr, from, to - from);
  }
  ++framesSent;
}

void VideoFrames::SendFrameTimesBefore(pc::Nanoseconds time) {
  while (SharedFrameTime(framesSent) < time) SendShown(SharedFrameTime(framesSent), SharedFrameTime(framesSent + 1));
}

void VideoFrames::AddFrame(const pc::Frame& frame, pc::Nanoseconds time, bool changed) {
  if (constantRate) {
    SendFrameTimesBefore(time);
  } else if (time > shownSince) {
    SendShown(shownSince, time);
  }
  if (changed) {
    shown = frame;
    shownChanged = true;
  }
  shownSince = time;
}

void VideoFrames::Finish(pc::Nanoseconds end) {
  if (constantRate) {
    SendFrameTimesBefore(end);
  } else if (end > shownSince || framesSent == 0) {
    SendShown(shownSince, end);
  }
}

}  // namespace host
