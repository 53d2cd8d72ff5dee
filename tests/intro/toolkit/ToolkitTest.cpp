/*
 * Checks the toolkit's timing, palette, text-screen and start-up helpers through the emulated
 * clock, DAC, text cells and CRT controller registers. The helpers act on the current machine
 * without being handed it, so a TestMachine has to exist before they are called. Tests that use
 * the console or the random generator start the runtime first and the console second.
 */
#include <gtest/gtest.h>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/UsKeyboard.h"
#include "support/TestMachine.h"
#include "toolkit/VgaHelpers.h"

using testing_support::TestMachine;

TEST(WaitMs, WaitsTheGivenMillisecondsOnTheEmulatedClock) {
  struct Case {
    std::uint16_t ms;
    pc::Nanoseconds expected;
  };
  // Zero must cost no time at all, and 65535 is the largest argument. Its 65.535 s in nanoseconds
  // no longer fits 32 bits.
  for (Case c : {Case{0, 0}, Case{1, 1'000'000}, Case{150, 150'000'000}, Case{65535, 65'535'000'000}}) {
    TestMachine machine;
    pc::Nanoseconds before = machine->Now();
    toolkit::WaitMs(c.ms);
    EXPECT_EQ(machine->Now() - before, c.expected) << c.ms << " ms";
  }
}

TEST(WaitRetrace, ReturnsAtTheStartOfTheNextRetrace) {
  TestMachine machine;
  const pc::Vga& vga = machine->Video();
  // From the middle of the display period: the next retrace's start.
  machine->WaitUntil(vga.RefreshTime(3) + 5'000'000);
  toolkit::WaitRetrace();
  EXPECT_EQ(machine->Now(), vga.RefreshTime(4));
  // From inside that retrace: not this one, the one after.
  machine->WaitUntil(vga.RefreshTime(4) + vga.RetraceLength() / 2);
  // Makes sure the wait really begins inside a retrace; otherwise this would only repeat the case
  // above.
  ASSERT_TRUE(vga.InRetrace(machine->Now()));
  toolkit::WaitRetrace();
  EXPECT_EQ(machine->Now(), vga.RefreshTime(5));
}

TEST(WaitRetrace, PacesAtTheVgaRefreshRate) {
  TestMachine machine;
  // Aligns the clock to a retrace, so that the 700 waits measured are whole periods. A partial
  // first one could shift the rate by up to about 0.1 Hz, far beyond the tolerance.
  toolkit::WaitRetrace();
  pc::Nanoseconds start = machine->Now();
  for (int frame = 0; frame < 700; ++frame) toolkit::WaitRetrace();
  double hz = 700.0 / (static_cast<double>(machine->Now() - start) / 1e9);
  EXPECT_NEAR(hz, 70.086, 0.001);
}

TEST(SetDacColour, ChangesOnlyTheNamedRegister) {
  TestMachine machine;
  auto before = machine->Video().Dac();
  toolkit::SetDacColour(7, 1, 2, 3);
  auto after = machine->Video().Dac();
  for (int i = 0; i < 768; ++i) {
    // Each colour has three bytes, so colour 7 occupies bytes 21..23.
    if (i >= 21 && i < 24) continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(after[21], 1);
  EXPECT_EQ(after[22], 2);
  EXPECT_EQ(after[23], 3);
}

TEST(ClearTextScreen, BlanksEveryCellAndLeavesTheCursor) {
  TestMachine machine;
  crt::StartRuntime();
  crt::StartConsole();
  // Yellow and blinking, so that blanks in attribute 0x07 cannot come from the current text
  // colour.
  crt::TextColor(14 + 16);
  crt::GotoXY(1, 1);
  crt::Write("junk on the first row");
  crt::GotoXY(33, 17);
  toolkit::ClearTextScreen();
  EXPECT_EQ(crt::WhereX(), 33);
  EXPECT_EQ(crt::WhereY(), 17);
  for (int row = 1; row <= pc::TextRows; ++row) {
    for (int column = 1; column <= pc::TextColumns; ++column) {
      ASSERT_EQ(machine.Cell(column, row).character, ' ') << column << "," << row;
      ASSERT_EQ(machine.Cell(column, row).attribute, 0x07) << column << "," << row;
    }
  }
}

TEST(SetCursorShape, ReachesTheCrtController) {
  TestMachine machine;
  toolkit::SetCursorShape(0x20, 0);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::CursorStartRegister), 0x20);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::CursorEndRegister), 0);
  toolkit::SetCursorShape(12, 13);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::CursorStartRegister), 12);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::CursorEndRegister), 13);
}

TEST(InitToolkit, SeedsFromTheTimeOfDayAndWritesThroughTheBios) {
  auto draws = [](pc::TimeOfDay time) {
    pc::MachineOptions options;
    options.startTime = time;
    TestMachine machine(options);
    crt::StartRuntime();
    crt::StartConsole();
    toolkit::InitToolkit();
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 8; ++i) values.push_back(crt::Random(1000));
    return values;
  };
  EXPECT_EQ(draws({12, 0, 0, 0}), draws({12, 0, 0, 0}));
  // The times differ by one in the last field only, which must be enough to change the seed.
  EXPECT_NE(draws({12, 0, 0, 0}), draws({12, 0, 0, 1}));
}

TEST(InitToolkit, TurnsTheBreakCheckOff) {
  TestMachine machine;
  int exitCode = machine.Run([] {
    crt::StartRuntime();
    crt::StartConsole();
    toolkit::InitToolkit();
    pc::InputEvent breakKey;
    breakKey.key = pc::CtrlBreakKeyStroke;
    pc::CurrentMachine().ApplyInput(breakKey);
    toolkit::WaitMs(10);
    EXPECT_TRUE(crt::KeyPressed());
    // The break arrives as an ordinary key press: 0 announces an extended key, and the second 0 is
    // its code.
    EXPECT_EQ(crt::ReadKey(), 0);
    EXPECT_EQ(crt::ReadKey(), 0);
  });
  // The checks in the body count only if it gets past the wait, so the result of the run is
  // checked too.
  EXPECT_EQ(exitCode, -1);
}
