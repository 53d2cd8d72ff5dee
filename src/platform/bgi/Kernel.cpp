#include "Kernel.h"

namespace bgi {

namespace {

// The classic built-in entries. This kernel carries none of their drivers and gives them no
// detect callbacks, so autodetection never picks one and naming one finds no driver file.
constexpr std::array<const char*, 6> BuiltInDrivers{"CGA", "MCGA", "EGA", "EGA64", "EGAMONO", "IBM8514"};

// Triplex first, as BGI numbers its stroked fonts; slot 0 is the bitmap font.
constexpr std::array<const char*, FontSlots> FontNames{"", "TRIP", "LITT", "SANS", "GOTH"};

KernelState StartState() {
  KernelState state;
  for (const char* name : BuiltInDrivers) state.drivers.push_back({name, nullptr, std::nullopt});
  return state;
}

// Filled before any start-up call too, so the kernel never meets an empty table.
KernelState State = StartState();

}  // namespace

KernelState& Kernel() { return State; }

void StartGraphKernel() { State = StartState(); }

int Fail(int code) {
  State.result = code;
  return code;
}

const char* FontName(int font) { return FontNames[static_cast<std::size_t>(font)]; }

int GraphResult() {
  const int result = State.result;
  State.result = grOk;
  return result;
}

}  // namespace bgi
