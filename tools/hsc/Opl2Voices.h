#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pc/Opl2Chip.h"

namespace pc {

// The melodic channels 1..9, then the rhythm voices.
constexpr int VoiceCount = 14;
// A file name for each voice: "channel-1" .. "channel-9", "bass-drum", "hi-hat", "snare", "tom", "cymbal".
const char* VoiceName(int voice);

// The OPL2's output voice by voice, as Opl2Chip makes it: one emulator core per voice, each fed
// every write, silences all but its voice where the core adds its channels up. The voices of one
// sample add up to the chip's output wherever that does not clip. A melodic channel's voice
// sounds only outside rhythm mode for channels 7..9, whose drums sound in it.
class Opl2Voices {
 public:
  Opl2Voices();
  ~Opl2Voices();
  Opl2Voices(const Opl2Voices&) = delete;
  Opl2Voices& operator=(const Opl2Voices&) = delete;

  using Buffers = std::array<std::vector<std::int16_t>, VoiceCount>;

  // Takes the chip's writes and resets, each at the sample it took effect before (none before
  // the samples rendered so far), and appends each voice's stereo frames (left, right
  // interleaved) up to `endSample` to its buffer.
  void Render(std::span<const OplWrite> writes, std::int64_t endSample, Buffers& voices);

 private:
  struct Core;
  std::array<std::unique_ptr<Core>, VoiceCount> cores;
};

}  // namespace pc
