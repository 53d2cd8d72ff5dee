#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "BiosDataArea.h"
#include "DosFiles.h"
#include "Frame.h"
#include "InterruptVectors.h"
#include "Keyboard.h"
#include "Opl2Chip.h"
#include "RealClockWait.h"
#include "Registers.h"
#include "Time.h"
#include "Vga.h"

namespace pc {

enum class ClockKind { Emulated, Real };

struct MachineOptions {
  ClockKind clock = ClockKind::Emulated;
  TimeOfDay startTime;           // the DOS clock at power-on
  std::filesystem::path folder;  // DOS's current directory; empty: the process's
  Nanoseconds limit = NeverNs;   // emulated time limit
  // How the real clock sleeps; none: on a condition variable.
  std::shared_ptr<RealClockWait> realClockWait;
};

// Thrown on the program's thread when the program ends: by its own exit, a fatal error, or a
// stop from outside (a closed window, a signal). Nothing of the program catches it.
struct ProgramEnded {
  int exitCode;
  bool stoppedFromOutside = false;
};

// Thrown when the emulated clock reaches its limit with the program still running.
struct TimeLimitReached {
  Nanoseconds at;
};

// How the real clock paces the timeline (the emulated clock runs as fast as it can anyway).
enum class Pacing : std::uint8_t {
  WallClock,    // each refresh waits for its moment on the wall clock
  Paused,       // no refresh comes; the wall clock on the timeline stands still too
  FastForward,  // no refresh waits; the wall clock on the timeline keeps up with it
};

// Input from outside: a key for the BIOS, or motion for the mouse driver.
struct InputEvent {
  enum class Kind : std::uint8_t { Key, MouseMotion } kind = Kind::Key;
  KeyStroke key;
  int dx = 0, dy = 0;
};

// The emulated PC: one clock, and everything that hangs on it. The program runs on one thread
// and reaches the machine through the services in Services.h; front ends drive it from outside.
// Everything is the program's thread's, except what says "any thread": the wall clock, posted
// input and the stop request, which cross under the input lock.
class Machine {
 public:
  explicit Machine(const MachineOptions& options);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  ClockKind Clock() const { return clockKind; }
  // The program's time on both clocks: it advances by waits and by the modelled cost of work
  // only, never by what the host spends, so both clocks share one timeline.
  Nanoseconds Now() const { return now; }
  // Any thread: how far the wall clock has come on the machine's timeline. On the real clock
  // the machine runs ahead of it by less than a refresh.
  Nanoseconds WallNow() const;
  // Blocks the program until `time`, running every event due on the way, in time order. On the
  // real clock each refresh waits for its moment on the wall clock (MachineOptions'
  // realClockWait); a host that fell behind runs
  // the events without sleeping until it has caught up, so no later event moves.
  void WaitUntil(Nanoseconds time);
  void WaitFor(Nanoseconds duration) { WaitUntil(Now() + duration); }
  // Time that work on the slow video bus costs, 0.25 us a transfer: it is added to the clock in
  // batches, each as soon as it is whole. Inline, as every byte on the bus comes through here.
  void ChargeVideoTransfers(std::int64_t transfers) {
    chargedTransfers += transfers;
    if (chargedTransfers >= TransfersPerBatch) FlushChargedTime();
  }
  // How many more transfers make the batch whole: charging that many puts it on the clock.
  std::int64_t TransfersBeforeFlush() const { return TransfersPerBatch - chargedTransfers; }
  void FlushChargedTime();

  std::uint8_t InPort(std::uint16_t port);
  void OutPort(std::uint16_t port, std::uint8_t value);
  void Interrupt(std::uint8_t number, Registers& registers);
  [[noreturn]] void Exit(int exitCode);

  Vga& Video() { return vga; }
  const Vga& Video() const { return vga; }
  BiosDataArea& BiosData() { return biosData; }
  const BiosDataArea& BiosData() const { return biosData; }
  InterruptVectors& Vectors() { return vectors; }
  DosFiles& Files() { return files; }
  Opl2Chip& Chip() { return chip; }
  TimeOfDay TimeOfDayNow() const;

  // Mouse driver position in driver units: 0..639 across, 0..199 down.
  int MouseX() const { return mouseX; }
  int MouseY() const { return mouseY; }
  void SetMousePosition(int x, int y);

  // Changes the video mode as a BIOS mode set does, telling the front end first.
  void SetVideoMode(VideoMode mode);
  // The frame the display shows now: the one latched at the last refresh.
  const Frame& DisplayedFrame() const { return frames[displayedIndex]; }
  std::uint64_t Refreshes() const { return refreshes; }

  // --- Front ends ---
  // Runs `action` on the program's thread at `time` (emulated and real clock alike).
  void Schedule(Nanoseconds time, std::function<void()> action);
  // Any thread: input that arrives from outside. The machine takes at each refresh what had
  // arrived by its instant (on the emulated clock, all that has arrived) and delivers it at that
  // instant, so the moment the program first sees it is a point on the timeline that a replay
  // can name. Successive motions merge into one.
  void PostInput(const InputEvent& event);
  // Program's thread: the BIOS or the mouse driver takes the input now.
  void ApplyInput(const InputEvent& event);
  // Called on the program's thread with every input as it is applied, and its instant.
  void SetInputObserver(std::function<void(Nanoseconds, const InputEvent&)> observer) {
    inputObserver = std::move(observer);
  }
  // Called on the program's thread when the program moves the BIOS buffer's head past keys from
  // outside that it never read (it empties the buffer), with the instant each was applied.
  void SetKeyDiscardObserver(std::function<void(Nanoseconds)> observer) { keyDiscardObserver = std::move(observer); }
  // Program's thread: the BIOS's keyboard service took the oldest key; the program wrote into
  // the BIOS data area. They keep the instants of the waiting keys in step with the buffer.
  void KeyRead();
  void BiosDataWritten();
  // Any thread: ends the program at its next contact with the machine.
  void RequestStop(int exitCode);
  // Any thread: how the real clock paces the timeline from its next refresh on. Whatever came
  // before, pacing to the wall clock goes on from where the timeline is: a pause takes no time
  // on it, and a fast-forward leaves it ahead of where the wall clock would have it.
  void SetPacing(Pacing pacing);
  // Called on the program's thread with every latched frame.
  // `changed` says whether it looks different on a display from the frame before it; the first
  // frame a new sink gets always counts as changed, since the sink has seen none before it.
  using FrameSink = std::function<void(const Frame& frame, bool changed)>;
  void SetFrameSink(FrameSink sink) {
    frameSink = std::move(sink);
    sinkFed = false;
  }
  // Called with every port write of the program (not those of interrupt routines): a logic
  // analyser on the bus, for tests.
  void SetPortWriteObserver(std::function<void(std::uint16_t port, std::uint8_t value)> observer) {
    portWriteObserver = std::move(observer);
  }
  // Called on the program's thread just before every video mode change.
  void SetModeChangeHook(std::function<void()> hook) { modeChangeHook = std::move(hook); }
  // Receives every stereo sample the chip makes, in order, on the program's thread. Timer ticks
  // fall on exact sample positions and the chip is rendered as the timeline passes, on both
  // clocks; the real clock hands the samples over before each of its sleeps.
  void SetAudioSink(std::function<void(std::span<const std::int16_t>)> sink) { audioSink = std::move(sink); }
  // Brings the chip's output up to the program's present moment before the program writes to it.
  void SyncAudio();
  std::int64_t TimerTicks() const { return ticks; }

 private:
  void RunEventsUntil(Nanoseconds time);
  Nanoseconds NextEventTime() const;
  void PaceTo(Nanoseconds time, Nanoseconds waitEnd);
  Nanoseconds QuietUntil(Nanoseconds time, Nanoseconds waitEnd);
  void SetNextTickTime();  // after the ticks so far
  void RunTimerTick();
  void TakePostedInput();
  void CheckStop();
  Nanoseconds WallNowLocked() const;
  void LatchFrame(std::uint64_t refresh);
  Frame& SpareFrame() { return frames[1 - displayedIndex]; }
  std::uint8_t ReadInputStatus();
  void WriteAudioTo(std::int64_t sample);

  static constexpr Nanoseconds NanosecondsPerVideoTransfer = 250;
  // Batches of bus time shorter than this (250 us) are not worth a trip through the event loop.
  static constexpr std::int64_t TransfersPerBatch = 1'000;

  ClockKind clockKind;
  Nanoseconds now = 0;
  Nanoseconds limit;
  std::int64_t chargedTransfers = 0;  // not yet on the clock
  TimeOfDay startTime;

  Vga vga;
  BiosDataArea biosData;
  InterruptVectors vectors;
  DosFiles files;
  Opl2Chip chip;
  int mouseX = 320, mouseY = 100;

  // The frame displayed, and the spare that the next refresh latches into. A look ahead may latch
  // the spare early, to tell whether the refresh changes anything.
  std::array<Frame, 2> frames;
  int displayedIndex = 0;
  bool probeLatched = false;       // the spare holds the next refresh's frame
  bool probeSameOnScreen = false;  // which then looks as the displayed one does
  bool sinkFed = false;            // the frame sink has been given a frame
  std::uint64_t refreshes = 0;     // refreshes latched so far
  bool lastAccessWasStatusRead = false;
  std::uint8_t lastStatus = 0;
  // While a timer routine runs: it reaches the hardware directly and is never stopped half-way.
  bool insideTimerTick = false;

  std::multimap<Nanoseconds, std::function<void()>> scheduled;
  FrameSink frameSink;
  std::function<void()> modeChangeHook;
  std::function<void(std::uint16_t, std::uint8_t)> portWriteObserver;
  std::function<void(std::span<const std::int16_t>)> audioSink;
  std::function<void(Nanoseconds, const InputEvent&)> inputObserver;
  std::function<void(Nanoseconds)> keyDiscardObserver;
  std::deque<Nanoseconds> waitingKeyInstants;  // of the keys from outside in the BIOS buffer, oldest first

  // What crosses from other threads: posted input and the stop's exit code under the lock.
  std::shared_ptr<RealClockWait> realClockWait;
  mutable std::mutex inputMutex;
  struct PostedInput {
    InputEvent event;
    Nanoseconds arrival;  // on the timeline; 0 on the emulated clock, which takes all at once
  };
  std::deque<PostedInput> posted;
  std::atomic<bool> stopRequested{false};
  int stopExitCode = 0;
  // The wall clock's moment of the timeline's start, and the moment a pause began, under the
  // input lock; the pacing changes under it too, and its count of changes tells a sleep to wake.
  std::chrono::steady_clock::time_point wallStart;
  std::chrono::steady_clock::time_point pausedAt;
  std::atomic<Pacing> pacing{Pacing::WallClock};
  std::atomic<unsigned> pacingChanges{0};

  std::int64_t ticks = 0;
  // When the next refresh and the next timer tick fall: what every wait compares with, kept
  // from one to the next rather than computed again.
  Nanoseconds nextRefreshAt = 0;
  Nanoseconds nextTickAt = 0;
  std::vector<std::int16_t> audioScratch;
};

}  // namespace pc
