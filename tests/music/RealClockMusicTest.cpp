#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "hsc/TimerPlayer.h"
#include "music/Music.h"
#include "music/Song.h"
#include "pc/StateReport.h"
#include "support/TestMachine.h"

namespace {

using testing_support::TestMachine;

// The sound device's thread renders (and so ticks) as fast as it can while the program starts,
// fades, describes and stops the music: the hand-over in both directions, for ThreadSanitizer.
TEST(RealClockMusic, TicksFromTheAudioThreadHandOverCleanly) {
  pc::MachineOptions options;
  options.clock = pc::ClockKind::Real;
  TestMachine machine(options);
  std::atomic<bool> rendering{true};
  std::thread audio([&] {
    // Without a buffer the chip only counts its samples: the ticks come as fast as they can.
    while (rendering.load()) machine->RenderAudio(nullptr, 256);
  });
  auto AwaitTicks = [&](int count) {
    std::int64_t until = machine->TimerTicks() + count;
    while (machine->TimerTicks() < until) std::this_thread::sleep_for(std::chrono::microseconds(100));
  };

  for (int round = 0; round < 20; ++round) {
    music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
    AwaitTicks(10);
    music::FadeMusic();
    pc::StateReport report;
    hsc::DescribePlayer(report);
    AwaitTicks(5);
    music::StopMusic();
    EXPECT_EQ(pc::GetIntVec(pc::TimerHookVector), &pc::BiosTimerHook);
  }
  machine->Chip().EnableLog(true);
  AwaitTicks(20);
  EXPECT_TRUE(machine->Chip().TakeLog().empty()) << "no tick reaches the player after the stop";

  rendering = false;
  audio.join();
}

}  // namespace
