#include "EffectModules.h"

#include <random>

#include "hsc/Module.h"

namespace music_test {

namespace {

constexpr int Patterns = 4;

// Every effect but the slides, breaks and jumps, which PlaceRowPairEffects puts in.
std::uint8_t RandomEffect(std::mt19937& random) {
  auto x = static_cast<std::uint8_t>(random() % 16);
  switch (random() % 10) {
    case 0: return 0x03;                                                           // fade in
    case 1: return random() % 2 ? 0x05 : 0x06;                                     // rhythm on / off
    case 2: return 0x60 | x;                                                       // feedback
    case 3: return 0xA0 | x;                                                       // carrier volume
    case 4: return 0xB0 | x;                                                       // modulator volume
    case 5: return 0xC0 | x;                                                       // instrument volume
    case 6: return static_cast<std::uint8_t>(0xF0 | random() % 4);                 // speed
    case 7: return static_cast<std::uint8_t>((0x30 + 0x10 * (random() % 5)) | x);  // none: 3x..7x
    case 8: return static_cast<std::uint8_t>((0x80 + 0x10 * (random() % 2)) | x);  // none: 8x, 9x
    default: return static_cast<std::uint8_t>(0xE0 | x);                           // none
  }
}

std::uint8_t RandomNote(std::mt19937& random) {
  switch (random() % 20) {
    case 0: return 0x7F;                                           // pause
    case 1: return static_cast<std::uint8_t>(97 + random() % 30);  // block above 7: a pause too
    default: return static_cast<std::uint8_t>(1 + random() % 96);
  }
}

std::size_t CellOffset(int pattern, int row, int channel) {
  return hsc::PatternOffset + pattern * hsc::PatternBytes +
         static_cast<std::size_t>(row * hsc::ChannelCount + channel) * 2;
}

// Play always enters a pattern at an even row (row 0) and leaves it after an odd one (a break,
// a jump, or row 63). So a slide up on an even row, taken back on the next row, and breaks and
// jumps on odd rows only, keep every F-number within a slide of its note however the rows loop.
void PlaceRowPairEffects(std::mt19937& random, std::vector<std::uint8_t>& module, int pattern, int row) {
  if (row % 2 == 0) {
    if (pattern == 0 && row == 0) return;
    int channel = static_cast<int>(random() % hsc::ChannelCount);
    if (random() % 4 != 0) return;
    auto amount = static_cast<std::uint8_t>(random() % 16);
    bool upFirst = random() % 2 == 0;
    module[CellOffset(pattern, row, channel)] &= 0x7F;
    module[CellOffset(pattern, row, channel) + 1] = (upFirst ? 0x10 : 0x20) | amount;
    module[CellOffset(pattern, row + 1, channel)] &= 0x7F;
    module[CellOffset(pattern, row + 1, channel) + 1] = (upFirst ? 0x20 : 0x10) | amount;
  } else if (random() % 24 == 0) {
    int channel = static_cast<int>(random() % hsc::ChannelCount);
    bool jump = random() % 2 == 0;
    // Slides are kept: the jump or break goes on a channel without one.
    std::size_t at = CellOffset(pattern, row, channel);
    int command = module[at + 1] >> 4;
    if (command != 0x1 && command != 0x2) {
      module[at] &= 0x7F;
      module[at + 1] = jump ? static_cast<std::uint8_t>(0xD1 + random() % 4) : 0x01;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> MakeEffectModule(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> module(hsc::PatternOffset + Patterns * hsc::PatternBytes);
  for (std::size_t at = 0; at < hsc::OrderOffset; ++at) module[at] = static_cast<std::uint8_t>(random());

  std::uint8_t order[] = {0, 1, 2, 3, 1, static_cast<std::uint8_t>(seed % 2 ? 0x82 : hsc::OrderEnd)};
  for (int position = 0; position < hsc::OrderLength; ++position) {
    module[hsc::OrderOffset + position] = position < 6 ? order[position] : hsc::OrderEnd;
  }

  for (int pattern = 0; pattern < Patterns; ++pattern) {
    for (int row = 0; row < hsc::RowsPerPattern; ++row) {
      for (int channel = 0; channel < hsc::ChannelCount; ++channel) {
        std::size_t at = hsc::PatternOffset + pattern * hsc::PatternBytes +
                         static_cast<std::size_t>(row * hsc::ChannelCount + channel) * 2;
        std::uint8_t& note = module[at];
        std::uint8_t& effect = module[at + 1];
        if (pattern == 0 && row == 0) {
          note = static_cast<std::uint8_t>(1 + random() % 96);
          continue;
        }
        unsigned kind = random() % 20;
        if (kind < 7) continue;
        if (kind < 13) {
          note = RandomNote(random);
          if (random() % 3 == 0) effect = RandomEffect(random);
        } else if (kind < 14) {
          note = 0x80;
          effect = static_cast<std::uint8_t>(random() % hsc::InstrumentCount);
        } else {
          effect = RandomEffect(random);
        }
      }
    }
    for (int row = 0; row < hsc::RowsPerPattern; ++row) PlaceRowPairEffects(random, module, pattern, row);
  }
  return module;
}

std::vector<std::uint8_t> WithJumpsOneEarlier(std::vector<std::uint8_t> module) {
  for (std::size_t at = hsc::PatternOffset; at + 1 < module.size(); at += 2) {
    bool jump = (module[at] & 0x80) == 0 && (module[at + 1] & 0xF0) == 0xD0;
    if (jump) module[at + 1] = static_cast<std::uint8_t>(module[at + 1] - 1);
  }
  return module;
}

}  // namespace music_test
