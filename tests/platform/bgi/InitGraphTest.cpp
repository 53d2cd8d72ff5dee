// Choosing a driver, entering its mode through the BIOS and going back to text.

#include <functional>
#include <vector>

#include "GraphKernelFixture.h"

namespace {

using bgitest::AnyHardware;
using bgitest::DriverImage;

// The letters of the callbacks asked so far, in order. It is global because the callbacks take no
// arguments; the fixture empties it before each test.
std::vector<char> DetectCalls;

std::int16_t AbsentA() {
  DetectCalls.push_back('A');
  return -1;
}
std::int16_t AbsentB() {
  DetectCalls.push_back('B');
  // Another negative number than AbsentA's, so that a check for -1 alone would not pass.
  return -2;
}
// An answer that is not negative is the mode to enter, here 0.
std::int16_t PresentInMode0C() {
  DetectCalls.push_back('C');
  return 0;
}
std::int16_t PresentD() {
  DetectCalls.push_back('D');
  return 0;
}

class InitGraphTest : public bgitest::GraphKernelTest {
 protected:
  InitGraphTest() { DetectCalls.clear(); }

  // Asks the video hardware, not the kernel, so a mode that was never really entered shows.
  static pc::VideoMode Mode() { return pc::CurrentMachine().Video().Mode(); }
};

TEST_F(InitGraphTest, AutodetectAsksCallbacksInTableOrderAndTakesTheFirstThatAnswers) {
  bgi::InstallUserDriver("A", AbsentA);
  bgi::InstallUserDriver("B", AbsentB);
  bgi::InstallUserDriver("C", PresentInMode0C);
  bgi::InstallUserDriver("D", PresentD);
  // The number returned here is one below the one InitGraph uses. The first user entry is 6 here
  // and 7 there, so C, the third, is 8 here and 9 below.
  ASSERT_EQ(bgi::RegisterBgiDriver(DriverImage("C")), 8);

  // The mode starts at 5 so that the 0 from the callback is seen to replace it.
  int driver = bgi::Detect, mode = 5;
  bgi::InitGraph(driver, mode, "");
  // D would answer too, but the search ends at C and never asks it.
  EXPECT_EQ(DetectCalls, (std::vector<char>{'A', 'B', 'C'}));
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(bgi::GraphResult(), bgi::grOk);
  EXPECT_EQ(Mode(), pc::VideoMode::Graphics320x200);
}

TEST_F(InitGraphTest, FailuresLeaveTextModeAndReportTheirCode) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int driver;
    int mode;
    int expected;
  };
  // Driver 7 occurs twice. With nothing installed it lies past the table; after one
  // InstallUserDriver it is the new entry, and the failure moves on to the mode.
  const std::vector<Case> cases{
      {"no callback answers", [] { bgi::InstallUserDriver("A", AbsentA); }, bgi::Detect, 0, bgi::grNotDetected},
      {"the built-ins are never detected", [] {}, bgi::Detect, 0, bgi::grNotDetected},
      {"a built-in named has no driver file", [] {}, 3, 0, bgi::grFileNotFound},
      {"a detected entry without its image", [] { bgi::InstallUserDriver("SVGA256", AnyHardware); }, bgi::Detect, 0,
       bgi::grFileNotFound},
      {"a driver number past the table", [] {}, 7, 0, bgi::grInvalidDriver},
      {"a negative driver number", [] {}, -1, 0, bgi::grInvalidDriver},
      {"a mode the driver does not offer",
       [] {
         bgi::InstallUserDriver("SVGA256", AnyHardware);
         bgi::RegisterBgiDriver(assets::Svga256DriverFile);
       },
       7, 1, bgi::grInvalidMode},
      {"a mode the BIOS does not know",
       [] {
         bgi::InstallUserDriver("ODD", AnyHardware);
         // The image is well formed, so the failure comes from the BIOS refusing mode 14h.
         bgi::RegisterBgiDriver(DriverImage("ODD", 0x14));
       },
       bgi::Detect, 0, bgi::grInvalidMode},
  };
  for (const Case& test : cases) {
    // Refills the tables, dropping the drivers of the case before; otherwise number 7 could still
    // name an entry.
    bgi::StartGraphKernel();
    test.prepare();
    int driver = test.driver, mode = test.mode;
    bgi::InitGraph(driver, mode, "");
    // On failure InitGraph puts the error code in the driver variable, the same one GraphResult
    // gives.
    EXPECT_EQ(driver, test.expected) << test.what;
    EXPECT_EQ(bgi::GraphResult(), test.expected) << test.what;
    EXPECT_EQ(Mode(), pc::VideoMode::Text80x25) << test.what;
  }
}

TEST_F(InitGraphTest, CloseGraphGoesBackToTextModeThroughTheBios) {
  EnterSvgaMode();
  ASSERT_EQ(Mode(), pc::VideoMode::Graphics320x200);
  bgi::CloseGraph();
  EXPECT_EQ(Mode(), pc::VideoMode::Text80x25);
  // Closed, the kernel draws no more.
  bgi::OutTextXY(0, 0, "X");
  EXPECT_EQ(bgi::GraphResult(), bgi::grNoInitGraph);
  // Closing a second time is allowed and leaves text mode as it is.
  bgi::CloseGraph();
  EXPECT_EQ(Mode(), pc::VideoMode::Text80x25);
}

TEST_F(InitGraphTest, DrawingBeforeInitGraphIsRefused) {
  // The fixture has filled the kernel's tables but no mode is entered, so even calls that only
  // change settings are refused.
  bgi::SetColor(7);
  EXPECT_EQ(bgi::GraphResult(), bgi::grNoInitGraph);
  bgi::SetTextStyle(bgi::TriplexFont, bgi::VerticalDirection, 1);
  EXPECT_EQ(bgi::GraphResult(), bgi::grNoInitGraph);
}

}  // namespace
