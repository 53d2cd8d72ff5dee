#pragma once
#include <cstdint>

namespace pc {

// The 8086 general registers as a software interrupt sees them.
struct Registers {
  // clang-format off
  union { std::uint16_t ax; struct { std::uint8_t al, ah; }; };
  union { std::uint16_t bx; struct { std::uint8_t bl, bh; }; };
  union { std::uint16_t cx; struct { std::uint8_t cl, ch; }; };
  union { std::uint16_t dx; struct { std::uint8_t dl, dh; }; };
  // clang-format on
  bool carry = false;
  bool zero = false;

  Registers() : ax(0), bx(0), cx(0), dx(0) {}
};

}  // namespace pc
