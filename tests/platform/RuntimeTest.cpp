/*
 * Checks how the runtime reports failing calls, and that its files and random numbers behave. Code
 * that may end the program runs inside machine.Run, which turns a runtime error into an exit code
 * and gives -1 when the body just returns. File names resolve inside the machine's own folder,
 * where the tests prepare files and look for results. The DosFiles test skips the runtime and
 * reads the DOS error codes directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "crt/Console.h"
#include "crt/Files.h"
#include "crt/Runtime.h"
#include "support/TestMachine.h"

using testing_support::TestMachine;

namespace {
// Starts the runtime before the console; each body given to machine.Run begins with this.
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
    // The message is also written to the screen from the cursor on, so this fixes the row that is
    // checked at the end.
    crt::GotoXY(1, 4);
    crt::UntypedFile file;
    crt::Assign(file, "MISSING.DAT");
    crt::Reset(file, 1);
    ADD_FAILURE() << "the program went on after the failed open";
  });
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 2);
  EXPECT_EQ(error.rfind("Runtime error 2 at ", 0), 0u) << error;
  EXPECT_NE(error.find("RuntimeTest.cpp:"), std::string::npos) << error;
  EXPECT_EQ(error.back(), '\n');
  // The message ends with a full stop and a newline.
  EXPECT_EQ(error[error.size() - 2], '.');
  EXPECT_EQ(machine.Row(4).substr(0, 19), "Runtime error 2 at ");
}

TEST(RuntimeError, ShortReadsAndWritesAndHeapExhaustion) {
  TestMachine machine;
  std::ofstream(machine.Folder() / "SHORT.DAT") << "abc";
  testing::internal::CaptureStderr();
  int shortRead = machine.Run([] {
    StartProgram();
    crt::UntypedFile file;
    crt::Assign(file, "SHORT.DAT");
    crt::Reset(file, 1);
    std::uint8_t buffer[10];
    // The file has 3 bytes and the buffer asks for 10, so the short read is an error and ends the
    // program.
    crt::BlockRead(file, buffer);
  });
  int heap = machine.Run([] {
    StartProgram();
    crt::SetHeapSize(1000);
    crt::GetMem(600);
    // The first block leaves at most 400 of the 1000 bytes, too few for another 600.
    crt::GetMem(600);
  });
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
    // Reading the result clears it, so a second call gives 0.
    EXPECT_EQ(crt::IOResult(), 0);
  });
  EXPECT_EQ(exitCode, -1);
}

TEST(Files, ATextFileHoldsExactlyTheBytesWritten) {
  TestMachine machine;
  std::string bytes;
  // 300 bytes run through all 256 values and then 0 to 43 again, so any translation of line ends
  // or special treatment of control characters would show.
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
    EXPECT_EQ(crt::FileSize(back), 300);
    std::vector<std::uint8_t> read(300);
    crt::BlockRead(back, read);
    crt::Close(back);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    // The variable keeps its assigned name after Close, so it can still name the file to erase.
    crt::Erase(file);
  });
  EXPECT_FALSE(std::filesystem::exists(machine.Folder() / "OUT.BIN"));
}

TEST(DosFiles, StayInTheirFolderAndGiveDosErrorCodes) {
  TestMachine machine;
  pc::DosFiles& dos = machine->Files();
  // These names climb out, name a folder or drive, are empty or hold wildcards. They give
  // PathNotFound, whereas a plain name that does not exist gives FileNotFound.
  for (const char* name : {"../escape", "sub/file", "C:FILE", "A:\\X", "", "..", "*.*"}) {
    EXPECT_EQ(dos.Create(name).error, pc::dos_error::PathNotFound) << name;
    EXPECT_EQ(dos.Delete(name).error, pc::dos_error::PathNotFound) << name;
  }
  EXPECT_EQ(dos.Open("NONE", pc::DosOpenMode::Read).error, pc::dos_error::FileNotFound);
  EXPECT_EQ(dos.Delete("NONE").error, pc::dos_error::FileNotFound);
  EXPECT_EQ(dos.Close(99).error, pc::dos_error::InvalidHandle);
  std::vector<std::uint16_t> handles;
  // Twenty open files fill the handle table, and none is closed before the next Create.
  for (int i = 0; i < 20; ++i) handles.push_back(static_cast<std::uint16_t>(dos.Create("F" + std::to_string(i)).value));
  EXPECT_EQ(dos.Create("ONEMORE").error, pc::dos_error::TooManyOpenFiles);
  // The forced failure applies to one Close only and leaves the handle open, so the second Close
  // of the same handle succeeds.
  dos.FailNext(pc::DosCall::Close, pc::dos_error::AccessDenied);
  EXPECT_EQ(dos.Close(handles[0]).error, pc::dos_error::AccessDenied);
  EXPECT_FALSE(dos.Close(handles[0]).Failed());
}

TEST(Random, DrawsStayBelowTheRangeAndCoverIt) {
  TestMachine machine;
  crt::StartRuntime();
  crt::SetRandSeed(1234);
  std::vector<int> counts(17);
  for (int i = 0; i < 17000; ++i) {
    std::uint32_t value = crt::Random(17);
    ASSERT_LT(value, 17u);
    ++counts[value];
  }
  // 17,000 draws over 17 values average 1000 each. The standard deviation is about 31, so 150 is a
  // wide margin, and the fixed seed makes each run draw the same numbers.
  for (int count : counts) EXPECT_NEAR(count, 1000, 150);
  EXPECT_EQ(crt::Random(0), 0u);
  EXPECT_EQ(crt::Random(1), 0u);
}
