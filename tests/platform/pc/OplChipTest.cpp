#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Opl2Voices.h"
#include "pc/Opl2Chip.h"
#include "support/HeldNote.h"

namespace {

void PlayNote(pc::Opl2Chip& chip) {
  for (auto [reg, value] : testing_support::HeldNote(testing_support::Wavering::Deep)) {
    chip.WriteIndex(reg);
    chip.WriteData(value);
  }
}

std::vector<std::int16_t> Rendered(pc::Opl2Chip& chip, int frames) {
  std::vector<std::int16_t> stereo(static_cast<std::size_t>(frames) * 2, 1);
  chip.Render(stereo.data(), frames);
  return stereo;
}

bool Silent(const std::vector<std::int16_t>& stereo) {
  return std::all_of(stereo.begin(), stereo.end(), [](std::int16_t sample) { return sample == 0; });
}

// Until its first write after power-on or a reset the chip is silent and its core stands still,
// so a note sounds the same whenever it is the first thing played.
TEST(OplChip, TheCoreRunsFromTheFirstWriteAfterPowerOnOrAReset) {
  pc::Opl2Chip fresh;
  PlayNote(fresh);
  const std::vector<std::int16_t> atOnce = Rendered(fresh, 20'000);
  ASSERT_FALSE(Silent(atOnce));

  pc::Opl2Chip later;
  EXPECT_TRUE(Silent(Rendered(later, 50'000)));
  PlayNote(later);
  EXPECT_EQ(Rendered(later, 20'000), atOnce);

  later.Reset();
  EXPECT_TRUE(Silent(Rendered(later, 3'000)));
  PlayNote(later);
  EXPECT_EQ(Rendered(later, 20'000), atOnce);
}

// The voices follow the same rule, so a song that starts late still adds up to the chip's output.
TEST(OplChip, VoicesOfALateStartAddUpToTheChip) {
  pc::Opl2Chip chip;
  chip.EnableLog(true);
  std::vector<std::int16_t> mix = Rendered(chip, 30'000);
  PlayNote(chip);
  std::vector<std::int16_t> played = Rendered(chip, 20'000);
  mix.insert(mix.end(), played.begin(), played.end());

  pc::Opl2Voices voices;
  pc::Opl2Voices::Buffers buffers;
  voices.Render(chip.TakeLog(), 50'000, buffers);
  std::vector<int> sum(mix.size(), 0);
  for (const std::vector<std::int16_t>& voice : buffers) {
    ASSERT_EQ(voice.size(), mix.size());
    for (std::size_t i = 0; i < voice.size(); ++i) sum[i] += voice[i];
  }
  int apart = 0;
  for (std::size_t i = 0; i < mix.size(); ++i) apart = std::max(apart, std::abs(sum[i] - mix[i]));
  EXPECT_LE(apart, 1);
}

}  // namespace
