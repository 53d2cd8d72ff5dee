#include "PlaybackBuffer.h"

#include <algorithm>

namespace host {

namespace {
bool Silent(std::span<const std::int16_t> stereo) {
  return std::all_of(stereo.begin(), stereo.end(), [](std::int16_t sample) { return sample == 0; });
}
}  // namespace

bool PlaybackBuffer::Push(std::span<const std::int16_t> stereo) {
  std::lock_guard lock(mutex);
  // Silence while nothing is waiting needs no lead: the device plays silence when it finds
  // nothing, and the lead of the first sound then starts from that sound.
  if (samples.empty() && Silent(stereo)) return false;
  auto most = static_cast<std::size_t>(mostFrames) * 2;
  auto lead = static_cast<std::size_t>(leadFrames) * 2;
  if (stereo.size() > most) stereo = stereo.last(lead);
  samples.insert(samples.end(), stereo.begin(), stereo.end());
  if (samples.size() > most) samples.erase(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(lead));
  return true;
}

void PlaybackBuffer::Pull(std::int16_t* stereo, int frames) {
  std::lock_guard lock(mutex);
  auto wanted = static_cast<std::size_t>(frames) * 2;
  if (!playing) playing = samples.size() >= static_cast<std::size_t>(leadFrames) * 2;
  std::size_t taken = playing ? std::min(wanted, samples.size()) : 0;
  std::copy_n(samples.begin(), taken, stereo);
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(taken));
  std::fill(stereo + taken, stereo + wanted, std::int16_t{0});
  if (taken < wanted) playing = false;
}

}  // namespace host
