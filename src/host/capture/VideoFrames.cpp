#include "VideoFrames.h"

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
  bool changed = renderer.Render(shown);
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

void VideoFrames::AddFrame(const pc::Frame& frame, pc::Nanoseconds time) {
  if (constantRate) {
    SendFrameTimesBefore(time);
  } else if (time > shownSince) {
    SendShown(shownSince, time);
  }
  shown = frame;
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
