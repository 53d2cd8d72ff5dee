#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "crt/Runtime.h"
#include "music/Music.h"
#include "music/Song.h"
#include "support/TestMachine.h"

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::TestMachine;

namespace {

// Whatever stands under the song's name that is not a plain file of its own is neither followed
// nor waited on: the create is refused at once with "access denied", and nothing else changes.
TEST(HostileFiles, ACreateNeverFollowsOrWaitsOnWhatIsNotAPlainFile) {
  struct Case {
    const char* name;
    std::function<bool(const std::filesystem::path& folder, const std::filesystem::path& staged)> make;
    std::uint16_t readError;  // what opening it to read gives
    bool needsRoot = false;   // only root makes device nodes
  };
  const Case cases[] = {
      {"symbolic link to a file",
       [](auto& folder, auto& staged) { return symlink((folder / "OTHER").c_str(), staged.c_str()) == 0; },
       pc::dos_error::AccessDenied},
      {"dangling symbolic link",
       [](auto& folder, auto& staged) { return symlink((folder / "outside" / "made").c_str(), staged.c_str()) == 0; },
       pc::dos_error::AccessDenied},
      {"hard link to a file",
       [](auto& folder, auto& staged) { return link((folder / "OTHER").c_str(), staged.c_str()) == 0; },
       pc::dos_error::None},
      {"FIFO", [](auto&, auto& staged) { return mkfifo(staged.c_str(), 0644) == 0; }, pc::dos_error::AccessDenied},
      {"folder", [](auto&, auto& staged) { return std::filesystem::create_directory(staged); },
       pc::dos_error::AccessDenied},
      {"device", [](auto&, auto& staged) { return mknod(staged.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       pc::dos_error::AccessDenied, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) continue;
    TestMachine machine;
    std::filesystem::path staged = machine.Folder() / "TeMP.FLi";
    std::filesystem::create_directory(machine.Folder() / "outside");
    std::ofstream(machine.Folder() / "OTHER") << "the user's";
    ASSERT_TRUE(c.make(machine.Folder(), staged));
    pc::DosFiles& dos = machine->Files();
    EXPECT_EQ(dos.Create("TeMP.FLi").error, pc::dos_error::AccessDenied);
    // Reading one is refused the same way; a second name of a plain file only reads that file.
    EXPECT_EQ(dos.Open("TeMP.FLi", pc::DosOpenMode::Read).error, c.readError);
    EXPECT_EQ(ReadFile(machine.Folder() / "OTHER"), "the user's");
    EXPECT_FALSE(std::filesystem::exists(machine.Folder() / "outside" / "made"));
  }
}

// The song's staging meets such a name with DOS's runtime error 5, at once; a plain file of the
// user's is overwritten and deleted, as on DOS.
TEST(HostileFiles, StagingGivesRuntimeError5OrOverwritesAPlainFile) {
  for (bool plain : {false, true}) {
    TestMachine machine;
    crt::StartRuntime();
    music::ClearMusicGlobals();
    std::filesystem::path staged = machine.Folder() / "TeMP.FLi";
    if (plain) {
      std::ofstream(staged) << "an old file";
    } else {
      ASSERT_EQ(mkfifo(staged.c_str(), 0644), 0);
    }
    testing::internal::CaptureStderr();
    int exitCode = machine.Run([] { music::StageSong(); });
    std::string error = testing::internal::GetCapturedStderr();
    music::StopMusic();
    music::FreeSong(music::Song);
    if (plain) {
      EXPECT_EQ(exitCode, -1) << error;
      EXPECT_FALSE(std::filesystem::exists(staged));
    } else {
      EXPECT_EQ(exitCode, 5);
      EXPECT_EQ(error.rfind("Runtime error 5 at ", 0), 0u) << error;
      EXPECT_TRUE(std::filesystem::is_fifo(staged)) << "nothing of the user's is removed";
    }
  }
}

// Two machines on one folder stand for two runs: the second create waits until the first run
// has deleted its file, and then starts on a fresh one; a stop ends the wait.
TEST(HostileFiles, ACreatedFileIsTheRunsOwnUntilItsDelete) {
  TempFolder folder;
  pc::DosFiles first(folder.Path()), second(folder.Path());
  pc::DosResult mine = first.Create("TeMP.FLi");
  ASSERT_FALSE(mine.Failed());
  const std::uint8_t song[] = {1, 2, 3};
  ASSERT_EQ(first.Write(static_cast<std::uint16_t>(mine.value), song).value, 3u);
  ASSERT_FALSE(first.Close(static_cast<std::uint16_t>(mine.value)).Failed());

  std::future<pc::DosResult> waiting = std::async(std::launch::async, [&] { return second.Create("TeMP.FLi"); });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  pc::DosResult back = first.Open("TeMP.FLi", pc::DosOpenMode::Read);
  std::uint8_t read[8] = {};
  EXPECT_EQ(first.Read(static_cast<std::uint16_t>(back.value), read).value, 3u) << "read back whole, untouched";
  first.Close(static_cast<std::uint16_t>(back.value));
  ASSERT_FALSE(first.Delete("TeMP.FLi").Failed());

  pc::DosResult theirs = waiting.get();
  ASSERT_FALSE(theirs.Failed());
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "TeMP.FLi"), 0u);

  struct Stopped {};
  pc::DosFiles third(folder.Path());
  third.SetWaitCheck([] { throw Stopped{}; });
  EXPECT_THROW(third.Create("TeMP.FLi"), Stopped);
  second.DiscardCreatedFiles();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TeMP.FLi"));
}

}  // namespace
