// Any bytes as an HSC module: the player starts on them and plays a few minutes of ticks, the
// fade included. The block is exactly as long as the input, so a read past it is caught.
#include <cstddef>
#include <cstdint>

#include "hsc/ChipBus.h"
#include "hsc/Player.h"

namespace {

// About four and a half minutes at the timer's 18.2 Hz; the fade begins half-way.
constexpr int Ticks = 5000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Only the player is under test, not what the chip would make of its writes.
  hsc::SilentBus bus;
  hsc::Player player;
  player.Start({data, size}, bus);
  for (int tick = 0; tick < Ticks; ++tick) {
    if (tick == Ticks / 2) player.RequestFade();
    player.Tick(bus);
  }
  return 0;
}
