#include "VideoFrames.h"

#include <utility>

#include "MediaWriter.h"
#include "host/picture/Renderer.h"

namespace host {

namespace {

pc::Nanoseconds SharedFrameTime(std::int64_t frame) {
  return pc::ScaleExactly(frame, pc::NanosecondsPerSecond, SharedFrameRate);
}

}  // namespace

VideoFrames::VideoFrames(MediaWriter& writer, bool isConstantRate, const pc::Frame& shownAtStart)
    : media(writer), constantRate(isConstantRate), shown(shownAtStart) {}

void VideoFrames::SendShown(pc::Nanoseconds from, pc::Nanoseconds to) {
  std::int64_t time = constantRate ? framesSent : from;
  std::int64_t duration = constantRate ? 1 : to - from;
  ++framesSent;
  // A picture again only after a frame that changed the screen. The renderer's is the last text
  // screen it saw: one whose pixels it finds unchanged is the same again only when text went last.
  if (!std::exchange(shownChanged, false)) {
    media.SendSame(time, duration);
  } else if (shown.mode == pc::VideoMode::Graphics320x200) {
    RenderIndexed(shown, screen);
    media.SendGraphics(screen, time, duration);
    textSentLast = false;
  } else if (!renderer.Render(shown) && textSentLast) {
    media.SendSame(time, duration);
  } else {
    media.SendPicture(renderer.Picture(), time, duration);
    textSentLast = true;
  }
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
