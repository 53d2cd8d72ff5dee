#pragma once
#include <cstdint>

namespace hsc {

// Where the player's register writes (OplRegisters.h) go: the machine's ports 388h/389h, or a test's log.
class ChipBus {
 public:
  virtual void Write(std::uint8_t reg, std::uint8_t value) = 0;
  // Puts the whole chip into its power-on state, every register 0.
  virtual void Reset() = 0;

 protected:
  ~ChipBus() = default;
};

// A bus that plays nothing, for runs that only follow the song: where play goes never depends
// on what the chip was told.
class SilentBus final : public ChipBus {
 public:
  void Write(std::uint8_t, std::uint8_t) override {}
  void Reset() override {}
};

}  // namespace hsc
