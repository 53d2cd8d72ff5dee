#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Opl2Chip.h"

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

  // A write or reset that the chip took after SamplesRendered() samples.
  void Take(const OplWrite& write);
  // Appends `frames` stereo frames (left, right interleaved) to each voice's buffer.
  void Render(int frames, std::array<std::vector<std::int16_t>, VoiceCount>& voices);
  std::int64_t SamplesRendered() const { return samplesRendered; }

 private:
  struct Core;
  std::array<std::unique_ptr<Core>, VoiceCount> cores;
  std::int64_t samplesRendered = 0;
};

}  // namespace pc
