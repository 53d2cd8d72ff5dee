#include "VideoCapture.h"

#include "MediaWriter.h"
#include "host/message/Quoted.h"

namespace host {

namespace {

// An .mp4 is shared at a constant rate; an .mkv keeps every refresh at its own time.
bool AtConstantRate(const std::filesystem::path& path) { return path.extension() == ".mp4"; }

}  // namespace

VideoCapture::VideoCapture(const std::filesystem::path& path, const pc::Frame& shownAtStart)
    : file(path),
      media(OpenMediaWriter(file.TemporaryPath(), Quoted(path.string(), LongestQuotedPath), AtConstantRate(path))),
      frames(*media, AtConstantRate(path), shownAtStart) {}

VideoCapture::~VideoCapture() = default;

void VideoCapture::AddFrame(const pc::Frame& frame, pc::Nanoseconds time) { frames.AddFrame(frame, time); }

void VideoCapture::AddAudio(std::span<const std::int16_t> stereo) { media->SendSound(stereo); }

void VideoCapture::Finish(pc::Nanoseconds end) {
  frames.Finish(end);
  media->Finish();
  media.reset();
  file.Commit();
}

}  // namespace host
