#pragma once
#include <cstdint>
#include <vector>

namespace host {

// Appends the low `bytes` bytes of `value`, least significant first, as RIFF, VGM and DRO store numbers.
inline void AppendLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutLittle(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace host
