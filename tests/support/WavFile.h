#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

// A sound file as libsndfile reads it, whatever its header's layout: interleaved 16-bit samples.
struct WavFile {
  bool read = false;
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};

WavFile ReadWav(const std::filesystem::path& path);

}  // namespace testing_support
