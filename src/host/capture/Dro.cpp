/*
 * Turns a list of OPL register writes into a DRO file in memory. A first pass gives each accepted
 * register a code in order of first use; the delay codes come after these, so they are known only
 * when that pass ends. A second pass emits code and value pairs with the delays between them. The
 * header goes out last but one, before the map and pairs, because it needs their counts. Writes
 * must come in time order, as a negative delay emits nothing.
 */
#include <algorithm>
#include <array>

#include "LittleEndian.h"
#include "OplLog.h"
#include "hsc/OplRegisters.h"
#include "pc/Time.h"

namespace host {

namespace {

constexpr std::uint8_t HardwareOpl2 = 0;
constexpr std::uint8_t FormatInterleaved = 0;
constexpr std::uint8_t Uncompressed = 0;
constexpr std::int64_t LongestShortDelayMs = 256;  // a short delay of n + 1 ms, a long one of (n + 1) x 256
constexpr std::int64_t LongestLongDelayMs = 256 * 256;

// Adding half the divisor rounds to the nearest millisecond.
std::int64_t Milliseconds(std::int64_t chipSample) {
  return (chipSample * 1000 * 2 + pc::OplSampleRate) / (pc::OplSampleRate * 2);
}

// The OPL2 decodes these addresses; writes to others change nothing, and DRO's code map, whose
// codes from 0x80 name a second chip, holds 128 at most.
bool IsOpl2Register(std::uint8_t reg) {
  using namespace hsc::opl;
  // 02h..04h are the timers and their control, which the player leaves alone.
  if ((reg >= Test && reg <= 0x04) || reg == NoteSelect || reg == Rhythm) return true;
  std::uint8_t group = reg & OperatorGroupBits;
  std::uint8_t offset = reg & ~OperatorGroupBits;
  if (group == Character || group == Level || group == AttackDecay || group == SustainRelease || group == WaveSelect) {
    for (std::uint8_t modulator : ModulatorOffsets) {
      if (offset == modulator || offset == modulator + CarrierDistance) return true;
    }
    return false;
  }
  constexpr int LastChannel = 8;
  return (group == FrequencyLow && (reg & 0x0F) <= LastChannel) || (reg >= KeyBlock && reg <= KeyBlock + LastChannel) ||
         (reg >= Connection && reg <= Connection + LastChannel);
}

}  // namespace

std::vector<std::uint8_t> EncodeDro(std::span<const pc::OplWrite> writes, std::int64_t endSample) {
  std::vector<std::uint8_t> codeMap;
  // -1 marks a register without a code, whose writes the second pass drops.
  std::array<int, 256> codeOf;
  codeOf.fill(-1);
  for (const pc::OplWrite& write : writes) {
    if (!IsOpl2Register(write.reg) || codeOf[write.reg] >= 0) continue;
    codeOf[write.reg] = static_cast<int>(codeMap.size());
    codeMap.push_back(write.reg);
  }
  // The two delay codes follow the registers' codes.
  const auto shortDelay = static_cast<std::uint8_t>(codeMap.size());
  const auto longDelay = static_cast<std::uint8_t>(codeMap.size() + 1);

  std::vector<std::uint8_t> pairs;
  auto appendDelay = [&](std::int64_t ms) {
    while (ms >= LongestShortDelayMs) {
      // For 70000 ms the first round takes 256 blocks (byte 255), the second 17 (byte 16), and the
      // 112 ms left become a short delay with byte 111.
      std::int64_t blocks = std::min(ms, LongestLongDelayMs) / LongestShortDelayMs;
      pairs.insert(pairs.end(), {longDelay, static_cast<std::uint8_t>(blocks - 1)});
      ms -= blocks * LongestShortDelayMs;
    }
    if (ms > 0) pairs.insert(pairs.end(), {shortDelay, static_cast<std::uint8_t>(ms - 1)});
  };
  std::int64_t at = 0;
  for (const pc::OplWrite& write : writes) {
    if (codeOf[write.reg] < 0) continue;
    std::int64_t when = Milliseconds(write.sample);
    // Differences are taken between rounded absolute times, so rounding errors do not add up. A
    // dropped write leaves `at` alone, and its wait joins the next delay.
    appendDelay(when - at);
    at = when;
    pairs.insert(pairs.end(), {static_cast<std::uint8_t>(codeOf[write.reg]), write.value});
  }
  // The wait after the last write makes the delays add up to the length in the header.
  appendDelay(Milliseconds(endSample) - at);

  std::vector<std::uint8_t> out = {'D', 'B', 'R', 'A', 'W', 'O', 'P', 'L'};
  AppendLittle(out, 2, 2);  // version 2.0
  AppendLittle(out, 0, 2);
  // Counts pairs, not bytes.
  AppendLittle(out, pairs.size() / 2, 4);
  AppendLittle(out, static_cast<std::uint64_t>(Milliseconds(endSample)), 4);
  out.insert(out.end(), {HardwareOpl2, FormatInterleaved, Uncompressed, shortDelay, longDelay,
                         static_cast<std::uint8_t>(codeMap.size())});
  out.insert(out.end(), codeMap.begin(), codeMap.end());
  out.insert(out.end(), pairs.begin(), pairs.end());
  return out;
}

}  // namespace host
