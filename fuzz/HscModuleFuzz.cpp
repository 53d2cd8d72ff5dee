// Any bytes as an HSC module: the player starts on them and plays a few minutes of ticks, the
// fade included. The block is exactly as long as the input, so a read past it is caught.
#include <cstddef>
#include <cstdint>

#include "hsc/ChipBus.h"
#include "hsc/Player.h"

namespace {

// Takes the register writes as a chip would, and forgets them: only the player is under test.
class SilentBus final : public hsc::ChipBus {
 public:
  void Write(std::uint8_t, std::uint8_t) override {}
  void Reset() override {}
};

// About four and a half minutes at the timer's 18.2 Hz; the fade begins half-way.
constexpr int Ticks = 5000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentBus bus;
  hsc::Player player;
  player.Start({data, size}, bus);
  for (int tick = 0; tick < Ticks; ++tick) {
    if (tick == Ticks / 2) player.RequestFade();
    player.Tick(bus);
  }
  return 0;
}
