#pragma once
#include <cstdint>
#include <vector>

namespace pc {

class BiosDataArea;

// One key as the BIOS keyboard handler stores it: scan code in the high byte, ASCII in the low.
struct KeyStroke {
  std::uint8_t scan = 0;
  std::uint8_t ascii = 0;
  std::uint16_t Word() const { return static_cast<std::uint16_t>(scan << 8 | ascii); }
};

// The BIOS type-ahead buffer in the BIOS data area: a ring of 16 words between the head and
// tail words. One slot always stays free, so it holds 15 keys.
namespace keyboard {
void Reset(BiosDataArea& data);
// False when the buffer is full and the key is dropped, as the BIOS does (with a beep).
bool Push(BiosDataArea& data, KeyStroke key);
bool Peek(const BiosDataArea& data, KeyStroke& key);
bool Pop(BiosDataArea& data, KeyStroke& key);
// The waiting keys' words, oldest first.
std::vector<std::uint16_t> Contents(const BiosDataArea& data);
}  // namespace keyboard

}  // namespace pc
