/*
 * Splits interleaved samples into two float channels and passes them on in blocks.
 */
#include "PageSound.h"

namespace host {

void PageSound::Gather(std::span<const std::int16_t> stereo) {
  std::size_t at = left.size();
  std::size_t frames = stereo.size() / 2;
  left.resize(at + frames);
  right.resize(at + frames);
  for (std::size_t i = 0; i < frames; ++i, ++at) {
    std::int16_t l = stereo[2 * i], r = stereo[2 * i + 1];
    // One nonzero sample marks the whole block as sounding until Send resets the flag.
    if (l != 0 || r != 0) silent = false;
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    left[at] = l / 32768.0f;
    right[at] = r / 32768.0f;
  }
}

void PageSound::Send(bool all) {
  if (left.empty() || (left.size() < SendFrames && !all)) return;
  sendBlock(left, right, silent);
  left.clear();
  right.clear();
  silent = true;
}

}  // namespace host
