#include "CaptureFormats.h"

#include "NightferryVersion.h"
#include "pc/Time.h"

namespace host {

namespace {

constexpr int SharedSampleRate = 48'000;
constexpr AVRational NanosecondBase{1, static_cast<int>(pc::NanosecondsPerSecond)};
constexpr int ChipRate = static_cast<int>(pc::OplSampleRate);
// The VGA's refresh in 320 x 200, 25.175 MHz / (800 x 449): an .mkv's frames come at their own
// times, and this is the rate a converter keeps them at.
constexpr AVRational RefreshRate{25'175'000, 800 * 449};

// The muxers keep their own "encoder" to themselves in a bit-exact file; a comment carries ours.
MediaFile::Options Tags() { return {{"title", "NiGHT FeRRY"}, {"comment", "made by nightferry " NIGHTFERRY_VERSION}}; }

}  // namespace

MediaFile::Format SharedFormat() {
  // Two encoding threads whatever the host has: x264's output depends on their number.
  return {
      .container = "mp4",
      .picture = {.codec = "libx264",
                  .pixelFormat = AV_PIX_FMT_YUV420P,
                  .timeBase = {1, SharedFrameRate},
                  .frameRate = {SharedFrameRate, 1},
                  .streamRate = {SharedFrameRate, 1},
                  .threads = 2,
                  .options = {{"preset", "superfast"}, {"crf", "18"}, {"profile", "high"}},
                  .framesAlone = false,
                  .coders = 1},
      .sound = {.codec = "aac", .sampleFormat = AV_SAMPLE_FMT_FLTP, .sampleRate = SharedSampleRate, .bitRate = 192'000},
      .muxerOptions = {{"movflags", "+faststart"}},
      .tags = Tags()};
}

MediaFile::Format ArchiveFormat() {
  // FFV1's output depends on its slices, not on the threads that code them: a thread a slice.
  // Every frame a key frame, coded on its own, and so two pictures at once.
  return {.container = "matroska",
          .picture = {.codec = "ffv1",
                      .pixelFormat = AV_PIX_FMT_0RGB32,
                      .timeBase = NanosecondBase,
                      .frameRate = {0, 1},
                      .streamRate = RefreshRate,
                      .threads = 4,
                      .options = {{"level", "3"}, {"slices", "4"}, {"slicecrc", "1"}, {"g", "1"}},
                      .framesAlone = true,
                      .coders = 2},
          .sound = {.codec = "flac", .sampleFormat = AV_SAMPLE_FMT_S16, .sampleRate = ChipRate, .bitRate = 0},
          .muxerOptions = {},
          .tags = Tags()};
}

}  // namespace host
