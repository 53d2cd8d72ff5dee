#pragma once
#include <cstdint>
#include <vector>

namespace music_test {

// A module of random instruments and four patterns whose cells use every note kind and every
// effect of the format (with jumps only to positions 1..4), in an order list that either ends
// or jumps back. Every channel starts with a note, so no player depends on state a note sets.
std::vector<std::uint8_t> MakeEffectModule(std::uint32_t seed);

// libadplug goes on one position further than a position jump names; its copy of a module
// names one position earlier, so that both players land on the same position.
std::vector<std::uint8_t> WithJumpsOneEarlier(std::vector<std::uint8_t> module);

}  // namespace music_test
