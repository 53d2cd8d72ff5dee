#pragma once
#include <cstdint>

namespace scene {

// One step along a direction flag: 1 grows the value by `up`, 0 shrinks it by `down`, in the
// value's own width (so 8-bit and 16-bit values wrap as theirs do); any other flag holds it.
template <typename Value>
Value Stepped(Value value, std::uint8_t rising, int up, int down) {
  if (rising == 1) return static_cast<Value>(value + up);
  if (rising == 0) return static_cast<Value>(value - down);
  return value;
}

}  // namespace scene
