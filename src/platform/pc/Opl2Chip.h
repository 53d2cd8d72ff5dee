#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Copl;

namespace pc {

// One register write as the chip saw it, or a reset of the whole chip, for tests and tools.
struct OplWrite {
  std::int64_t sample;  // the output sample the write took effect before
  std::uint8_t reg;
  std::uint8_t value;
  bool reset;
};

// The OPL2 FM chip behind ports 388h (index) and 389h (data), emulated by libadplug's OPL3
// emulator core (nukedopl.h) at the chip's own rate (Time.h's OplSampleRate).
// The core runs from the first write after power-on or a reset, as a card just switched on:
// until then the chip is silent, and a screen that plays nothing costs no emulation.
class Opl2Chip {
 public:
  Opl2Chip();
  ~Opl2Chip();

  void WriteIndex(std::uint8_t newIndex) { index = newIndex; }
  void WriteData(std::uint8_t value);
  std::uint8_t ReadStatus() const;
  // Puts the chip into its power-on state: every register 0.
  void Reset();

  // Renders `frames` stereo frames (left, right interleaved); with no buffer it only keeps
  // count, for runs that nobody listens to.
  void Render(std::int16_t* stereo, int frames);
  std::int64_t SamplesRendered() const { return samplesRendered; }
  // True until the first write after power-on or a reset: the chip can only be silent.
  bool Silent() const { return !written; }

  void EnableLog(bool enabled) { logging = enabled; }
  std::vector<OplWrite> TakeLog() { return std::exchange(log, {}); }

 private:
  std::unique_ptr<Copl> core;
  std::uint8_t index = 0;
  std::int64_t samplesRendered = 0;
  bool written = false;  // since power-on or the last reset
  bool logging = false;
  std::vector<OplWrite> log;
};

}  // namespace pc
