#include "TimerPlayer.h"

#include <utility>

#include "Player.h"
// The player is an interrupt routine, handed the machine it runs on; besides the chip's ports
// it needs what no DOS service offers: bringing the chip's sound up to date and resetting it.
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
  std::int64_t pendingSteps = 0;
  bool playing = false;
};

PlayerObject Object;

void TimerTick(pc::Machine& machine) {
  if (Object.polled) {
    ++Object.pendingSteps;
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
  Object.pendingSteps = 0;
  Object.playing = true;
  Object.savedVector = pc::GetIntVec(pc::TimerHookVector);
  pc::SetIntVec(pc::TimerHookVector, &TickRoutine);
}

void Poll() {
  if (!Object.playing || !Object.polled) return;
  PortBus chip(pc::CurrentMachine());
  for (std::int64_t steps = std::exchange(Object.pendingSteps, 0); steps > 0; --steps) {
    Object.player.Tick(chip);
  }
}

void Stop() {
  if (!Object.playing) return;
  pc::Machine& machine = pc::CurrentMachine();
  pc::SetIntVec(pc::TimerHookVector, Object.savedVector);
  PortBus chip(machine);
  chip.Reset();
  Object.playing = false;
}

void FadeOut() { Object.player.RequestFade(); }

bool IsPlaying() { return Object.playing; }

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
