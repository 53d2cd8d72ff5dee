/*
 * Checks the simulated PC through the calls a DOS program would make: interrupts, ports, memory
 * pokes and the clock. Time is the machine's own count of nanoseconds, which moves on when a test
 * waits or charged costs are flushed, so the tests can expect exact values. The free pc functions
 * act on the current machine, which each test creates first. The video tests enter the 320 x 200
 * mode through interrupt 10h before touching graphics memory.
 */
#include <gtest/gtest.h>

#include "pc/Ports.h"
#include "pc/Services.h"
#include "support/TestMachine.h"

using testing_support::TestMachine;

namespace {
int TicksSeen = 0;
// SetIntVec takes the address of this object, so it has to outlive the test's use of the vector.
// The routine captures nothing and counts in a global, which the test sets to 0 first.
const pc::InterruptRoutine CountingHook{"counting", [](pc::Machine&) { ++TicksSeen; }};
}  // namespace

TEST(Machine, TimerTicksCallVector1CAtTheBiosRate) {
  TestMachine machine;
  EXPECT_STREQ(pc::GetIntVec(pc::TimerHookVector)->name, "bios");
  TicksSeen = 0;
  pc::SetIntVec(pc::TimerHookVector, &CountingHook);
  machine->WaitFor(100 * pc::NanosecondsPerSecond);
  // 1,193,182 / 65,536 = 18.2065 Hz
  EXPECT_EQ(TicksSeen, 1820);
  // 100 s hold 1820.65 tick periods, and the unfinished last one is not counted.
  EXPECT_EQ(machine->TimerTicks(), 1820);
}

TEST(Machine, VideoMemoryCostsBusTime) {
  TestMachine machine;
  pc::Registers registers;
  registers.ax = 0x0013;
  pc::Intr(0x10, registers);
  pc::Nanoseconds start = machine->Now();
  for (std::uint16_t i = 0; i < 40'000; ++i) pc::PokeByte(pc::GraphicsSegment, i, 1);
  // Memory accesses run up a charge; the flush puts what is still owed on the clock before it is
  // read.
  machine->FlushChargedTime();
  EXPECT_EQ(machine->Now() - start, 40'000 * 250);  // single writes: 0.25 us each
  start = machine->Now();
  std::vector<std::uint8_t> row(300, 2);
  for (std::uint16_t y = 0; y < 200; ++y) pc::MoveToMemory(0xA000, static_cast<std::uint16_t>(y * 320), row);
  machine->FlushChargedTime();
  // A row of 300 bytes takes 300 / 4 = 75 transfers, so 200 rows cost 15,000 transfers of 250 ns,
  // or 3.75 ms.
  EXPECT_EQ(machine->Now() - start, 200 * 75 * 250);  // block moves: four bytes a transfer
  EXPECT_EQ(machine->Video().Memory(199 * 320 + 299), 2);
}

TEST(Machine, LatchesAFrameAtEveryRefreshAndShowsWritesFromTheNextOne) {
  TestMachine machine;
  pc::Registers registers;
  registers.ax = 0x0013;
  pc::Intr(0x10, registers);
  const pc::Vga& vga = machine->Video();
  // Slightly past refresh 10, so that frame is latched and refresh 11 is still to come.
  machine->WaitUntil(vga.RefreshTime(10) + 1000);
  std::uint64_t latched = machine->DisplayedFrame().refresh;
  EXPECT_EQ(latched, 10u);
  pc::PokeByte(pc::GraphicsSegment, 0, 42);
  // The displayed frame is what refresh 10 latched, so the new byte in video memory does not show
  // in it yet.
  EXPECT_EQ(machine->DisplayedFrame().pixels[0], 0);
  machine->WaitUntil(vga.RefreshTime(11));
  EXPECT_EQ(machine->DisplayedFrame().pixels[0], 42);
  EXPECT_EQ(machine->DisplayedFrame().mode, pc::VideoMode::Graphics320x200);
}

TEST(Machine, AModeSetClearsTheScreenAndReloadsTheDefaultPalette) {
  TestMachine machine;
  pc::Registers registers;
  registers.ax = 0x0013;
  pc::Intr(0x10, registers);
  pc::PokeByte(pc::GraphicsSegment, 100, 9);
  pc::OutPort(pc::port::DacWriteIndex, 1);
  // Only the first of the entry's three components is sent, so the mode set comes with a palette
  // entry half written.
  pc::OutPort(pc::port::DacData, 63);
  registers.ax = 0x0013;
  pc::Intr(0x10, registers);
  EXPECT_EQ(machine->Video().Memory(100), 0);
  auto dac = machine->Video().Dac();
  // Three values make an entry: indexes 3 to 5 are colour 1, blue again, and 45 to 47 are colour
  // 15, white.
  EXPECT_EQ((std::array<int, 6>{dac[3], dac[4], dac[5], dac[45], dac[46], dac[47]}),
            (std::array<int, 6>{0, 0, 42, 63, 63, 63}));
}

TEST(Machine, TheTimeLimitStopsAWaitingProgram) {
  pc::MachineOptions options;
  options.limit = 2 * pc::NanosecondsPerSecond;
  TestMachine machine(options);
  EXPECT_THROW(machine->WaitFor(5 * pc::NanosecondsPerSecond), pc::TimeLimitReached);
  // The clock stops at the limit itself, not at the 5 s asked for.
  EXPECT_EQ(machine->Now(), 2 * pc::NanosecondsPerSecond);
}

TEST(Machine, AStopRequestEndsTheProgramAtItsNextContact) {
  TestMachine machine;
  machine->Schedule(3 * pc::NanosecondsPerSecond, [&machine] { machine->RequestStop(143); });
  int exitCode = machine.Run([&machine] {
    // The loop has no end of its own. The scheduled request comes at 3 s, during the waits, and
    // has to carry control out of the program for Run to return 143.
    for (;;) machine->WaitFor(pc::NanosecondsPerSecond / 10);
  });
  EXPECT_EQ(exitCode, 143);
}

TEST(Machine, TheDosClockRunsFromTheStartTime) {
  pc::MachineOptions options;
  options.startTime = {23, 59, 59, 50};
  TestMachine machine(options);
  // 23:59:59.50 plus 1.234 s passes midnight to 0:00:00.734, and the hundredths are cut to 73.
  machine->WaitFor(1'234'000'000);
  pc::TimeOfDay time = pc::GetTime();
  EXPECT_EQ((std::array<int, 4>{time.hours, time.minutes, time.seconds, time.hundredths}),
            (std::array<int, 4>{0, 0, 0, 73}));
}

TEST(MouseDriver, ReportsAndSetsItsPositionWithinItsRange) {
  TestMachine machine;
  pc::Registers registers;
  registers.ax = 3;
  pc::Intr(0x33, registers);
  EXPECT_EQ(registers.cx, 320);
  EXPECT_EQ(registers.dx, 100);
  pc::InputEvent motion;
  motion.kind = pc::InputEvent::Kind::MouseMotion;
  motion.dx = 1000;
  motion.dy = -7;
  machine->PostInput(motion);
  registers.ax = 3;
  pc::Intr(0x33, registers);
  // 320 + 1000 is held at the right edge, 639, while 100 - 7 = 93 is within range and stays.
  EXPECT_EQ(registers.cx, 639);
  EXPECT_EQ(registers.dx, 93);
  registers.ax = 4;
  registers.cx = 200;
  registers.dx = 150;
  pc::Intr(0x33, registers);
  registers.ax = 3;
  pc::Intr(0x33, registers);
  EXPECT_EQ(registers.cx, 200);
  EXPECT_EQ(registers.dx, 150);
}
