#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// What FFmpeg's own demuxers and decoders find in a media file.
struct MediaContents {
  std::string error;  // empty when the file was read to its end
  double durationSeconds = 0;
  std::string title, comment;  // the file's tags
  struct Video {
    std::string codec, profile, pixelFormat;
    int width = 0, height = 0;
    double frameRate = 0;            // the stream's average, 0 when it has none
    std::vector<double> frameTimes;  // in seconds, in display order
  } video;
  struct Audio {
    std::string codec, profile;
    int sampleRate = 0, channels = 0;
    std::int64_t samples = 0;
    double durationSeconds = 0;
    double peak = 0;  // the largest magnitude, 1 being full scale
  } audio;
  // The decoded pictures shown at the asked times, as RGBA rows.
  std::vector<std::vector<std::uint8_t>> pictures;
};

// Decodes every packet of `path`; `pictureTimes` (seconds, ascending) asks for the frame shown
// at each of those times.
MediaContents ReadMedia(const std::filesystem::path& path, const std::vector<double>& pictureTimes = {});

// Where two media files part: the first packet in file order that differs (stream, times, bytes),
// else the first tag that differs, else their containers; empty when none of these does.
std::string MediaDifference(const std::filesystem::path& one, const std::filesystem::path& other);

// The top-level boxes of an ISO media file, in file order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> TopLevelBoxes(const std::filesystem::path& path);

}  // namespace testing_support
