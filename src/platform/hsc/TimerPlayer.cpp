#include "TimerPlayer.h"

#include <atomic>

#include "Player.h"
// The player is an interrupt routine, handed the machine it runs on; besides the chip's ports
// it needs what no DOS service offers: waiting out a running tick and resetting the chip.
#include "pc/CurrentMachine.h"
#include "pc/InterruptVectors.h"
#include "pc/Machine.h"
#include "pc/Ports.h"
#include "pc/Services.h"

namespace hsc {

namespace {

// The chip as the player reaches it on the machine.
class PortBus final : public ChipBus {
 public:
  explicit PortBus(pc::Machine& target) : machine(target) {}
  void Write(std::uint8_t reg, std::uint8_t value) override {
    machine.OutPort(pc::port::OplIndex, reg);
    machine.OutPort(pc::port::OplData, value);
  }
  void Reset() override {
    machine.SyncAudio();
    machine.Chip().Reset();
  }

 private:
  pc::Machine& machine;
};

// Written by the program only while the routine is not installed (before SetIntVec in Start,
// after it in Stop); the tick, which runs inside the machine's waits, reads it in between.
struct PlayerObject {
  Player player;
  const pc::InterruptRoutine* savedVector = nullptr;
  bool polled = false;
  bool chain = false;
  std::atomic<std::int64_t> pendingSteps{0};
  std::atomic<bool> playing{false};
};

PlayerObject Object;

void TimerTick(pc::Machine& machine) {
  if (Object.polled) {
    Object.pendingSteps.fetch_add(1, std::memory_order_relaxed);
  } else {
    PortBus chip(machine);
    Object.player.Tick(chip);
  }
  if (Object.chain && Object.savedVector != nullptr) Object.savedVector->entry(machine);
}

const pc::InterruptRoutine TickRoutine{"hsc player", TimerTick};

}  // namespace

void Start(std::span<const std::uint8_t> module, StartOptions options) {
  Stop();
  PortBus chip(pc::CurrentMachine());
  Object.player.Start(module, chip);
  Object.polled = options.polled;
  Object.chain = options.chain;
  Object.pendingSteps.store(0, std::memory_order_relaxed);
  Object.playing.store(true, std::memory_order_relaxed);
  Object.savedVector = pc::GetIntVec(pc::TimerHookVector);
  pc::SetIntVec(pc::TimerHookVector, &TickRoutine);
}

void Poll() {
  if (!Object.playing.load(std::memory_order_relaxed) || !Object.polled) return;
  PortBus chip(pc::CurrentMachine());
  for (std::int64_t steps = Object.pendingSteps.exchange(0, std::memory_order_relaxed); steps > 0; --steps) {
    Object.player.Tick(chip);
  }
}

void Stop() {
  if (!Object.playing.load(std::memory_order_relaxed)) return;
  pc::Machine& machine = pc::CurrentMachine();
  pc::SetIntVec(pc::TimerHookVector, Object.savedVector);
  PortBus chip(machine);
  chip.Reset();
  Object.playing.store(false, std::memory_order_relaxed);
}

void FadeOut() { Object.player.RequestFade(); }

bool IsPlaying() { return Object.playing.load(std::memory_order_relaxed); }

PlayerView CurrentView() { return Object.player.View(); }

SongProgress CurrentProgress() { return Object.player.Progress(); }

void DescribePlayer(pc::StateReport& report) {
  PlayerView view = Object.player.View();
  report.BeginObject("hscPlayer");
  report.Field("state", IsPlaying() ? "playing" : "idle");
  report.Field("fadeStep", view.fadeStep);
  report.Field("position", view.position);
  report.Field("row", view.row);
  report.Field("speed", view.speed);
  report.EndObject();
}

}  // namespace hsc
