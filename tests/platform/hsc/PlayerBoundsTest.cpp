#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "assets/EmbeddedAssets.h"
#include "hsc/ChipBus.h"
#include "hsc/Player.h"

namespace {

// Plays nothing, but counts the writes, to tell a module that plays from one that stays silent.
class CountingChip final : public hsc::ChipBus {
 public:
  void Write(std::uint8_t, std::uint8_t) override { ++writes; }
  void Reset() override {}
  int writes = 0;
};

// A copy of a module that ends right before a page the process may not read: a read past the
// module's last byte ends the test binary at once.
class GuardedBlock {
 public:
  explicit GuardedBlock(const std::vector<std::uint8_t>& bytes) {
    std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t pages = (bytes.size() + page - 1) / page + 1;
    length = pages * page;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("mmap failed");
    base = static_cast<std::uint8_t*>(mapped);
    mprotect(base + length - page, page, PROT_NONE);
    start = base + length - page - bytes.size();
    if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    size = bytes.size();
  }
  ~GuardedBlock() { munmap(base, length); }
  std::span<const std::uint8_t> Span() const { return {start, size}; }

 private:
  std::uint8_t* base = nullptr;
  std::uint8_t* start = nullptr;
  std::size_t length = 0, size = 0;
};

std::vector<std::uint8_t> SongWith(std::size_t size, std::vector<std::uint8_t> order) {
  std::vector<std::uint8_t> bytes(assets::SongFile.begin(), assets::SongFile.end());
  bytes.resize(size);
  for (std::size_t position = 0; position < order.size() && hsc::OrderOffset + position < size; ++position) {
    bytes[hsc::OrderOffset + position] = order[position];
  }
  return bytes;
}

// Modules whose bytes point outside themselves: the player keeps inside the block, plays what
// it holds, and stands still when nothing in the order list is playable.
TEST(PlayerBounds, NeverReadsPastTheBlockWhateverItsBytesSay) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> module;
    bool plays;
  };
  std::size_t twoPatterns = hsc::PatternOffset + 2 * hsc::PatternBytes;
  std::vector<Case> cases = {
      {"empty block", {}, false},
      {"instruments only", SongWith(hsc::OrderOffset, {}), false},
      {"cut inside the order list", SongWith(hsc::OrderOffset + 3, {1, 0, 0}), false},
      {"order names patterns the block does not hold", SongWith(twoPatterns, {0, 1, 2, 5, 49, 0x7F}), true},
      {"cut inside a pattern it plays", SongWith(twoPatterns + 100, {0, 2, 1}), true},
      {"jumps that loop without a pattern", SongWith(twoPatterns, {0x81, 0x80}), false},
      {"a jump to a pattern the block does not hold", SongWith(twoPatterns, {0x82, 0, 7}), false},
      {"a jump to a held pattern", SongWith(twoPatterns, {0x83, 0xFF, 0xFF, 1}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedBlock block(c.module);
    CountingChip chip;
    hsc::Player player;
    player.Start(block.Span(), chip);
    int startWrites = chip.writes;
    for (int tick = 0; tick < 3000; ++tick) player.Tick(chip);
    EXPECT_EQ(chip.writes > startWrites, c.plays);
    EXPECT_LT(player.View().position, hsc::PlayedPositions);
  }
}

// Every instrument number a cell can name, and every row of the largest module the format has.
TEST(PlayerBounds, FiftyPatternModuleWithInstrumentChangesBeyond127) {
  std::vector<std::uint8_t> module(hsc::PatternOffset + hsc::MaxPatterns * hsc::PatternBytes);
  for (int position = 0; position < hsc::OrderLength; ++position) module[hsc::OrderOffset + position] = position % 50;
  for (std::size_t at = hsc::PatternOffset; at < module.size(); at += 2) {
    module[at] = 0x80;
    module[at + 1] = static_cast<std::uint8_t>(at);
  }
  GuardedBlock block(module);
  hsc::SilentBus chip;
  hsc::Player player;
  player.Start(block.Span(), chip);
  for (int tick = 0; tick < 50 * 64 * 2 + 10; ++tick) player.Tick(chip);
  EXPECT_EQ(player.View().position, 0) << "after position 49 the song starts over";
}

// After the last row of position 20 comes the end mark at position 21, and from there the
// song starts over at position 0.
TEST(PlayerBounds, IntroSongLoops) {
  hsc::SilentBus chip;
  hsc::Player player;
  player.Start(assets::SongFile, chip);
  int ticksPerPass = 21 * hsc::RowsPerPattern * 3;  // 21 positions of 64 rows at 3 ticks a row
  for (int tick = 0; tick < ticksPerPass; ++tick) player.Tick(chip);
  EXPECT_EQ(player.View().position, 21);
  EXPECT_EQ(player.View().row, 0);
  player.Tick(chip);
  EXPECT_EQ(player.View().position, 0);
  EXPECT_EQ(player.View().row, 1);
}

// Positions 1 and 2 loop for ever, so play never comes back to the first row: every row counts
// into the one pass, however long it grows.
TEST(PlayerBounds, APassThatNeverEndsCountsEveryRow) {
  std::vector<std::uint8_t> module(hsc::PatternOffset + 2 * hsc::PatternBytes);  // empty cells keep speed 2
  module[hsc::OrderOffset] = 0;
  module[hsc::OrderOffset + 1] = 1;
  module[hsc::OrderOffset + 2] = 0x81;
  hsc::SilentBus chip;
  hsc::Player player;
  player.Start(module, chip);
  for (int tick = 0; tick < 40'000; ++tick) player.Tick(chip);
  EXPECT_EQ(player.Progress().passes, 0);
  EXPECT_EQ(player.Progress().rowsInPass, 20'000);
}

}  // namespace
