#pragma once
#include <cstdint>
#include <vector>

namespace testing_support {

struct OplRegisterWrite {
  std::uint8_t reg;
  std::uint8_t value;
};

// The writes, in order, that leave channel 1 holding a steady organ-like note. `Wavering::Deep` adds
// tremolo and vibrato at their deeper settings, so that where the chip's low-frequency
// oscillators stand when the note starts shows in the sound.
enum class Wavering { None, Deep };
std::vector<OplRegisterWrite> HeldNote(Wavering wavering = Wavering::None);

}  // namespace testing_support
