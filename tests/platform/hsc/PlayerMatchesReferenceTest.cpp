#include <gtest/gtest.h>

#include <vector>

#include "EffectModules.h"
#include "PlayerTraces.h"
#include "assets/EmbeddedAssets.h"
#include "hsc/Module.h"

namespace music_test {
namespace {

void ExpectSameWrites(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& reference, int ticks) {
  Trace ourTrace = TraceOurPlayer(ours, ticks);
  Trace referenceTrace = TraceReferencePlayer(reference, ticks);
  int tick = FirstDifference(ourTrace, referenceTrace);
  ASSERT_EQ(tick, -1) << "first difference at tick " << tick
                      << "\nours:      " << ::testing::PrintToString(ourTrace[tick])
                      << "\nreference: " << ::testing::PrintToString(referenceTrace[tick]);
}

// Random instruments and every effect; the order list either ends (0xFF) or jumps back.
// Differences that remain by design, and why the modules avoid them:
// - a position jump Dx: libadplug goes on at position x+1, the format at x; the reference gets
//   the module with every jump one position earlier;
// - F-numbers that a slide pushes outside 0..1023: we keep their ten bits, libadplug lets the
//   excess run into the block bits; the random slides here stay inside the range;
// - fading out is ours alone (libadplug has no fade), so it is tested on its own.
TEST(PlayerMatchesReference, EffectModulesWriteTheSameRegistersTickByTick) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::uint8_t> module = MakeEffectModule(seed);
    ExpectSameWrites(module, WithJumpsOneEarlier(module), 4000);
  }
}

// The intro's song, over its whole order list and into the repeat (21 positions of 64 rows at
// three ticks a row, then some).
TEST(PlayerMatchesReference, IntroSongWritesTheSameRegistersTickByTick) {
  std::vector<std::uint8_t> song(assets::SongFile.begin(), assets::SongFile.end());
  ExpectSameWrites(song, song, 21 * hsc::RowsPerPattern * 3 + 200);
}

}  // namespace
}  // namespace music_test
