/*
 * Runs the music calls on a simulated machine and checks what reaches the sound chip's write log,
 * the captured audio, the timer hook vector and the state report. Time passes when a test waits on
 * the machine, and the player advances on the timer ticks in that span, or in hsc::Poll when
 * started as polled. Taking the log empties it, so tests take it at chosen moments to separate the
 * writes of a start from those that follow. Captured audio is complete up to the present after
 * SyncAudio.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <set>
#include <vector>

#include "hsc/TimerPlayer.h"
#include "music/Music.h"
#include "music/Song.h"
#include "pc/StateReport.h"
#include "pc/Time.h"
#include "support/TestMachine.h"

namespace {

using testing_support::TestMachine;

// The routine's lambda captures nothing, so it counts in a variable outside the fixture. That
// outlives each test, and SetUp has to zero it.
std::atomic<int> EarlierRoutineTicks{0};
const pc::InterruptRoutine EarlierRoutine{"earlier", [](pc::Machine&) { ++EarlierRoutineTicks; }};

constexpr pc::Nanoseconds Second = pc::NanosecondsPerSecond;

class MusicInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { EarlierRoutineTicks = 0; }
  // Runs while the machine member still exists, and also after a failed ASSERT left a song
  // playing. For a test that already stopped the music, a second stop does nothing.
  void TearDown() override { music::StopMusic(); }

  // The sink keeps appending to the same vector, so an index into it is a time since capture began
  // or since the vector was last emptied.
  void CaptureSound() {
    machine->SetAudioSink(
        [this](std::span<const std::int16_t> stereo) { sound.insert(sound.end(), stereo.begin(), stereo.end()); });
  }
  // Root mean square of the left channel over [from, to) seconds of a capture.
  static double Loudness(const std::vector<std::int16_t>& sound, double from, double to) {
    // Samples alternate left and right, so doubling the frame number lands on a left sample and
    // steps of 2 stay there. The window must begin inside the capture, because the mean divides by
    // the number of frames found; an end past the capture is cut back.
    auto first = static_cast<std::size_t>(from * pc::OplSampleRate) * 2;
    auto last = std::min(sound.size(), static_cast<std::size_t>(to * pc::OplSampleRate) * 2);
    double sum = 0;
    for (std::size_t at = first; at < last; at += 2) sum += static_cast<double>(sound[at]) * sound[at];
    return std::sqrt(sum / static_cast<double>((last - first) / 2));
  }

  TestMachine machine;
  std::vector<std::int16_t> sound;
};

TEST_F(MusicInterfaceTest, StopWithoutStartDoesNothing) {
  machine->Chip().EnableLog(true);
  music::StopMusic();
  music::FadeMusic();
  music::StopMusic();
  EXPECT_TRUE(machine->Chip().TakeLog().empty());
  EXPECT_EQ(pc::GetIntVec(pc::TimerHookVector), &pc::BiosTimerHook);
  EXPECT_FALSE(hsc::IsPlaying());
}

TEST_F(MusicInterfaceTest, StartReturnsAtOnceAndTheTickPlaysOn) {
  machine->Chip().EnableLog(true);
  pc::Nanoseconds before = machine->Now();
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  EXPECT_EQ(machine->Now(), before);
  // Taking the log here also removes the start's own writes, which do not fall on a tick and would
  // fail the check below.
  std::size_t startWrites = machine->Chip().TakeLog().size();
  EXPECT_GT(startWrites, 0u);
  EXPECT_TRUE(hsc::IsPlaying());

  machine->WaitFor(2 * Second);
  std::vector<pc::OplWrite> played = machine->Chip().TakeLog();
  ASSERT_FALSE(played.empty());
  std::set<std::int64_t> tickSamples;
  // Two seconds at about 18.2 ticks a second hold some 36 ticks, so 40 covers them all.
  for (int tick = 1; tick <= 40; ++tick) tickSamples.insert(pc::TickSample(tick));
  for (const pc::OplWrite& write : played) {
    EXPECT_TRUE(tickSamples.contains(write.sample)) << "a write at sample " << write.sample << " outside a timer tick";
  }
}

// The routine that held vector 1Ch before the start: no ticks while the music plays with
// chaining off, every tick with it on; back in the vector after the stop.
TEST_F(MusicInterfaceTest, EarlierTickRoutineGetsTicksOnlyWhenChained) {
  struct Case {
    std::uint8_t noChain;
    bool chained;
  };
  // The value 2 tells "exactly 1 turns chaining off" apart from "any non-zero value does".
  for (Case c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
    // Widened to int because a std::uint8_t would print as a character.
    SCOPED_TRACE(int{c.noChain});
    // Has to precede the start, since the routine found in the vector then is the one chained to
    // and put back.
    pc::SetIntVec(pc::TimerHookVector, &EarlierRoutine);
    EarlierRoutineTicks = 0;
    std::int64_t ticksBefore = machine->TimerTicks();
    music::StartMusic(music::SongBlob, {.polled = 0, .noChain = c.noChain});
    machine->WaitFor(2 * Second);
    // Measured, not fixed: a two-second window holds 36 or 37 ticks depending on where it begins.
    auto ticks = static_cast<int>(machine->TimerTicks() - ticksBefore);
    EXPECT_EQ(EarlierRoutineTicks, c.chained ? ticks : 0);
    music::StopMusic();
    EXPECT_EQ(pc::GetIntVec(pc::TimerHookVector), &EarlierRoutine);
    EarlierRoutineTicks = 0;
    machine->WaitFor(Second);
    // One second holds 18 or 19 ticks by its place on the clock, so changing the waits or the
    // cases can shift this number.
    EXPECT_EQ(EarlierRoutineTicks, 18) << "the earlier routine ticks on after the stop";
  }
}

TEST_F(MusicInterfaceTest, AfterStopNoVoiceSounds) {
  CaptureSound();
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  machine->WaitFor(30 * Second);
  // Proves the song was sounding just before the stop; otherwise the silence below would show
  // nothing.
  ASSERT_GT(Loudness(sound, 25, 30), 500.0);
  music::StopMusic();
  EXPECT_EQ(pc::GetIntVec(pc::TimerHookVector), &pc::BiosTimerHook);
  std::size_t stoppedAt = sound.size();
  machine->WaitFor(Second);
  machine->SyncAudio();
  ASSERT_GT(sound.size(), stoppedAt);
  EXPECT_TRUE(std::all_of(sound.begin() + static_cast<std::ptrdiff_t>(stoppedAt), sound.end(),
                          [](std::int16_t s) { return s == 0; }));
}

// The same run twice, one with a fade from second 30: the faded one falls evenly in decibels
// and is gone (beyond 40 dB down) about 3.5 s later, while the song goes on underneath.
TEST_F(MusicInterfaceTest, FadeDiesAwayInAboutThreeAndAHalfSeconds) {
  CaptureSound();
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  machine->WaitFor(40 * Second);
  machine->SyncAudio();
  // Moves the first capture out and leaves the vector empty for the sink to go on filling.
  std::vector<std::int16_t> unfaded = std::exchange(sound, {});
  music::StopMusic();

  machine->WaitFor(Second);
  machine->SyncAudio();
  // Sound from the stop and the pause is flushed and dropped, so index 0 is the song's start in
  // both captures and equal seconds can be compared.
  sound.clear();
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  machine->WaitFor(30 * Second);
  music::FadeMusic();
  machine->WaitFor(10 * Second);
  machine->SyncAudio();
  const std::vector<std::int16_t>& faded = sound;
  // Dividing by the same seconds of the unfaded run cancels the song's own changes in loudness. A
  // ratio of 0.01 is 40 dB down, so an even fall is near 20 dB, or 0.1, half-way, between the
  // bounds 0.03 and 0.35.
  auto Ratio = [&](double from, double to) { return Loudness(faded, from, to) / Loudness(unfaded, from, to); };
  EXPECT_GT(Ratio(30.0, 30.25), 0.5) << "the fade starts from full volume";
  EXPECT_LT(Ratio(31.6, 31.9), 0.35) << "half-way";
  EXPECT_GT(Ratio(31.6, 31.9), 0.03) << "half-way";
  EXPECT_LT(Ratio(33.6, 36.0), 0.01) << "silent from 3.5 s on";
  EXPECT_STREQ(pc::GetIntVec(pc::TimerHookVector)->name, "hsc player") << "still playing, inaudibly";
}

TEST_F(MusicInterfaceTest, PolledTicksOnlyMarkStepsThatPollRuns) {
  auto RunTicks = [this](int ticks) {
    // Waits for a tick's own sample, not for a length of time, so both runs get exactly the same
    // number of ticks wherever they start between two.
    machine->WaitUntil(pc::SampleTime(pc::TickSample(machine->TimerTicks() + ticks)));
  };
  // Sample times are left out because polled writes come at the poll, later than the ticks that
  // asked for them. Lists of different lengths do not match.
  auto SameWrites = [](const std::vector<pc::OplWrite>& a, const std::vector<pc::OplWrite>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const pc::OplWrite& x, const pc::OplWrite& y) {
      return x.reg == y.reg && x.value == y.value && x.reset == y.reset;
    });
  };
  machine->Chip().EnableLog(true);
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  RunTicks(60);
  std::vector<pc::OplWrite> ticked = machine->Chip().TakeLog();
  music::StopMusic();
  // Discards the stop's writes so that the next log begins with the second start, as the first one
  // did.
  machine->Chip().TakeLog();

  music::StartMusic(music::SongBlob, {.polled = 1, .noChain = 1});
  RunTicks(60);
  std::vector<pc::OplWrite> beforePoll = machine->Chip().TakeLog();
  ASSERT_FALSE(beforePoll.empty());
  EXPECT_TRUE(std::all_of(beforePoll.begin(), beforePoll.end(), [&](const pc::OplWrite& w) {
    return w.sample == beforePoll.front().sample;
  })) << "nothing but the start's writes before the poll";
  // A single poll catches up on all 60 marked steps.
  hsc::Poll();
  std::vector<pc::OplWrite> all = beforePoll;
  for (const pc::OplWrite& write : machine->Chip().TakeLog()) all.push_back(write);
  EXPECT_GT(all.size(), beforePoll.size());
  EXPECT_TRUE(SameWrites(all, ticked)) << "the polled steps write what the ticks would have written";
}

TEST_F(MusicInterfaceTest, StateDumpShowsPlayerAndSong) {
  // Gives the song fields known values; starting from SongBlob leaves them so, hence the empty
  // name and zero size expected below.
  music::ClearMusicGlobals();
  music::StartMusic(music::SongBlob, {.polled = 0, .noChain = 1});
  machine->WaitFor(pc::NanosecondsPerSecond);
  // Called after 18 ticks, which leaves 9 of the 27 for the fade.
  music::FadeMusic();
  machine->WaitFor(pc::NanosecondsPerSecond / 2);
  pc::StateReport report;
  hsc::DescribePlayer(report);
  music::DescribeSong(report);
  const nlohmann::json state = nlohmann::json::parse(report.Finish());
  // The report is filled before this stop, while the player still counts as playing.
  music::StopMusic();
  // 1.5 s is 27 ticks: 9 rows at speed 3 and a fade 9 steps in.
  struct Field {
    const char* section;
    const char* name;
    // A JSON value lets one table hold text, numbers and booleans.
    nlohmann::json value;
  };
  const Field fields[] = {{"hscPlayer", "state", "playing"}, {"hscPlayer", "fadeStep", 9}, {"hscPlayer", "position", 0},
                          {"hscPlayer", "row", 9},           {"hscPlayer", "speed", 3},    {"song", "size", 0},
                          {"song", "fileName", ""},          {"song", "loaded", false},    {"song", "data", false}};
  for (const Field& field : fields) {
    EXPECT_EQ(state.at(field.section).at(field.name), field.value) << field.section << "." << field.name << " in\n"
                                                                   << state.dump(2);
  }
}

}  // namespace
