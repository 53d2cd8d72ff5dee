#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace hsc {

// The timer tick (counted from the start, the first row playing on tick 1) on which the song
// begins pass `passes` + 1, so that `passes` whole passes play before it. Empty when play never
// comes back to the song's first row, or not within `mostTicks`.
std::optional<std::int64_t> TickAfterPasses(std::span<const std::uint8_t> module, int passes, std::int64_t mostTicks);

}  // namespace hsc
