#include "VideoCapture.h"

#include "MediaFile.h"

namespace host {

namespace {

constexpr int SharedFrameRate = 60;
constexpr int SharedSampleRate = 48'000;
constexpr AVRational NanosecondBase{1, static_cast<int>(pc::NanosecondsPerSecond)};

pc::Nanoseconds SharedFrameTime(std::int64_t frame) {
  return pc::ScaleExactly(frame, pc::NanosecondsPerSecond, SharedFrameRate);
}

std::unique_ptr<MediaFile> OpenFor(const std::filesystem::path& path, const std::filesystem::path& temporary,
                                   bool constantRate) {
  auto chipRate = static_cast<int>(pc::OplSampleRate);
  if (constantRate) {
    // Two encoding threads whatever the host has: x264's output depends on their number.
    return std::make_unique<MediaFile>(
        temporary, path.string(), "mp4", AspectPictureSize,
        MediaFile::Picture{.codec = "libx264",
                           .pixelFormat = AV_PIX_FMT_YUV420P,
                           .timeBase = {1, SharedFrameRate},
                           .frameRate = {SharedFrameRate, 1},
                           .threads = 2,
                           .options = {{"preset", "superfast"}, {"crf", "18"}, {"profile", "high"}}},
        MediaFile::Sound{.codec = "aac", .sampleFormat = AV_SAMPLE_FMT_FLTP, .sampleRate = SharedSampleRate,
                         .bitRate = 192'000},
        chipRate, MediaFile::Options{{"movflags", "+faststart"}});
  }
  // FFV1's output depends on its slices, not on the threads that code them; every frame a key frame.
  return std::make_unique<MediaFile>(
      temporary, path.string(), "matroska", AspectPictureSize,
      MediaFile::Picture{.codec = "ffv1",
                         .pixelFormat = AV_PIX_FMT_0RGB32,
                         .timeBase = NanosecondBase,
                         .frameRate = {0, 1},
                         .threads = 2,
                         .options = {{"level", "3"}, {"slices", "4"}, {"slicecrc", "1"}, {"g", "1"}}},
      MediaFile::Sound{.codec = "flac", .sampleFormat = AV_SAMPLE_FMT_S16, .sampleRate = chipRate, .bitRate = 0},
      chipRate, MediaFile::Options{});
}

}  // namespace

VideoCapture::VideoCapture(const std::filesystem::path& path, const pc::Frame& shownAtStart)
    : file(path),
      constantRate(path.extension() == ".mp4"),
      media(OpenFor(path, file.TemporaryPath(), constantRate)),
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
