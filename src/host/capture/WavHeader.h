#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace host {

// The header of a 16-bit stereo PCM file holding `dataBytes` bytes of samples: the plain
// 44-byte RIFF header while the sizes fit its 32-bit fields, else an RF64 header ("RF64",
// a ds64 chunk with the 64-bit sizes, the 32-bit ones at their maximum), which is 36 bytes
// longer. Without a length (a stream on a pipe), the RIFF header with the lengths left
// open, as players reading a pipe accept.
std::vector<std::uint8_t> WavHeader(int sampleRate, std::optional<std::uint64_t> dataBytes);

// The two forms it chooses from, whatever the size.
std::vector<std::uint8_t> RiffWavHeader(int sampleRate, std::optional<std::uint64_t> dataBytes);
std::vector<std::uint8_t> Rf64WavHeader(int sampleRate, std::uint64_t dataBytes);

// The size of a header that WavHeader gives as RIFF.
constexpr std::size_t RiffWavHeaderSize = 44;

}  // namespace host
