#include <stdexcept>
#include <vector>

#include "Captures.h"

namespace host {

namespace {
// What a stream's header gives for lengths not known yet.
constexpr std::uint32_t OpenLength = 0xFFFF'FFFF;

void PutLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void WriteHeader(std::FILE* file, int sampleRate, std::uint32_t dataBytes, bool streaming) {
  std::uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                             16,  0,   0,   0,   1, 0, 2, 0};
  PutLittle(header + 4, streaming ? OpenLength : 36 + dataBytes, 4);
  PutLittle(header + 24, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittle(header + 28, static_cast<std::uint32_t>(sampleRate) * 4, 4);
  PutLittle(header + 32, 4, 2);   // bytes per frame
  PutLittle(header + 34, 16, 2);  // bits per sample
  header[36] = 'd';
  header[37] = 'a';
  header[38] = 't';
  header[39] = 'a';
  PutLittle(header + 40, streaming ? OpenLength : dataBytes, 4);
  if (!streaming) std::fseek(file, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, file);
}
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate)
    : streaming(path == "-"), sampleRate(sampleRate), path(streaming ? "standard output" : path) {
  file = streaming ? stdout : std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
  WriteHeader(file, sampleRate, 0, streaming);
}

WavWriter::~WavWriter() {
  if (file != nullptr && !streaming) std::fclose(file);
}

void WavWriter::Append(std::span<const std::int16_t> stereo) {
  std::vector<std::uint8_t> bytes(stereo.size() * 2);
  for (std::size_t i = 0; i < stereo.size(); ++i) PutLittle(&bytes[i * 2], static_cast<std::uint16_t>(stereo[i]), 2);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  dataBytes += static_cast<std::uint32_t>(stereo.size() * 2);
}

void WavWriter::Close() {
  if (file == nullptr) return;
  if (!streaming) WriteHeader(file, sampleRate, dataBytes, streaming);
  bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
  if (!streaming) failed |= std::fclose(file) != 0;
  file = nullptr;
  if (failed) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace host
