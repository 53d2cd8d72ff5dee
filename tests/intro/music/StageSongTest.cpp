#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "crt/Console.h"
#include "crt/Files.h"
#include "crt/Runtime.h"
#include "hsc/TimerPlayer.h"
#include "music/Music.h"
#include "music/Song.h"
#include "pc/DiskTime.h"
#include "pc/Keyboard.h"
#include "support/TestMachine.h"

namespace {

using testing_support::TestMachine;

constexpr std::uint64_t Seed = 1234;

class StageSongTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::StartRuntime();
    music::ClearMusicGlobals();
    crt::SetRandSeed(Seed);
    crt::GotoXY(15, 13);
  }
  void TearDown() override {
    music::StopMusic();
    music::FreeSong(music::Song);
  }

  // The random dots that StageSong's 8,500 draws will print, the generator left as it was.
  static int RandomDots() {
    int dots = 0;
    for (std::size_t byte = 0; byte < music::SongBlob.size(); ++byte) dots += crt::Random(600) == 50;
    crt::SetRandSeed(Seed);
    return dots;
  }

  void TypeKeys() {
    for (char key : {'a', 'b', 'c'}) {
      pc::keyboard::Push(machine->BiosData(), pc::KeyStroke{0x1E, static_cast<std::uint8_t>(key)});
    }
  }

  // The dots from column 15 of row 13 on: nothing at column 14, nothing right after them.
  void ExpectDotsFromColumn15(int dots) {
    std::string row = machine.Row(13);
    EXPECT_EQ(row.substr(13, dots + 2), " " + std::string(dots, '.') + " ") << row;
    EXPECT_EQ(crt::WhereX(), 15 + dots);
    EXPECT_EQ(crt::WhereY(), 13);
  }

  std::filesystem::path TempFile() const { return machine.Folder() / "TeMP.FLi"; }

  TestMachine machine;
};

TEST_F(StageSongTest, LoadsStartsAndDeletesWithFourFixedDots) {
  std::ofstream(TempFile()) << std::string(20'000, 'x');  // an older file of that name
  TypeKeys();
  int randomDots = RandomDots();
  ASSERT_GT(randomDots, 0);
  std::size_t heapBefore = crt::MemAvail();

  music::StageSong();

  EXPECT_FALSE(std::filesystem::exists(TempFile()));
  EXPECT_TRUE(music::Song.loaded);
  EXPECT_EQ(music::Song.size, 8500);
  EXPECT_EQ(music::Song.fileName, "TeMP.FLi");
  ASSERT_NE(music::Song.data, nullptr);
  EXPECT_TRUE(std::equal(music::SongBlob.begin(), music::SongBlob.end(), music::Song.data));
  EXPECT_EQ(heapBefore - crt::MemAvail(), 8500u);
  EXPECT_TRUE(hsc::IsPlaying());
  EXPECT_STREQ(pc::GetIntVec(0x1C)->name, "hsc player");
  EXPECT_TRUE(pc::keyboard::Contents(machine->BiosData()).empty()) << "keys typed before the start are dropped";
  ExpectDotsFromColumn15(4 + randomDots);

  music::StopMusic();
  music::FreeSong(music::Song);
  EXPECT_EQ(crt::MemAvail(), heapBefore);
  EXPECT_FALSE(music::Song.loaded);
  EXPECT_EQ(music::Song.size, 0);
}

// The disk's time lets the screen show each stage: whatever dots the text screen held when a
// DOS call went to the disk are on the display before the call returns, the last ones too.
TEST_F(StageSongTest, TheDotsReachTheScreenStageByStage) {
  const int randomDots = RandomDots();
  const auto dotsIn = [](const std::uint8_t* text) {
    int dots = 0;
    while (text[((12 * 80) + 14 + dots) * 2] == '.') ++dots;
    return dots;
  };
  std::vector<int> atDiskCalls, displayed;
  const auto note = [](std::vector<int>& counts, int dots) {
    if (counts.empty() || counts.back() != dots) counts.push_back(dots);
  };
  int diskCalls = 0;
  machine->Files().SetDiskClock([&](pc::Nanoseconds duration) {
    ++diskCalls;
    note(atDiskCalls, dotsIn(&machine->Video().Memory(pc::Vga::TextBase)));
    machine->WaitFor(duration);
  });
  machine->SetFrameSink([&](const pc::Frame& frame, bool) { note(displayed, dotsIn(frame.text.data())); });
  const pc::Nanoseconds start = machine->Now();

  music::StageSong();

  // Create, 67 writes of the 128-byte buffer, close; open, one read, close; delete.
  EXPECT_EQ(diskCalls, 73);
  using pc::disk_time::CallTime;
  // Nearly all of the time is the disk's; the dots' video writes add some microseconds.
  const pc::Nanoseconds diskTime = 5 * CallTime(0) + 66 * CallTime(128) + CallTime(52) + CallTime(8500);
  EXPECT_GE(machine->Now() - start, diskTime);
  EXPECT_LT(machine->Now() - start, diskTime + 100'000);
  ASSERT_GE(randomDots, 6) << "enough random dots for the test to mean something";
  EXPECT_EQ(atDiskCalls.front(), 0);
  EXPECT_EQ(atDiskCalls.back(), 4 + randomDots);
  // One dot a stage; two where the buffer took two random dots, and for the last two fixed
  // dots, which no disk call parts.
  for (std::size_t k = 1; k < atDiskCalls.size(); ++k) EXPECT_LE(atDiskCalls[k] - atDiskCalls[k - 1], 2) << k;
  EXPECT_EQ(displayed, atDiskCalls);
}

// The staged file as it stood just before its delete: a failing delete ends the program there
// and leaves it on disk. It was longer before; now it holds the song's bytes and nothing else.
TEST_F(StageSongTest, StagedFileHoldsExactlyTheSongBytes) {
  std::ofstream(TempFile()) << std::string(20'000, 'x');
  for (std::uint8_t special : {0x00, 0x0A, 0x0D}) {
    ASSERT_NE(std::find(music::SongBlob.begin(), music::SongBlob.end(), special), music::SongBlob.end())
        << "the song should hold byte " << int{special} << " for this test to mean something";
  }
  machine->Files().FailNext(pc::DosCall::Delete, pc::dos_error::AccessDenied);

  EXPECT_EQ(machine.Run([] { music::StageSong(); }), pc::dos_error::AccessDenied);

  std::vector<std::uint8_t> staged = testing_support::ReadBytes(TempFile());
  EXPECT_EQ(staged, std::vector<std::uint8_t>(music::SongBlob.begin(), music::SongBlob.end()));
}

TEST_F(StageSongTest, FailedReopenLeavesTheRunSilentAndStillDeletes) {
  TypeKeys();
  int randomDots = RandomDots();
  std::size_t heapBefore = crt::MemAvail();
  machine->Files().FailNext(pc::DosCall::Open, pc::dos_error::FileNotFound);

  music::StageSong();

  EXPECT_FALSE(std::filesystem::exists(TempFile()));
  EXPECT_FALSE(music::Song.loaded);
  EXPECT_EQ(music::Song.data, nullptr);
  EXPECT_EQ(music::Song.size, 0);
  EXPECT_FALSE(hsc::IsPlaying());
  EXPECT_EQ(pc::GetIntVec(0x1C), &pc::BiosTimerHook);
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()).size(), 3u) << "keys stay when no music starts";
  ExpectDotsFromColumn15(3 + randomDots);
  EXPECT_EQ(crt::IOResult(), 0) << "the open's error was taken";

  music::FreeSong(music::Song);
  EXPECT_FALSE(music::Song.loaded);
  EXPECT_EQ(music::Song.size, 0);
  EXPECT_EQ(crt::MemAvail(), heapBefore);
}

TEST_F(StageSongTest, OtherFileFailuresEndTheProgramWithTheDosError) {
  struct Case {
    pc::DosCall call;
    std::uint16_t error;
  };
  for (Case failure :
       {Case{pc::DosCall::Create, pc::dos_error::AccessDenied}, Case{pc::DosCall::Write, pc::dos_error::WriteFault},
        Case{pc::DosCall::Read, pc::dos_error::ReadFault}}) {
    SCOPED_TRACE(static_cast<int>(failure.call));
    music::StopMusic();
    music::ClearMusicGlobals();
    machine->Files().FailNext(failure.call, failure.error);
    EXPECT_EQ(machine.Run([] { music::StageSong(); }), failure.error);
    EXPECT_FALSE(music::Song.loaded);
  }
}

}  // namespace
