#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Captures.h"
#include "LittleEndian.h"

namespace host {

namespace {
// What a stream's header gives for lengths it cannot know.
constexpr std::uint32_t OpenLength = 0xFFFF'FFFF;

// libsndfile needs to seek back to finish a WAV header, which a pipe cannot: standard output
// gets the plain 44-byte header with open lengths, which players reading a pipe accept.
void WriteStreamHeader(int sampleRate) {
  std::vector<std::uint8_t> header;
  auto tag = [&header](const char* fourCharacters) { header.insert(header.end(), fourCharacters, fourCharacters + 4); };
  tag("RIFF");
  AppendLittle(header, OpenLength, 4);
  tag("WAVE");
  tag("fmt ");
  AppendLittle(header, 16, 4);
  AppendLittle(header, 1, 2);  // PCM
  AppendLittle(header, 2, 2);  // channels
  AppendLittle(header, static_cast<std::uint32_t>(sampleRate), 4);
  AppendLittle(header, static_cast<std::uint32_t>(sampleRate) * 4, 4);
  AppendLittle(header, 4, 2);   // bytes per frame
  AppendLittle(header, 16, 2);  // bits per sample
  tag("data");
  AppendLittle(header, OpenLength, 4);
  std::fwrite(header.data(), 1, header.size(), stdout);
}
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate) {
  if (path == "-") {
    WriteStreamHeader(sampleRate);
    return;
  }
  file.emplace(path);
  SF_INFO format{};
  format.samplerate = sampleRate;
  format.channels = 2;
  format.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  sound = sf_open_fd(file->Descriptor(), SFM_WRITE, &format, SF_FALSE);
  if (sound == nullptr) file->Fail(sf_strerror(nullptr));
  // Written as a plain WAV at the close when it stayed within what WAV's sizes can count.
  sf_command(sound, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
  if (sound != nullptr) sf_close(sound);
}

void WavWriter::Append(std::span<const std::int16_t> stereo) {
  if (failure) return;
  if (!file) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(stereo.size() * 2);
    for (std::int16_t sample : stereo) AppendLittle(bytes, static_cast<std::uint16_t>(sample), 2);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) failure = "cannot write standard output";
    return;
  }
  auto count = static_cast<sf_count_t>(stereo.size());
  if (sound != nullptr && sf_write_short(sound, stereo.data(), count) != count) failure = sf_strerror(sound);
}

void WavWriter::Close() {
  if (!file) {
    if (!failure && std::fflush(stdout) != 0) failure = "cannot write standard output";
    if (failure) throw std::runtime_error(*failure);
    return;
  }
  if (sound == nullptr) return;
  int closed = sf_close(sound);
  sound = nullptr;
  if (!failure && closed != 0) failure = sf_error_number(closed);
  if (failure) file->Fail(*failure);
  file->Commit();
}

}  // namespace host
