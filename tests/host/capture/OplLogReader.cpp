/*
 * Replays a log file through libadplug's VGM or DRO player into a chip that only records, stamping
 * each write from a clock that the replay loop advances between updates and the chip reads by
 * reference.
 */
#include "OplLogReader.h"

#include <adplug/dro2.h>
#include <adplug/fprovide.h>
#include <adplug/opl.h>
#include <adplug/vgm.h>

#include <cmath>
#include <memory>

namespace music_test {

namespace {

class LoggingOpl final : public Copl {
 public:
  explicit LoggingOpl(const double& clock) : now(clock) {}
  // Only the stamp is rounded; the clock keeps its fraction, so rounding does not build up over a
  // long log.
  void write(int reg, int value) override { writes.push_back({std::llround(now), reg, value}); }
  void init() override {}
  std::vector<TimedWrite> writes;

 private:
  const double& now;
};

}  // namespace

ReplayedLog ReplayWithAdplug(const std::filesystem::path& file) {
  bool vgm = file.extension() == ".vgm";
  double unitsPerSecond = vgm ? 44'100.0 : 1'000.0;
  double now = 0;
  LoggingOpl opl(now);
  std::unique_ptr<CPlayer> player;
  if (vgm) {
    player = std::make_unique<CvgmPlayer>(&opl);
  } else {
    player = std::make_unique<Cdro2Player>(&opl);
  }
  ReplayedLog replayed;
  CProvider_Filesystem files;
  replayed.loaded = player->load(file.string(), files);
  if (!replayed.loaded) return replayed;
  replayed.type = player->gettype();
  replayed.title = player->gettitle();
  // Each update runs the writes up to the next wait; the refresh rate then says how long it is.
  bool more = true;
  while (more) {
    more = player->update();
    // At a refresh of 70 Hz a VGM file's clock moves on by 44,100 / 70 = 630 samples; the last
    // update returns false and adds no time.
    if (more) now += unitsPerSecond / player->getrefresh();
  }
  replayed.writes = std::move(opl.writes);
  replayed.length = std::llround(now);
  return replayed;
}

}  // namespace music_test
