#pragma once
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

// Register writes of a player, tick by tick: entry 0 holds what the start wrote, entry n what
// tick n wrote. A reset of the whole chip is the write {ResetMark, 0}.
namespace music_test {

constexpr int ResetMark = -1;

struct ChipWrite {
  int reg;
  int value;
  bool operator==(const ChipWrite&) const = default;
};
using TickWrites = std::vector<ChipWrite>;
using Trace = std::vector<TickWrites>;

std::ostream& operator<<(std::ostream& out, const ChipWrite& write);

// Our song engine on a logging bus.
Trace TraceOurPlayer(std::span<const std::uint8_t> module, int ticks);
// libadplug's HSC player on a logging OPL, loading the module from a temporary file.
Trace TraceReferencePlayer(std::span<const std::uint8_t> module, int ticks);

// The first tick at which two traces differ, or -1.
int FirstDifference(const Trace& ours, const Trace& reference);

}  // namespace music_test
