/*
 * Reads a module, turns the requested length into a chip sample, and runs the player up to that
 * sample. EndSample's result is what PlayUntil takes as its end, so both count in chip samples
 * from the start of the song. Problems with the file or its length come out as BadArgument with
 * the path in the message.
 */
#include "SongRun.h"

#include <algorithm>
#include <stdexcept>

#include "hsc/Module.h"
#include "hsc/SongLength.h"
#include "hsc/TimerPlayer.h"
#include "host/run/InputFile.h"

namespace hsc_tool {

namespace {
// Instruments, order list, every pattern the format allows and one byte that some modules end with.
constexpr std::size_t LargestModule = hsc::PatternOffset + hsc::MaxPatterns * hsc::PatternBytes + 1;
}  // namespace

std::vector<std::uint8_t> ReadModule(const std::string& path) {
  std::string bytes;
  try {
    bytes = host::ReadInputFile(path, LargestModule, host::InputKind::PlainFile);
  } catch (const std::runtime_error& problem) {
    throw BadArgument("cannot read " + Quoted(path) + ": " + problem.what());
  }
  // Size is the only test of the format made here; the contents are not looked at.
  if (bytes.size() < hsc::PatternOffset) {
    throw BadArgument(Quoted(path) + " is not an HSC module: " + std::to_string(bytes.size()) + " bytes, not " +
                      std::to_string(hsc::PatternOffset) + " to " + std::to_string(LargestModule));
  }
  return {bytes.begin(), bytes.end()};
}

std::int64_t EndSample(std::span<const std::uint8_t> module, const Length& length, const std::string& file) {
  if (length.seconds) {
    // At least sample 1, so that a length of zero, or one too short for a whole sample, still
    // leaves something to render.
    return std::max<std::int64_t>(
        1, pc::SamplesBefore(static_cast<pc::Nanoseconds>(*length.seconds * pc::NanosecondsPerSecond)));
  }
  // The search limit in whole timer ticks: seconds times the timer's input rate, over its divisor,
  // with the fraction dropped.
  auto mostTicks = static_cast<std::int64_t>(MostSeconds * pc::TimerInputHz / pc::TimerDivisor);
  std::optional<std::int64_t> tick = hsc::TickAfterPasses(module, length.loops, mostTicks);
  if (!tick) {
    std::string times = length.loops == 1 ? "once" : std::to_string(length.loops) + " times";
    throw BadArgument(Quoted(file) + " does not come back to its start " + times + " within " +
                      std::to_string(static_cast<int>(MostSeconds)) + " s: give --seconds");
  }
  return pc::TickSample(*tick);
}

void PlayUntil(pc::Machine& machine, std::span<const std::uint8_t> module, std::int64_t endSample) {
  hsc::Start(module, {.polled = false, .chain = false});
  // Just before the end sample's time: every tick before it has run, none at it.
  machine.WaitUntil(pc::SampleTime(endSample) - 1);
  // Synced before the player stops, so that whatever stopping does to the chip comes after the
  // last sample wanted.
  machine.SyncAudio();
  hsc::Stop();
}

}  // namespace hsc_tool
