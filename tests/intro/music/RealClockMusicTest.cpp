#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "music/Music.h"
#include "music/Song.h"
#include "support/TestMachine.h"

namespace {

using testing_support::TestMachine;

struct Played {
  std::vector<std::int16_t> sound;
  std::int64_t ticks = 0;
};

// The song started, faded and stopped between waits; on the real clock the host also spends
// time of its own before each wait, which the machine's timeline does not see.
Played PlayOn(pc::ClockKind clock) {
  pc::MachineOptions options;
  options.clock = clock;
  TestMachine machine(options);
  Played played;
  machine->SetAudioSink([&played](std::span<const std::int16_t> stereo) {
    played.sound.insert(played.sound.end(), stereo.begin(), stereo.end());
  });
  auto wait = [&machine, clock](int ms) {
    if (clock == pc::ClockKind::Real) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    machine->WaitFor(ms * 1'000'000LL);
  };
  wait(30);
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  for (int step = 0; step < 5; ++step) wait(90);
  music::FadeMusic();
  wait(150);
  music::StopMusic();
  wait(40);
  machine->SyncAudio();
  played.ticks = machine->TimerTicks();
  return played;
}

TEST(RealClockMusic, IsTheEmulatedClocksToTheSample) {
  Played emulated = PlayOn(pc::ClockKind::Emulated);
  Played real = PlayOn(pc::ClockKind::Real);
  EXPECT_EQ(real.ticks, emulated.ticks);
  EXPECT_EQ(emulated.ticks, 12);  // 0.67 s at 18.2 Hz
  ASSERT_EQ(real.sound.size(), emulated.sound.size());
  EXPECT_TRUE(real.sound == emulated.sound);
  EXPECT_GT(*std::max_element(emulated.sound.begin(), emulated.sound.end()), 1000);  // the song did play
}

}  // namespace
