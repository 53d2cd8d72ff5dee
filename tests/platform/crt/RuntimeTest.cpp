/*
 * Runs small programs on a test machine to check how the runtime reports errors, handles files and
 * draws random numbers. Machine.Run takes the program as a lambda and returns its exit code, or -1
 * when the body simply returns. A failed call with the check on ends the program there, while with
 * the check off the error waits in IOResult. The DosFiles tests go one layer lower and read error
 * codes and clock time straight from the machine's file calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "crt/Console.h"
#include "crt/Files.h"
#include "crt/Runtime.h"
#include "pc/DiskTime.h"
#include "support/TestMachine.h"

using testing_support::TestMachine;

namespace {
// Called first inside a program's body, since the file, heap and screen calls after it rely on a
// started runtime.
void StartProgram() {
  crt::StartRuntime();
  crt::StartConsole();
}
}  // namespace

TEST(RuntimeError, AFailedDosCallEndsTheProgramWithItsCodeAndPlace) {
  TestMachine machine;
  testing::internal::CaptureStderr();
  int exitCode = machine.Run([] {
    StartProgram();
    // Puts the cursor on row 4, where the message is looked for below; it goes to the screen as
    // well as to stderr.
    crt::GotoXY(1, 4);
    crt::UntypedFile file;
    crt::Assign(file, "MISSING.DAT");
    crt::Reset(file, 1);
    ADD_FAILURE() << "the program went on after the failed open";
  });
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 2);
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(error.rfind("Runtime error 2 at ", 0), 0u) << error;
  EXPECT_NE(error.find("RuntimeTest.cpp:"), std::string::npos) << error;
  EXPECT_EQ(error.back(), '\n');
  EXPECT_EQ(error[error.size() - 2], '.');
  EXPECT_EQ(machine.Row(4).substr(0, 19), "Runtime error 2 at ");
}

TEST(RuntimeError, ShortReadsAndWritesAndHeapExhaustion) {
  TestMachine machine;
  // The temporary stream closes at the end of this statement, so the three bytes are in the file
  // before the program opens it.
  std::ofstream(machine.Folder() / "SHORT.DAT") << "abc";
  testing::internal::CaptureStderr();
  int shortRead = machine.Run([] {
    StartProgram();
    crt::UntypedFile file;
    crt::Assign(file, "SHORT.DAT");
    crt::Reset(file, 1);
    std::uint8_t buffer[10];
    // Ten bytes are asked for and three are there; a short read is an error, not a partial
    // success.
    crt::BlockRead(file, buffer);
  });
  int heap = machine.Run([] {
    StartProgram();
    crt::SetHeapSize(1000);
    crt::GetMem(600);
    // The first block leaves at most 400 of the 1000 bytes, so this second request cannot be met.
    crt::GetMem(600);
  });
  // Ends the capture; the text is dropped because the exit codes are what counts here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(shortRead, crt::ReadError);
  EXPECT_EQ(heap, crt::HeapOverflowError);
}

TEST(RuntimeError, OpenWithTheCheckOffLeavesTheErrorInIoResult) {
  TestMachine machine;
  int exitCode = machine.Run([] {
    StartProgram();
    crt::UntypedFile file;
    crt::Assign(file, "MISSING.DAT");
    crt::Reset(file, 1, crt::IoCheck::Off);
    EXPECT_EQ(crt::IOResult(), 2);
    // Reading the result clears it, so the second call gives 0.
    EXPECT_EQ(crt::IOResult(), 0);
  });
  EXPECT_EQ(exitCode, -1);
}

TEST(Files, ATextFileHoldsExactlyTheBytesWritten) {
  TestMachine machine;
  std::string bytes;
  // Covers all 256 byte values and then 0 to 43 again. Line feed, carriage return and 26, the DOS
  // end-of-file mark, are among them, so any text translation would change the length or the
  // contents.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i % 256);
  machine.Run([&bytes] {
    StartProgram();
    crt::TextFile file;
    crt::Assign(file, "OUT.BIN");
    crt::Rewrite(file);
    for (char c : bytes) crt::Write(file, c);
    crt::Close(file);
    crt::UntypedFile back;
    crt::Assign(back, "OUT.BIN");
    crt::Reset(back, 1);
    // The record size of 1 given to Reset makes this a count of bytes.
    EXPECT_EQ(crt::FileSize(back), 300);
    std::vector<std::uint8_t> read(300);
    crt::BlockRead(back, read);
    crt::Close(back);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    crt::Erase(file);
  });
  EXPECT_FALSE(std::filesystem::exists(machine.Folder() / "OUT.BIN"));
}

TEST(DosFiles, StayInTheirFolderAndGiveDosErrorCodes) {
  TestMachine machine;
  pc::DosFiles& dos = machine->Files();
  for (const char* name : {"../escape", "sub/file", "C:FILE", "A:\\X", "", "..", "*.*"}) {
    EXPECT_EQ(dos.Create(name).error, pc::dos_error::PathNotFound) << name;
    EXPECT_EQ(dos.Delete(name).error, pc::dos_error::PathNotFound) << name;
  }
  EXPECT_EQ(dos.Open("NONE", pc::DosOpenMode::Read).error, pc::dos_error::FileNotFound);
  EXPECT_EQ(dos.Delete("NONE").error, pc::dos_error::FileNotFound);
  EXPECT_EQ(dos.Close(99).error, pc::dos_error::InvalidHandle);
  std::vector<std::uint16_t> handles;
  // Twenty files stay open together, which uses up the handles and makes the next Create fail.
  for (int i = 0; i < 20; ++i) handles.push_back(static_cast<std::uint16_t>(dos.Create("F" + std::to_string(i)).value));
  EXPECT_EQ(dos.Create("ONEMORE").error, pc::dos_error::TooManyOpenFiles);
  // The planned failure hits one call. The refused Close leaves the handle open, so closing it
  // again succeeds.
  dos.FailNext(pc::DosCall::Close, pc::dos_error::AccessDenied);
  EXPECT_EQ(dos.Close(handles[0]).error, pc::dos_error::AccessDenied);
  EXPECT_FALSE(dos.Close(handles[0]).Failed());
}

// The program waits for the disk on the machine's clock; a seek only moves the file pointer.
TEST(DosFiles, EachCallThatReachesTheDiskTakesItsTimeOnTheClock) {
  TestMachine machine;
  pc::DosFiles& dos = machine->Files();
  std::uint16_t handle = 0;
  std::vector<std::uint8_t> bytes(6000, 0x55);
  using pc::disk_time::CallTime;
  struct Step {
    const char* name;
    std::function<void()> call;
    pc::Nanoseconds time;
  };
  // The steps share the handle and the file, so their order matters: each lambda runs in the loop
  // below and builds on the one before.
  const Step steps[] = {
      {"create", [&] { handle = static_cast<std::uint16_t>(dos.Create("DISK.DAT").value); }, CallTime(0)},
      {"write", [&] { EXPECT_EQ(dos.Write(handle, bytes).value, 6000u); }, CallTime(6000)},
      {"seek", [&] { dos.Seek(handle, 0, pc::DosSeekOrigin::Start); }, 0},
      {"read",
       [&] {
         // The time follows the 1000 bytes moved, not the 6000 in the file.
         EXPECT_EQ(dos.Read(handle, {bytes.data(), 1000}).value, 1000u);
       },
       CallTime(1000)},
      {"close", [&] { EXPECT_FALSE(dos.Close(handle).Failed()); }, CallTime(0)},
      {"open", [&] { handle = static_cast<std::uint16_t>(dos.Open("DISK.DAT", pc::DosOpenMode::Read).value); },
       CallTime(0)},
      {"open of a missing file", [&] { EXPECT_TRUE(dos.Open("NONE", pc::DosOpenMode::Read).Failed()); }, CallTime(0)},
      {"close and delete",
       [&] {
         dos.Close(handle);
         EXPECT_FALSE(dos.Delete("DISK.DAT").Failed());
       },
       2 * CallTime(0)},
  };
  for (const Step& step : steps) {
    const pc::Nanoseconds before = machine->Now();
    step.call();
    EXPECT_EQ(machine->Now() - before, step.time) << step.name;
  }
  // One refresh at 70 Hz is about 14.3 million nanoseconds.
  EXPECT_GT(CallTime(0), 1'000'000'000 / 70) << "a call outlasts a refresh, so the screen shows each stage";
}

TEST(Random, DrawsStayBelowTheRangeAndCoverIt) {
  TestMachine machine;
  crt::StartRuntime();
  // A fixed seed repeats the same draws on each run, so the tolerance below cannot fail by chance.
  crt::SetRandSeed(1234);
  std::vector<int> counts(17);
  for (int i = 0; i < 17000; ++i) {
    std::uint32_t value = crt::Random(17);
    // Stops the test before a value out of range could index past the counts.
    ASSERT_LT(value, 17u);
    ++counts[value];
  }
  // 17000 draws over 17 values average 1000 each, and 850 to 1150 is accepted.
  for (int count : counts) EXPECT_NEAR(count, 1000, 150);
  EXPECT_EQ(crt::Random(0), 0u);
  EXPECT_EQ(crt::Random(1), 0u);
}
