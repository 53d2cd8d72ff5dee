// The module's entry: the codecs and settings of each kind of capture.
#include "MediaFile.h"
#include "host/picture/AspectPicture.h"
#include "pc/Time.h"

namespace host {

namespace {

constexpr int SharedSampleRate = 48'000;
constexpr AVRational NanosecondBase{1, static_cast<int>(pc::NanosecondsPerSecond)};

MediaFile* OpenFor(const std::filesystem::path& file, const std::string& shownName, bool constantRate) {
  auto chipRate = static_cast<int>(pc::OplSampleRate);
  if (constantRate) {
    // Two encoding threads whatever the host has: x264's output depends on their number.
    return new MediaFile(
        file, shownName, "mp4", AspectPictureSize,
        MediaFile::Picture{.codec = "libx264",
                           .pixelFormat = AV_PIX_FMT_YUV420P,
                           .timeBase = {1, SharedFrameRate},
                           .frameRate = {SharedFrameRate, 1},
                           .threads = 2,
                           .options = {{"preset", "superfast"}, {"crf", "18"}, {"profile", "high"}}},
        MediaFile::Sound{
            .codec = "aac", .sampleFormat = AV_SAMPLE_FMT_FLTP, .sampleRate = SharedSampleRate, .bitRate = 192'000},
        chipRate, MediaFile::Options{{"movflags", "+faststart"}});
  }
  // FFV1's output depends on its slices, not on the threads that code them; every frame a key frame.
  return new MediaFile(
      file, shownName, "matroska", AspectPictureSize,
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

}  // namespace host

extern "C" __attribute__((visibility("default"))) host::MediaWriter* NightferryOpenMediaWriter(
    const std::filesystem::path& file, const std::string& shownName, bool constantRate) {
  return host::OpenFor(file, shownName, constantRate);
}
