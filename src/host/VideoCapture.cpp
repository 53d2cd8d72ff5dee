/*
 * Holds each frame back until the next one or the end arrives, since only then is its duration
 * known, and sends it to the writer with that time. An .mp4 path instead gets one picture for each
 * frame time of SharedFrameRate. The file grows under a temporary name, which Finish moves into
 * place and the destructor removes if the capture was not finished.
 */
#include "VideoCapture.h"

#include <system_error>

#include "CaptureFile.h"
#include "MediaWriter.h"

namespace host {

namespace {

pc::Nanoseconds SharedFrameTime(std::int64_t frame) {
  return pc::ScaleExactly(frame, pc::NanosecondsPerSecond, SharedFrameRate);
}

}  // namespace

VideoCapture::VideoCapture(const std::filesystem::path& path, const pc::Frame& shown)
    : path(path), temporary(TemporaryBeside(path)), constantRate(path.extension() == ".mp4"), shown(shown) {
  try {
    file = OpenMediaWriter(temporary, path.string(), constantRate);
  } catch (...) {
    std::error_code ignored;
    // The destructor does not run when the constructor throws, so the temporary is removed here.
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

VideoCapture::~VideoCapture() {
  if (!file) return;
  file.reset();
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
}

void VideoCapture::SendShown(pc::Nanoseconds from, pc::Nanoseconds to) {
  bool changed = renderer.Render(shown);
  if (constantRate) {
    file->SendPicture(changed ? &renderer.Picture() : nullptr, framesSent, 1);
  } else {
    file->SendPicture(changed ? &renderer.Picture() : nullptr, from, to - from);
  }
  ++framesSent;
}

// The comparison is strict, so a frame that arrives exactly at a frame time is itself the one sent
// for it.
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

void VideoCapture::AddAudio(std::span<const std::int16_t> stereo) { file->SendSound(stereo); }

void VideoCapture::Finish(pc::Nanoseconds end) {
  if (constantRate) {
    SendFrameTimesBefore(end);
  } else if (end > shownSince || framesSent == 0) {
    // The second condition gives a capture of no length its one picture.
    SendShown(shownSince, end);
  }
  file->Finish();
  file.reset();
  MoveIntoPlace(temporary, path);
}

}  // namespace host
