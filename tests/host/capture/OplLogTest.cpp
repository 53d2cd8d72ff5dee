/*
 * Compares what the chip saw while the song played with what libadplug reads back from a file
 * captured during a second playing. The two playings use separate machines, so the comparison
 * relies on the song giving the same writes at the same samples both times. Smaller tests cover
 * how a reset turns into plain writes, how the extension picks the format, and that a failed or
 * unfinished capture leaves no file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "OplLogReader.h"
#include "assets/EmbeddedAssets.h"
#include "host/capture/OplCapture.h"
#include "host/capture/OplLog.h"
#include "hsc/TimerPlayer.h"
#include "support/TestMachine.h"

namespace {

using testing_support::TestMachine;

// The song played, faded, stopped and started again: plain writes, and resets inside the log.
void PlayTheSong(pc::Machine& machine) {
  hsc::Start(assets::SongFile, {.polled = false, .chain = false});
  machine.WaitFor(8 * pc::NanosecondsPerSecond);
  hsc::FadeOut();
  machine.WaitFor(4 * pc::NanosecondsPerSecond);
  hsc::Stop();
  machine.WaitFor(pc::NanosecondsPerSecond / 2);
  hsc::Start(assets::SongFile, {.polled = false, .chain = false});
  machine.WaitFor(2 * pc::NanosecondsPerSecond);
  hsc::Stop();
  machine.SyncAudio();
}

struct Played {
  std::vector<pc::OplWrite> writes;
  std::int64_t endSample;
};

// What the chip saw, as the log's writes.
Played PlayTheSongLogged() {
  TestMachine machine;
  machine->Chip().EnableLog(true);
  PlayTheSong(*machine);
  // `WritesOf` leaves out writes at the end sample itself, so with n samples rendered an end of n
  // + 1 still keeps a write stamped n.
  std::int64_t end = machine->Chip().SamplesRendered() + 1;
  return {host::WritesOf(machine->Chip().TakeLog(), end), end};
}

void PlayTheSongInto(const std::filesystem::path& capture) {
  TestMachine machine;
  host::OplCapture opl({capture}, machine->Chip());
  PlayTheSong(*machine);
  EXPECT_EQ(opl.Finish(), std::vector<std::string>{});
}

// libadplug's own players read both logs back: the same writes, in the same order, each within
// one unit of the format's time step of when the chip saw it.
TEST(OplLog, AdplugReplaysTheSameWritesAtTheSameTimes) {
  Played expected = PlayTheSongLogged();
  // Two empty logs would match each other, so the song must first prove to have written plenty.
  ASSERT_GT(expected.writes.size(), 1000u);
  for (const char* name : {"song.vgm", "song.dro"}) {
    SCOPED_TRACE(name);
    testing_support::TempFolder folder;
    std::filesystem::path file = folder.Path() / name;
    PlayTheSongInto(file);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file is left";
    music_test::ReplayedLog replayed = music_test::ReplayWithAdplug(file);
    ASSERT_TRUE(replayed.loaded);
    bool vgm = file.extension() == ".vgm";
    // Turns chip samples into the format's units: a write one second in, at sample
    // `OplSampleRate`, should read back at 44,100 from the .vgm and at 1,000 from the .dro.
    double unitsPerSample = (vgm ? 44'100.0 : 1'000.0) / pc::OplSampleRate;
    if (vgm) {
      EXPECT_EQ(replayed.type, "Video Game Music 1.51 (OPL2)");
      EXPECT_EQ(replayed.title, "NiGHT FeRRY");
    } else {
      EXPECT_EQ(replayed.type, "DOSBox Raw OPL v2.0");
    }
    ASSERT_EQ(replayed.writes.size(), expected.writes.size());
    for (std::size_t i = 0; i < expected.writes.size(); ++i) {
      const pc::OplWrite& want = expected.writes[i];
      const music_test::TimedWrite& got = replayed.writes[i];
      ASSERT_EQ(got.reg, want.reg) << "write " << i;
      ASSERT_EQ(got.value, want.value) << "write " << i;
      // The bound is one unit for the last write as for the first, so rounding that added up from
      // wait to wait would fail here.
      ASSERT_LE(std::abs(static_cast<double>(got.time) - static_cast<double>(want.sample) * unitsPerSample), 1.0)
          << "write " << i << " at chip sample " << want.sample;
    }
    EXPECT_LE(std::abs(static_cast<double>(replayed.length) - static_cast<double>(expected.endSample) * unitsPerSample),
              1.0);
  }
}

// A reset in the log leaves no voice sounding and no register but the release rates set.
TEST(OplLog, AResetBecomesWritesThatSilenceTheChip) {
  std::vector<pc::OplWrite> log = {
      {0, 0x01, 0x20, false}, {0, 0x83, 0x00, false}, {0, 0xB0, 0x31, false}, {5, 0, 0, true}, {9, 0, 0, true}};
  std::vector<pc::OplWrite> writes = host::WritesOf(log, 10);
  // The 3 are the log's own writes, the 18 set one release rate per operator, and the 2 clear 0x01
  // and 0xB0, which the log had left set; 0x83 is already among the 18.
  ASSERT_EQ(writes.size(), 3u + 18u + 2u) << "the second reset finds the chip silent already";
  // Replays the writes into registers that start at zero, so the final contents count and not the
  // order in which the reset clears them.
  std::array<int, 256> held{};
  for (const pc::OplWrite& write : writes) held[write.reg] = write.value;
  std::array<int, 256> silent{};
  for (int op :
       {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15}) {
    // The low four bits of these registers are the release rate, and 15 is the fastest, so a
    // released note dies away at once.
    silent[0x80 + op] = 0x0F;
  }
  EXPECT_EQ(held, silent);
  EXPECT_EQ(writes.back().sample, 5);
  // With the end at 5, both resets, at 5 and 9, fall outside and only the three writes at sample 0
  // remain.
  EXPECT_TRUE(host::WritesOf(log, 5).size() == 3u) << "writes at the end sample are outside";
}

TEST(OplLog, FormatByExtension) {
  EXPECT_EQ(host::OplLogFormatFor("a/song.vgm"), host::OplLogFormat::Vgm);
  EXPECT_EQ(host::OplLogFormatFor("SONG.DRO"), host::OplLogFormat::Dro);
  EXPECT_EQ(host::OplLogFormatFor("song.wav"), std::nullopt);
  EXPECT_EQ(host::OplLogFormatFor("vgm"), std::nullopt);
}

// A log that cannot be written fails before the run, and an unfinished one leaves nothing.
TEST(OplLog, CaptureThatCannotBeWrittenFailsAtOnce) {
  TestMachine machine;
  EXPECT_THROW(host::OplCapture({"/no/such/folder/song.vgm"}, machine->Chip()), std::runtime_error);
  EXPECT_THROW(host::OplCapture({machine.Folder() / "song.mp3"}, machine->Chip()), std::runtime_error);
  { host::OplCapture unfinished({machine.Folder() / "song.dro"}, machine->Chip()); }
  // The capture above is destroyed without `Finish`, so its .dro must be gone by now, and the
  // refused .mp3 must not have been created either.
  EXPECT_TRUE(std::filesystem::is_empty(machine.Folder()));
}

}  // namespace
