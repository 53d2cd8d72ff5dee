#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AtomicFile.h"

namespace host {

// A 16-bit stereo PCM WAV written as the samples come; its header (WavHeader.h) is completed on
// Close. Past the 4 GiB a WAV header can count (about six hours at 49,716 Hz) it is an RF64 file
// instead. On standard output ("-") it is a stream whose header, written first, leaves the length
// open, and which simply ends when its reader goes away (a closed pipe; AtomicFile.h).
class WavWriter {
 public:
  WavWriter(const std::filesystem::path& path, int rate);
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  // Throws std::runtime_error with one line (DiskFull on a full disk) when the samples cannot
  // be written, and the file stays as it was, so that they may be tried again.
  void Append(std::span<const std::int16_t> stereo);
  // Completes the header and the file under its temporary name; throws when anything could not
  // be written. Files that take their names together are each completed before any is closed.
  void Complete();
  // Completes the file, if that is not done, and puts it in place.
  void Close();

 private:
  void CompleteAsRf64(std::span<const std::uint8_t> header);

  int sampleRate;
  AtomicFile file;
  std::optional<AtomicFile> rf64;  // the file that takes the name instead, past 4 GiB
  std::uint64_t dataBytes = 0;
  std::vector<std::uint8_t> bytes;  // the samples of one Append, little-endian
  bool completed = false;
  bool closed = false;
};

}  // namespace host
