/*
 * Records the register writes of two HSC players, ours and libadplug's, in one form so that they
 * can be compared tick by tick. Each player writes to a recording chip, and Take empties that
 * chip's list after the start and after every tick, so a trace holds ticks + 1 entries.
 * FirstDifference then finds where two such traces part.
 */
#include "PlayerTraces.h"

#include <adplug/fprovide.h>
#include <adplug/hsc.h>
#include <adplug/opl.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "hsc/Player.h"
#include "support/TestMachine.h"

namespace music_test {

namespace {

class RecordingBus final : public hsc::ChipBus {
 public:
  void Write(std::uint8_t reg, std::uint8_t value) override { writes.push_back({reg, value}); }
  void Reset() override { writes.push_back({ResetMark, 0}); }
  TickWrites Take() { return std::exchange(writes, {}); }

 private:
  TickWrites writes;
};

class RecordingOpl final : public Copl {
 public:
  void write(int reg, int value) override { writes.push_back({reg, value}); }
  void init() override { writes.push_back({ResetMark, 0}); }
  TickWrites Take() { return std::exchange(writes, {}); }

 private:
  TickWrites writes;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const ChipWrite& write) {
  if (write.reg == ResetMark) return out << "init";
  return out << std::hex << write.reg << " <- " << write.value << std::dec;
}

Trace TraceOurPlayer(std::span<const std::uint8_t> module, int ticks) {
  RecordingBus bus;
  hsc::Player player;
  Trace trace;
  player.Start(module, bus);
  trace.push_back(bus.Take());
  for (int tick = 0; tick < ticks; ++tick) {
    player.Tick(bus);
    trace.push_back(bus.Take());
  }
  return trace;
}

Trace TraceReferencePlayer(std::span<const std::uint8_t> module, int ticks) {
  testing_support::TempFolder folder;
  // libadplug recognises the format by its file name extension.
  std::filesystem::path file = folder.Path() / "module.hsc";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before load opens it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  RecordingOpl opl;
  ChscPlayer player(&opl);
  if (!player.load(file.string(), CProvider_Filesystem())) throw std::runtime_error("libadplug refused the module");
  // Drops anything written during construction and loading, so entry 0 holds only what rewind
  // writes, the counterpart of Start in our trace.
  opl.Take();
  player.rewind(0);
  Trace trace;
  trace.push_back(opl.Take());
  for (int tick = 0; tick < ticks; ++tick) {
    player.update();
    trace.push_back(opl.Take());
  }
  return trace;
}

int FirstDifference(const Trace& ours, const Trace& reference) {
  std::size_t length = std::min(ours.size(), reference.size());
  for (std::size_t tick = 0; tick < length; ++tick) {
    if (ours[tick] != reference[tick]) return static_cast<int>(tick);
  }
  // If one trace is a prefix of the other, they part at the shorter length: 5 and 7 entries give
  // tick 5.
  return ours.size() == reference.size() ? -1 : static_cast<int>(length);
}

}  // namespace music_test
