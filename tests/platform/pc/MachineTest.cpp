#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "pc/CursorShape.h"
#include "pc/Ports.h"
#include "pc/Services.h"
#include "support/Mode13h.h"
#include "support/TestMachine.h"
#include "toolkit/VgaHelpers.h"

using testing_support::EnterMode13h;
using testing_support::PixelAt;
using testing_support::TestMachine;

namespace {
int TicksSeen = 0;
const pc::InterruptRoutine CountingHook{"counting", [](pc::Machine&) { ++TicksSeen; }};
// A front end's own sleep without a thread of its own, as a browser's: the input handler runs
// during the sleep, which looks at `woken` between short naps.
class SleepWithHandler final : public pc::RealClockWait {
 public:
  void SleepUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& woken) override {
    ++sleeps;
    if (handler) std::exchange(handler, {})();
    while (!woken() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Wake() override { ++wakes; }
  std::function<void()> handler;
  int sleeps = 0, wakes = 0;
};

// Writes a port, as the music player's routine does, then ends the program.
const pc::InterruptRoutine EndingHook{"ending", [](pc::Machine& machine) {
                                        machine.OutPort(pc::port::DacWriteIndex, 1);
                                        machine.Exit(7);
                                      }};
}  // namespace

TEST(Machine, TimerTicksCallVector1CAtTheBiosRate) {
  TestMachine machine;
  EXPECT_STREQ(pc::GetIntVec(pc::TimerHookVector)->name, "bios");
  TicksSeen = 0;
  pc::SetIntVec(pc::TimerHookVector, &CountingHook);
  machine->WaitFor(100 * pc::NanosecondsPerSecond);
  // 1,193,182 / 65,536 = 18.2065 Hz
  EXPECT_EQ(TicksSeen, 1820);
  EXPECT_EQ(machine->TimerTicks(), 1820);
}

// A routine's port accesses are the hardware's, not the program's; a routine that throws leaves
// the program's own accesses as they were.
TEST(Machine, AfterATimerRoutineThrewThePortsAreTheProgramsAgain) {
  TestMachine machine;
  std::vector<std::uint8_t> written;
  machine->SetPortWriteObserver([&written](std::uint16_t, std::uint8_t value) { written.push_back(value); });
  pc::SetIntVec(pc::TimerHookVector, &EndingHook);
  EXPECT_THROW(machine->WaitFor(pc::NanosecondsPerSecond), pc::ProgramEnded);
  pc::SetIntVec(pc::TimerHookVector, &pc::BiosTimerHook);
  pc::OutPort(pc::port::DacWriteIndex, 2);
  EXPECT_EQ(written, std::vector<std::uint8_t>{2});
}

TEST(Machine, VideoMemoryCostsBusTime) {
  TestMachine machine;
  EnterMode13h();
  pc::Nanoseconds start = machine->Now();
  for (std::uint16_t i = 0; i < 40'000; ++i) pc::PokeByte(pc::GraphicsSegment, i, 1);
  machine->FlushChargedTime();
  EXPECT_EQ(machine->Now() - start, 40'000 * 250);  // single writes: 0.25 us each
  start = machine->Now();
  std::vector<std::uint8_t> row(300, 2);
  for (std::uint16_t y = 0; y < 200; ++y)
    pc::MoveToMemory(pc::GraphicsSegment, static_cast<std::uint16_t>(y * 320), row);
  machine->FlushChargedTime();
  EXPECT_EQ(machine->Now() - start, 200 * 75 * 250);  // block moves: four bytes a transfer
  EXPECT_EQ(PixelAt(*machine, 299, 199), 2);
}

// A run of single reads puts its batches on the clock after the same bytes as the reads one by
// one: a write that falls on a batch's end is seen from the same byte on, and the time is theirs.
TEST(Machine, ARunOfSingleReadsStepsTheClockAsTheReadsOneByOne) {
  struct Reading {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(2500);
    pc::Nanoseconds unflushed = 0;  // the time reached before the last, partial batch is flushed
    pc::Nanoseconds flushed = 0;
  };
  auto read = [](bool asRun) {
    TestMachine machine;
    EnterMode13h();
    machine->FlushChargedTime();
    const pc::Nanoseconds start = machine->Now();
    pc::MoveToMemory(pc::GraphicsSegment, 10'000, std::vector<std::uint8_t>(1200, 5));  // 300 transfers
    machine->Schedule(start + 250'000, [&machine] {
      for (int x = 0; x < 3000; ++x) PixelAt(*machine, x % 320, x / 320) = 1;
    });
    Reading reading;
    if (asRun) {
      pc::PeekBytes(reading.bytes, pc::GraphicsSegment, 0);
    } else {
      for (std::uint16_t i = 0; i < reading.bytes.size(); ++i) reading.bytes[i] = pc::PeekByte(pc::GraphicsSegment, i);
    }
    reading.unflushed = machine->Now() - start;
    machine->FlushChargedTime();
    reading.flushed = machine->Now() - start;
    return reading;
  };
  const Reading single = read(false);
  const Reading run = read(true);
  // The batch is whole after 700 more transfers: each read is taken before its transfer is charged.
  EXPECT_EQ(std::count(single.bytes.begin(), single.bytes.begin() + 700, 0), 700);
  EXPECT_EQ(std::count(single.bytes.begin() + 700, single.bytes.end(), 1), 1800);
  EXPECT_EQ(single.unflushed, 2 * 250'000);
  EXPECT_EQ(single.flushed, (300 + 2500) * 250);
  EXPECT_EQ(run.bytes, single.bytes);
  EXPECT_EQ(run.unflushed, single.unflushed);
  EXPECT_EQ(run.flushed, single.flushed);
}

// Where a run leaves video memory, or is not in it, it reads what single reads read.
TEST(Machine, ARunOfSingleReadsOutsideVideoMemoryReadsAsSingleReads) {
  struct Case {
    std::uint16_t segment, offset;
    std::vector<std::uint8_t> expected;
  };
  TestMachine machine;
  EnterMode13h();
  PixelAt(*machine, 319, 199) = 4;
  PixelAt(*machine, 0, 0) = 6;
  for (const Case& c : {
           Case{pc::GraphicsSegment, 0xF9FF, {4, 0}},          // the screen's last pixel, then past the screen
           Case{pc::GraphicsSegment, 0xFFFF, {0, 6, 0}},       // the offset wraps round the segment
           Case{pc::TextSegment, 0x7FFF, {0, 0xFF, 0xFF}},     // the text memory ends
           Case{0x1234, 0, {0xFF, 0xFF}},                      // nothing there
           Case{pc::BiosDataArea::Segment, 0x49, {0x13, 80}},  // the mode, the columns' low byte
       }) {
    std::vector<std::uint8_t> bytes(c.expected.size());
    machine->FlushChargedTime();
    const pc::Nanoseconds start = machine->Now();
    pc::PeekBytes(bytes, c.segment, c.offset);
    machine->FlushChargedTime();
    const pc::Nanoseconds runTime = machine->Now() - start;
    std::vector<std::uint8_t> single(c.expected.size());
    for (std::size_t i = 0; i < single.size(); ++i)
      single[i] = pc::PeekByte(c.segment, static_cast<std::uint16_t>(c.offset + i));
    machine->FlushChargedTime();
    EXPECT_EQ(bytes, c.expected) << c.segment << ":" << c.offset;
    EXPECT_EQ(machine->Now() - start, 2 * runTime) << c.segment << ":" << c.offset;
  }
}

TEST(Machine, LatchesAFrameAtEveryRefreshAndShowsWritesFromTheNextOne) {
  TestMachine machine;
  EnterMode13h();
  const pc::Vga& vga = machine->Video();
  machine->WaitUntil(vga.RefreshTime(10) + 1000);
  std::uint64_t latched = machine->DisplayedFrame().refresh;
  EXPECT_EQ(latched, 10u);
  pc::PokeByte(pc::GraphicsSegment, 0, 42);
  EXPECT_EQ(machine->DisplayedFrame().pixels[0], 0);
  machine->WaitUntil(vga.RefreshTime(11));
  EXPECT_EQ(machine->DisplayedFrame().pixels[0], 42);
  EXPECT_EQ(machine->DisplayedFrame().mode, pc::VideoMode::Graphics320x200);
}

// The frame sink hears with each frame whether it looks different from the one before: the
// first frame it gets always does, then the cursor's blink every 8 refreshes and a write to the
// screen. The real clock, whose quiet waits look ahead at the next frame, tells the same.
TEST(Machine, TheFrameSinkHearsWhichFramesChangeTheScreen) {
  for (pc::ClockKind clock : {pc::ClockKind::Emulated, pc::ClockKind::Real}) {
    SCOPED_TRACE(clock == pc::ClockKind::Real ? "real clock" : "emulated clock");
    pc::MachineOptions options;
    options.clock = clock;
    TestMachine machine(options);
    const pc::Vga& vga = machine->Video();
    std::vector<std::uint64_t> changedAt;
    auto sink = [&changedAt](const pc::Frame& frame, bool changed) {
      if (changed) changedAt.push_back(frame.refresh);
    };
    machine->SetFrameSink(sink);
    machine->WaitUntil(vga.RefreshTime(20) + 1000);
    pc::PokeByte(pc::TextSegment, 0, 'x');
    machine->WaitUntil(vga.RefreshTime(30));
    EXPECT_EQ(changedAt, (std::vector<std::uint64_t>{1, 8, 16, 21, 24}));
    changedAt.clear();
    machine->SetFrameSink(sink);
    machine->WaitUntil(vga.RefreshTime(31));
    EXPECT_EQ(changedAt, std::vector<std::uint64_t>{31}) << "a new sink has seen no frame before";
  }
}

TEST(Machine, AModeSetClearsTheScreenAndReloadsTheDefaultPalette) {
  TestMachine machine;
  EnterMode13h();
  pc::PokeByte(pc::GraphicsSegment, 100, 9);
  pc::OutPort(pc::port::DacWriteIndex, 1);
  pc::OutPort(pc::port::DacData, 63);
  EnterMode13h();
  EXPECT_EQ(PixelAt(*machine, 100, 0), 0);
  auto dac = machine->Video().Dac();
  EXPECT_EQ((std::array<int, 6>{dac[3], dac[4], dac[5], dac[45], dac[46], dac[47]}),
            (std::array<int, 6>{0, 0, 42, 63, 63, 63}));
}

TEST(Machine, TheTimeLimitStopsAWaitingProgram) {
  pc::MachineOptions options;
  options.limit = 2 * pc::NanosecondsPerSecond;
  TestMachine machine(options);
  EXPECT_THROW(machine->WaitFor(5 * pc::NanosecondsPerSecond), pc::TimeLimitReached);
  EXPECT_EQ(machine->Now(), 2 * pc::NanosecondsPerSecond);
}

TEST(Machine, AStopRequestEndsTheProgramAtItsNextContact) {
  TestMachine machine;
  machine->Schedule(3 * pc::NanosecondsPerSecond, [&machine] { machine->RequestStop(143); });
  int exitCode = machine.Run([&machine] {
    for (;;) machine->WaitFor(pc::NanosecondsPerSecond / 10);
  });
  EXPECT_EQ(exitCode, 143);
}

TEST(Machine, TheDosClockRunsFromTheStartTime) {
  pc::MachineOptions options;
  options.startTime = {23, 59, 59, 50};
  TestMachine machine(options);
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
  machine->ApplyInput(motion);
  registers.ax = 3;
  pc::Intr(0x33, registers);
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

// Input from outside waits for the next refresh and is applied at its instant, after whatever
// else falls on it; motions posted in between arrive as one.
TEST(Machine, PostedInputReachesTheProgramAtTheNextRefresh) {
  TestMachine machine;
  std::vector<std::pair<pc::Nanoseconds, pc::InputEvent>> applied;
  machine->SetInputObserver(
      [&applied](pc::Nanoseconds time, const pc::InputEvent& event) { applied.emplace_back(time, event); });
  machine->WaitUntil(machine->Video().RefreshTime(3) + 1000);
  pc::InputEvent motion;
  motion.kind = pc::InputEvent::Kind::MouseMotion;
  motion.dx = 5;
  motion.dy = -2;
  machine->PostInput(motion);
  machine->PostInput(motion);
  pc::InputEvent key;
  key.key = {0x1E, 'a'};
  machine->PostInput(key);
  machine->PostInput(motion);
  machine->WaitUntil(machine->Video().RefreshTime(4) - 1);
  EXPECT_EQ(machine->MouseX(), 320);
  EXPECT_TRUE(applied.empty());
  machine->WaitUntil(machine->Video().RefreshTime(4));
  EXPECT_EQ(machine->MouseX(), 335);
  EXPECT_EQ(machine->MouseY(), 94);
  ASSERT_EQ(applied.size(), 3u);
  for (const auto& [time, event] : applied) EXPECT_EQ(time, machine->Video().RefreshTime(4));
  EXPECT_EQ(applied[0].second.dx, 10);
  EXPECT_EQ(applied[1].second.key.Word(), 0x1E61);
  EXPECT_EQ(applied[2].second.dx, 5);
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()), std::vector<std::uint16_t>{0x1E61});
}

// On the real clock the timeline is the emulated one: what the host spends between waits
// costs the program nothing, the waits sleep until the wall clock reaches the machine's time,
// and a host that fell behind catches up instead of moving every later event.
TEST(Machine, TheRealClockKeepsTheEmulatedTimelineAndCatchesUp) {
  auto run = [](pc::ClockKind clock) {
    pc::MachineOptions options;
    options.clock = clock;
    TestMachine machine(options);
    auto start = std::chrono::steady_clock::now();
    if (clock == pc::ClockKind::Real) std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a late host
    for (int step = 0; step < 30; ++step) machine->WaitFor(10'000'000);
    auto wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return std::tuple{machine->Now(), machine->Refreshes(), machine->TimerTicks(), wallMs, machine->WallNow()};
  };
  auto [emulatedNow, emulatedRefreshes, emulatedTicks, emulatedWallMs, emulatedWallNow] = run(pc::ClockKind::Emulated);
  auto [realNow, realRefreshes, realTicks, realWallMs, realWallNow] = run(pc::ClockKind::Real);
  EXPECT_EQ(realNow, 300'000'000);
  EXPECT_EQ(realNow, emulatedNow);
  EXPECT_EQ(realRefreshes, emulatedRefreshes);
  EXPECT_EQ(realTicks, emulatedTicks);
  EXPECT_GE(realWallNow, realNow);
  EXPECT_LT(realWallMs, 500) << "the 300 ms of waits were not added to the 300 ms the host lost";
}

// A program in a long wait with nothing to show or sound lets the real clock sleep through the
// refreshes; input arriving then still reaches the program at the first refresh at or after its
// arrival, and every refresh on the way is latched, in order.
TEST(Machine, InputInAQuietWaitOnTheRealClockArrivesAtTheNextRefresh) {
  pc::MachineOptions options;
  options.clock = pc::ClockKind::Real;
  TestMachine machine(options);
  toolkit::SetCursorShape(pc::cursor::OffBit, 0);
  std::vector<std::uint64_t> latched;
  machine->SetFrameSink([&latched](const pc::Frame& frame, bool) { latched.push_back(frame.refresh); });
  std::vector<pc::Nanoseconds> applied;
  machine->SetInputObserver([&applied](pc::Nanoseconds time, const pc::InputEvent&) { applied.push_back(time); });
  pc::Nanoseconds postedAfter = 0, postedBefore = 0;
  std::thread host([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pc::InputEvent key;
    key.key = {0x1E, 'a'};
    postedAfter = machine->WallNow();
    machine->PostInput(key);
    postedBefore = machine->WallNow();
  });
  pc::Nanoseconds start = machine->Now();
  machine->WaitFor(400'000'000);
  host.join();
  EXPECT_EQ(machine->Now(), start + 400'000'000);
  ASSERT_EQ(applied.size(), 1u);
  const pc::Vga& vga = machine->Video();
  std::uint64_t at = vga.FirstRefreshAtOrAfter(applied[0]);
  EXPECT_EQ(vga.RefreshTime(at), applied[0]) << "applied at a refresh";
  EXPECT_GE(applied[0], postedAfter);
  EXPECT_LT(vga.RefreshTime(at - 1), postedBefore) << "not a refresh later than the next";
  ASSERT_FALSE(latched.empty());
  for (std::size_t i = 1; i < latched.size(); ++i) EXPECT_EQ(latched[i], latched[i - 1] + 1);
  EXPECT_EQ(latched.back() + 1, machine->Refreshes());
}

// The real clock sleeps the front end's way when it brings one: input that comes in during a
// long quiet sleep ends it at once and reaches the program at the next refresh, on one thread.
TEST(Machine, TheRealClockSleepsTheFrontEndsWay) {
  auto sleep = std::make_shared<SleepWithHandler>();
  pc::MachineOptions options;
  options.clock = pc::ClockKind::Real;
  options.realClockWait = sleep;
  TestMachine machine(options);
  toolkit::SetCursorShape(pc::cursor::OffBit, 0);
  std::vector<std::pair<pc::Nanoseconds, pc::Nanoseconds>> applied;  // on the timeline, on the wall clock
  machine->SetInputObserver(
      [&](pc::Nanoseconds time, const pc::InputEvent&) { applied.emplace_back(time, machine->WallNow()); });
  machine->WaitFor(50'000'000);  // the cursor's blink off the screen
  pc::Nanoseconds posted = 0;
  sleep->handler = [&] {
    pc::InputEvent key;
    key.key = {0x1E, 'a'};
    posted = machine->WallNow();
    machine->PostInput(key);
  };
  pc::Nanoseconds start = machine->Now();
  machine->WaitFor(600'000'000);
  EXPECT_EQ(machine->Now(), start + 600'000'000);
  EXPECT_GT(sleep->sleeps, 1);
  EXPECT_EQ(sleep->wakes, 1);
  ASSERT_EQ(applied.size(), 1u);
  const pc::Vga& vga = machine->Video();
  EXPECT_EQ(applied[0].first, vga.RefreshTime(vga.FirstRefreshAtOrAfter(posted)));
  EXPECT_LT(applied[0].second - posted, 300'000'000) << "the quiet sleep did not end with the input";
}
