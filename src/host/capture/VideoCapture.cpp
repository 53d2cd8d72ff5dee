#include "VideoCapture.h"

#include "MediaWriter.h"
#include "host/message/Quoted.h"

namespace host {

namespace {

pc::Nanoseconds SharedFrameTime(std::int64_t frame) {
  return pc::ScaleExactly(frame, pc::NanosecondsPerSecond, SharedFrameRate);
}

}  // namespace

VideoCapture::VideoCapture(const std::filesystem::path& path, const pc::Frame& shownAtStart)
    : file(path),
      constantRate(path.extension() == ".mp4"),
      media(OpenMediaWriter(file.TemporaryPath(), Quoted(path.string(), LongestQuotedPath), constantRate)),
      shown(shownAtStart) {}

VideoCapture::~VideoCapture() = default;

void VideoCapture::SendShown(pc::Nanoseconds from, pc::Nanoseconds to) {
  bool changed = renderer.Render(shown);
  if (constantRate) {
    media->SendPicture(changed ? &renderer.Picture() : nullptr, framesSent, 1);
  } else {
    media->SendPicture(changed ? &renderer.Picture() : nullptr, from, to - from);
  }
  ++framesSent;
}

void VideoCapture::SendFrameTimesBefore(pc::Nanoseconds time) {
  while (SharedFrameTime(framesSent) < time) SendShown(SharedFrameTime(framesSent), SharedFrameTime(framesSent + 1));
}

void VideoCapture::AddFrame(const pc::Frame& frame, pc::Nanoseconds time) {
  if (constantRate) {
    SendFrameTimesBefore(time);
  } else if (time > shownSince) {
    SendShown(shownSince, time);
  }
  shown = frame;
  shownSince = time;
}

void VideoCapture::AddAudio(std::span<const std::int16_t> stereo) { media->SendSound(stereo); }

void VideoCapture::Finish(pc::Nanoseconds end) {
  if (constantRate) {
    SendFrameTimesBefore(end);
  } else if (end > shownSince || framesSent == 0) {
    SendShown(shownSince, end);
  }
  media->Finish();
  media.reset();
  file.Commit();
}

}  // namespace host
