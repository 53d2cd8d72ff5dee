/*
 * Encodes a list of OPL2 register writes as a DRO file in memory. A first pass gives each register
 * used a one-byte code in order of appearance; a second turns the writes into pairs of code and
 * value, with delay pairs between them. The delays take the two codes after the registers', so the
 * map must be complete before the first pair is made.
 */
#include <algorithm>
#include <array>

#include "LittleEndian.h"
#include "OplLog.h"
#include "hsc/ChipBus.h"
#include "pc/Time.h"

namespace host {

namespace {

constexpr std::uint8_t HardwareOpl2 = 0;
constexpr std::uint8_t FormatInterleaved = 0;
constexpr std::uint8_t Uncompressed = 0;
constexpr std::int64_t LongestShortDelayMs = 256;  // a short delay of n + 1 ms, a long one of (n + 1) x 256
constexpr std::int64_t LongestLongDelayMs = 256 * 256;

// Rounds to the nearest millisecond, adding half a unit before the division: 2.5 ms gives 3.
std::int64_t Milliseconds(std::int64_t chipSample) {
  return (chipSample * 1000 * 2 + pc::OplSampleRate) / (pc::OplSampleRate * 2);
}

// The OPL2 decodes these addresses; writes to others change nothing, and DRO's code map, whose
// codes from 0x80 name a second chip, holds 128 at most.
bool IsOpl2Register(std::uint8_t reg) {
  if ((reg >= 0x01 && reg <= 0x04) || reg == 0x08 || reg == 0xBD) return true;
  std::uint8_t group = reg & 0xE0;
  std::uint8_t offset = reg & 0x1F;
  if (group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0) {
    for (std::uint8_t modulator : hsc::ModulatorOffsets) {
      if (offset == modulator || offset == modulator + hsc::CarrierDistance) return true;
    }
    return false;
  }
  // The 0xA0 group runs up to 0xBF, so the mask admits both 0xA0 to 0xA8 and 0xB0 to 0xB8.
  return (group == 0xA0 && (reg & 0x0F) <= 8) || (reg >= 0xC0 && reg <= 0xC8);
}

}  // namespace

std::vector<std::uint8_t> EncodeDro(std::span<const pc::OplWrite> writes, std::int64_t endSample) {
  std::vector<std::uint8_t> codeMap;
  std::array<int, 256> codeOf;
  // A register still at -1 after the first pass is one the second pass leaves out.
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
      // Whole blocks of 256 ms go first, at most 256 to a pair. For 70000 ms: 256 blocks (byte
      // 255), then 17 (byte 16), and the remaining 112 ms as a short delay (byte 111). A delay of
      // zero adds nothing.
      std::int64_t blocks = std::min(ms, LongestLongDelayMs) / LongestShortDelayMs;
      pairs.insert(pairs.end(), {longDelay, static_cast<std::uint8_t>(blocks - 1)});
      ms -= blocks * LongestShortDelayMs;
    }
    if (ms > 0) pairs.insert(pairs.end(), {shortDelay, static_cast<std::uint8_t>(ms - 1)});
  };
  std::int64_t at = 0;
  for (const pc::OplWrite& write : writes) {
    if (codeOf[write.reg] < 0) continue;
    // Each time is rounded from the log's start, not gap by gap, so rounding errors do not add up.
    std::int64_t when = Milliseconds(write.sample);
    appendDelay(when - at);
    at = when;
    pairs.insert(pairs.end(), {static_cast<std::uint8_t>(codeOf[write.reg]), write.value});
  }
  appendDelay(Milliseconds(endSample) - at);

  std::vector<std::uint8_t> out = {'D', 'B', 'R', 'A', 'W', 'O', 'P', 'L'};
  AppendLittle(out, 2, 2);  // version 2.0
  AppendLittle(out, 0, 2);
  // The length is counted in pairs, not bytes.
  AppendLittle(out, pairs.size() / 2, 4);
  AppendLittle(out, static_cast<std::uint64_t>(Milliseconds(endSample)), 4);
  out.insert(out.end(), {HardwareOpl2, FormatInterleaved, Uncompressed, shortDelay, longDelay,
                         static_cast<std::uint8_t>(codeMap.size())});
  out.insert(out.end(), codeMap.begin(), codeMap.end());
  out.insert(out.end(), pairs.begin(), pairs.end());
  return out;
}

}  // namespace host
