// The real clock's pacing changed from outside, as the window's pause and fast-forward keys
// change it: the timeline is the same, only the wall clock it is paced to is not.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pc/CursorShape.h"
#include "pc/Services.h"
#include "support/TestMachine.h"
#include "toolkit/VgaHelpers.h"

using testing_support::TestMachine;

namespace {

using Clock = std::chrono::steady_clock;

// A timer routine of the program's own: the machine then paces every refresh, never sleeping
// through several at once.
const pc::InterruptRoutine OwnTimerRoutine{"own", [](pc::Machine&) {}};

pc::MachineOptions RealClock() {
  pc::MachineOptions options;
  options.clock = pc::ClockKind::Real;
  return options;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// While paused no refresh comes, and after it pacing goes on from where the timeline stood:
// the run takes the pause longer, and the wall clock on the timeline has not moved on by it.
TEST(Pacing, APauseHoldsTheRefreshesAndTakesNoTimeOnTheTimeline) {
  TestMachine machine(RealClock());
  pc::SetIntVec(pc::TimerHookVector, &OwnTimerRoutine);
  std::vector<Clock::time_point> latched;
  machine->SetFrameSink([&latched](const pc::Frame&, bool) { latched.push_back(Clock::now()); });
  Clock::time_point start = Clock::now();
  std::thread host([&machine] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    machine->SetPacing(pc::Pacing::Paused);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    machine->SetPacing(pc::Pacing::WallClock);
  });
  machine->WaitFor(400'000'000);
  host.join();
  double wallMs = MsSince(start);
  EXPECT_GE(wallMs, 950);
  EXPECT_LT(wallMs, 1'300);
  double longestGapMs = 0;
  for (std::size_t i = 1; i < latched.size(); ++i) {
    longestGapMs =
        std::max(longestGapMs, std::chrono::duration<double, std::milli>(latched[i] - latched[i - 1]).count());
  }
  EXPECT_GE(longestGapMs, 550) << "no refresh during the pause";
  EXPECT_EQ(latched.size(), 28u) << "every refresh of 400 ms, paced";
  EXPECT_LT(machine->WallNow() - machine->Now(), 50'000'000) << "the pause is not a lateness to catch up on";
}

// Fast-forward runs the refreshes without waiting; back on the wall clock, pacing goes on from
// where the timeline got, neither rushing nor waiting for the wall clock to catch up.
TEST(Pacing, FastForwardRunsAheadThenPacingGoesOnFromThere) {
  TestMachine machine(RealClock());
  pc::SetIntVec(pc::TimerHookVector, &OwnTimerRoutine);
  machine->SetPacing(pc::Pacing::FastForward);
  Clock::time_point start = Clock::now();
  machine->WaitFor(3'000'000'000);
  EXPECT_LT(MsSince(start), 1'000) << "three seconds of the timeline ran faster than the wall clock";
  machine->SetPacing(pc::Pacing::WallClock);
  start = Clock::now();
  machine->WaitFor(300'000'000);
  double pacedMs = MsSince(start);
  EXPECT_GE(pacedMs, 270);
  EXPECT_LT(pacedMs, 450);
  EXPECT_EQ(machine->Refreshes(), 232u);  // the same timeline: the refresh at 0 and the 231 to 3.3 s
}

// A pause that comes while the machine sleeps through a long quiet wait holds that wait too.
TEST(Pacing, APauseHoldsAQuietWait) {
  TestMachine machine(RealClock());
  toolkit::SetCursorShape(pc::cursor::OffBit, 0);  // nothing blinks: the whole wait is quiet
  Clock::time_point start = Clock::now();
  std::thread host([&machine] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    machine->SetPacing(pc::Pacing::Paused);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    machine->SetPacing(pc::Pacing::WallClock);
  });
  machine->WaitFor(600'000'000);
  host.join();
  EXPECT_GE(MsSince(start), 1'050);
  EXPECT_LT(MsSince(start), 1'400);
}

}  // namespace
