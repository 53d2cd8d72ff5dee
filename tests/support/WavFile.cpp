/*
 * Decodes a whole sound file into memory through libsndfile.
 */
#include "support/WavFile.h"

#include <sndfile.h>

namespace testing_support {

WavFile ReadWav(const std::filesystem::path& path) {
  WavFile wav;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return wav;
  wav.sampleRate = info.samplerate;
  wav.channels = info.channels;
  // A frame holds one sample per channel, so 100 stereo frames need 200 samples.
  wav.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  // A short read leaves `read` false, with the samples still at full size.
  wav.read = sf_read_short(file, wav.samples.data(), static_cast<sf_count_t>(wav.samples.size())) ==
             static_cast<sf_count_t>(wav.samples.size());
  sf_close(file);
  return wav;
}

}  // namespace testing_support
