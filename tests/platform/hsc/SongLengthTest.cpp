#include <gtest/gtest.h>

#include <vector>

#include "assets/EmbeddedAssets.h"
#include "hsc/Module.h"
#include "hsc/SongLength.h"

namespace {

// A module of one empty pattern with the given order list; `jumpAtRow` puts a position jump to
// position 0 into that row of channel 1.
std::vector<std::uint8_t> ModuleWithOrders(std::vector<std::uint8_t> orders, int jumpAtRow = -1) {
  std::vector<std::uint8_t> module(hsc::PatternOffset + hsc::PatternBytes, 0);
  std::fill(module.begin() + hsc::OrderOffset, module.begin() + hsc::PatternOffset, hsc::OrderEnd);
  std::copy(orders.begin(), orders.end(), module.begin() + hsc::OrderOffset);
  if (jumpAtRow >= 0) module[hsc::PatternOffset + jumpAtRow * hsc::ChannelCount * hsc::CellBytes + 1] = 0xD0;
  return module;
}

constexpr std::int64_t Plenty = 1'000'000;

// A pass ends on the tick that plays the song's first row again: rows every 2 ticks from tick 1
// at the starting speed.
TEST(SongLength, PassesEndWherePlayComesBackToTheFirstRow) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> module;
    int passes;
    std::optional<std::int64_t> tick;
  };
  const Case cases[] = {
      {"end mark after one pattern", ModuleWithOrders({0, 0xFF}), 1, 64 * 2 + 1},
      {"two passes", ModuleWithOrders({0, 0xFF}), 2, 2 * 64 * 2 + 1},
      {"jump to the first position", ModuleWithOrders({0, 0, 0x80}), 1, 2 * 64 * 2 + 1},
      {"position jump in a pattern", ModuleWithOrders({0, 0xFF}, 3), 1, 4 * 2 + 1},
      {"a loop that leaves the start out", ModuleWithOrders({0, 0, 0x81}), 1, std::nullopt},
      {"nothing playable", ModuleWithOrders({0xFF}), 1, std::nullopt},
      {"a pattern the module lacks", ModuleWithOrders({7}), 1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hsc::TickAfterPasses(c.module, c.passes, Plenty), c.tick) << c.name;
  }
  EXPECT_EQ(hsc::TickAfterPasses(ModuleWithOrders({0, 0xFF}), 1, 100), std::nullopt) << "not within the ticks allowed";
}

// 21 positions of 64 rows at 3 ticks a row.
TEST(SongLength, TheIntroSongsPass) {
  EXPECT_EQ(hsc::TickAfterPasses(assets::SongFile, 1, Plenty), 21 * 64 * 3 + 1);
  EXPECT_EQ(hsc::TickAfterPasses(assets::SongFile, 3, Plenty), 3 * 21 * 64 * 3 + 1);
}

}  // namespace
