#include "SongLength.h"

#include "ChipBus.h"
#include "Player.h"

namespace hsc {

std::optional<std::int64_t> TickAfterPasses(std::span<const std::uint8_t> module, int passes, std::int64_t mostTicks) {
  // Where play goes depends only on the place and the module's bytes, so a pass longer than
  // there are places has come round a loop that leaves the first row out.
  constexpr int Places = PlayedPositions * RowsPerPattern;
  SilentBus chip;
  Player player;
  player.Start(module, chip);
  for (std::int64_t tick = 1; tick <= mostTicks; ++tick) {
    player.Tick(chip);
    SongProgress progress = player.Progress();
    if (progress.passes >= passes) return tick;
    if (progress.rowsInPass > Places) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace hsc
