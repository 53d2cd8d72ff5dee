#pragma once
#include <cstdint>
#include <span>

namespace host {

// The sound device's volume in percent of the chip's full level, as a DOS emulator's mixer has
// it: the samples are scaled by volume / 100.
constexpr int FullVolume = 100;

inline void ApplyVolume(std::span<std::int16_t> stereo, int percent) {
  if (percent >= FullVolume) return;
  for (std::int16_t& sample : stereo) sample = static_cast<std::int16_t>(sample * percent / FullVolume);
}

}  // namespace host
