#include "Captures.h"

namespace host {

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate) : file(path) {
  SF_INFO format{};
  format.samplerate = sampleRate;
  format.channels = 2;
  format.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  sound = sf_open_fd(file.Descriptor(), SFM_WRITE, &format, SF_FALSE);
  if (sound == nullptr) file.Fail(sf_strerror(nullptr));
  // Written as a plain WAV at the close when it stayed within what WAV's sizes can count.
  sf_command(sound, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
  if (sound != nullptr) sf_close(sound);
}

void WavWriter::Append(std::span<const std::int16_t> stereo) {
  if (failure || sound == nullptr) return;
  auto count = static_cast<sf_count_t>(stereo.size());
  if (sf_write_short(sound, stereo.data(), count) != count) failure = sf_strerror(sound);
}

void WavWriter::Close() {
  if (sound == nullptr) return;
  int closed = sf_close(sound);
  sound = nullptr;
  if (!failure && closed != 0) failure = sf_error_number(closed);
  if (failure) file.Fail(*failure);
  file.Commit();
}

}  // namespace host
