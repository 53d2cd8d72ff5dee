#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "LittleEndian.h"
#include "Wav.h"
#include "WavHeader.h"

namespace host {

WavWriter::WavWriter(const std::filesystem::path& path, int rate) : sampleRate(rate), file(path) {
  file.Write(WavHeader(sampleRate, file.IsStandardOutput() ? std::nullopt : std::optional<std::uint64_t>(0)));
}

void WavWriter::Append(std::span<const std::int16_t> stereo) {
  bytes.clear();
  for (std::int16_t sample : stereo) AppendLittle(bytes, static_cast<std::uint16_t>(sample), 2);
  file.Write(bytes);
  dataBytes += bytes.size();
}

void WavWriter::Complete() {
  if (completed) return;
  std::vector<std::uint8_t> header = WavHeader(sampleRate, dataBytes);
  if (file.IsStandardOutput()) {
    file.Complete();
  } else if (header.size() == RiffWavHeaderSize) {
    file.WriteAt(0, header);
    file.Complete();
  } else {
    CompleteAsRf64(header);
  }
  completed = true;
}

void WavWriter::Close() {
  if (closed) return;
  Complete();
  (rf64 ? *rf64 : file).Commit();
  closed = true;
}

// A RIFF header cannot grow in place: past 4 GiB, after six hours or more of sound, the samples
// are copied once behind the longer RF64 header into a file of their own, which takes the name.
void WavWriter::CompleteAsRf64(std::span<const std::uint8_t> header) {
  rf64.emplace(file.Target());
  rf64->Write(header);
  int samples = ::open(file.TemporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (samples < 0) rf64->Fail(errno);
  std::vector<std::uint8_t> chunk(1 << 20);
  auto from = static_cast<off_t>(RiffWavHeaderSize);
  for (std::uint64_t left = dataBytes; left > 0;) {
    ssize_t got = ::pread(samples, chunk.data(), std::min<std::uint64_t>(left, chunk.size()), from);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      int error = got < 0 ? errno : EIO;
      ::close(samples);
      rf64->Fail(error);
    }
    rf64->Write({chunk.data(), static_cast<std::size_t>(got)});
    from += got;
    left -= static_cast<std::uint64_t>(got);
  }
  ::close(samples);
  rf64->Complete();
}

}  // namespace host
