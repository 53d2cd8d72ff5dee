#pragma once
#include <cstdint>

namespace hsc {

// Where the player's register writes go: the machine's ports 388h/389h, or a test's log.
class ChipBus {
 public:
  virtual void Write(std::uint8_t reg, std::uint8_t value) = 0;
  // Puts the whole chip into its power-on state, every register 0.
  virtual void Reset() = 0;

 protected:
  ~ChipBus() = default;
};

// The OPL2's operator register offsets: the modulator of channel c; its carrier is 3 further.
constexpr std::uint8_t ModulatorOffsets[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr std::uint8_t CarrierDistance = 3;

}  // namespace hsc
