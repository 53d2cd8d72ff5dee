#include "VideoCapture.h"

#include "CaptureName.h"
#include "MediaWriter.h"
#include "host/message/Quoted.h"

namespace host {

namespace {

// An .mp4 is shared at a constant rate; an .mkv keeps every refresh at its own time.
bool AtConstantRate(const std::filesystem::path& path) { return FormatExtension(path) == ".mp4"; }

// Where the encoders write, in FFmpeg's words: the temporary file, or standard output as a stream.
std::string MediaUrl(const AtomicFile& file) {
  if (file.IsStandardOutput()) return "pipe:" + std::to_string(file.Descriptor());
  return "file:" + file.TemporaryPath().string();
}

std::string ShownName(const AtomicFile& file) {
  return file.IsStandardOutput() ? "standard output" : Quoted(file.Target().string(), LongestQuotedPath);
}

}  // namespace

VideoCapture::VideoCapture(const std::filesystem::path& path, const pc::Frame& shownAtStart, pc::Nanoseconds start)
    : file(path),
      media(OpenMediaWriter(MediaUrl(file), ShownName(file), AtConstantRate(path))),
      frames(*media, AtConstantRate(path), shownAtStart),
      origin(start) {}

VideoCapture::~VideoCapture() = default;

void VideoCapture::AddFrame(const pc::Frame& frame, pc::Nanoseconds time, bool changed) {
  frames.AddFrame(frame, time - origin, changed);
}

void VideoCapture::AddAudio(std::span<const std::int16_t> stereo) { media->SendSound(stereo); }

void VideoCapture::Finish(pc::Nanoseconds end) {
  frames.Finish(end - origin);
  media->Finish();
  media.reset();
  file.Commit();
}

}  // namespace host
