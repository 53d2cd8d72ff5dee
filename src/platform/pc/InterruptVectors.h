#pragma once
#include <array>
#include <cstdint>

namespace pc {

class Machine;

// A routine that an interrupt vector can point to. The name is what a state dump shows.
struct InterruptRoutine {
  const char* name;
  void (*entry)(Machine& machine);
};

// The user timer hook: the BIOS calls it on every timer tick.
constexpr std::uint8_t TimerHookVector = 0x1C;

// The BIOS's own routine for the user timer hook: it returns at once.
extern const InterruptRoutine BiosTimerHook;

// The real-mode vector table.
class InterruptVectors {
 public:
  InterruptVectors();
  const InterruptRoutine* Get(std::uint8_t number) const { return vectors[number]; }
  void Set(std::uint8_t number, const InterruptRoutine* routine) { vectors[number] = routine; }

 private:
  std::array<const InterruptRoutine*, 256> vectors{};
};

}  // namespace pc
