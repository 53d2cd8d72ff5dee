#include "Machine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "BiosServices.h"
#include "CursorShape.h"
#include "UsKeyboard.h"
#include "MouseDriver.h"
#include "Ports.h"

namespace pc {

namespace {
// A paused clock looks again this often, whatever its sleep is told.
constexpr auto PausedNap = std::chrono::seconds(1);

// Marks a timer routine as running for as long as it lives, and puts back what was before when
// the routine ends, by a throw too.
class TimerTickScope {
 public:
  explicit TimerTickScope(bool& inside) : flag(inside), before(std::exchange(inside, true)) {}
  ~TimerTickScope() { flag = before; }
  TimerTickScope(const TimerTickScope&) = delete;
  TimerTickScope& operator=(const TimerTickScope&) = delete;

 private:
  bool& flag;
  bool before;
};

// A position plus any motion, without overflow: the driver clamps it to its range anyway.
int ClampedSum(int position, int motion) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{position} + motion, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
}  // namespace

Machine::Machine(const MachineOptions& options)
    : clockKind(options.clock),
      limit(options.limit),
      startTime(options.startTime),
      files(options.folder),
      realClockWait(options.realClockWait ? options.realClockWait : std::make_shared<ConditionVariableWait>()),
      wallStart(std::chrono::steady_clock::now()) {
  keyboard::Reset(biosData);
  biosData.SetByte(BiosDataArea::VideoModeOffset, static_cast<std::uint8_t>(VideoMode::Text80x25));
  biosData.SetWord(BiosDataArea::TextColumnsOffset, TextColumns);
  vga.SetMode(VideoMode::Text80x25, 0);
  biosData.SetWord(BiosDataArea::CursorShapeOffset, cursor::DefaultShape);
  LatchFrame(0);
  SetNextTickTime();
  files.SetDiskClock([this](Nanoseconds duration) { WaitFor(duration); });
  files.SetWaitCheck([this] { CheckStop(); });
}

Machine::~Machine() = default;

Nanoseconds Machine::WallNow() const {
  std::lock_guard lock(inputMutex);
  return WallNowLocked();
}

Nanoseconds Machine::WallNowLocked() const {
  auto wall = pacing.load(std::memory_order_relaxed) == Pacing::Paused ? pausedAt : std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(wall - wallStart).count();
}

void Machine::SetPacing(Pacing wanted) {
  {
    std::lock_guard lock(inputMutex);
    if (pacing.load(std::memory_order_relaxed) == wanted) return;
    auto wall = std::chrono::steady_clock::now();
    if (pacing.load(std::memory_order_relaxed) == Pacing::Paused) wallStart += wall - pausedAt;
    if (wanted == Pacing::Paused) pausedAt = wall;
    pacing.store(wanted, std::memory_order_relaxed);
    pacingChanges.fetch_add(1, std::memory_order_release);
  }
  realClockWait->Wake();
}

void Machine::CheckStop() {
  if (stopRequested.load(std::memory_order_acquire)) {
    std::lock_guard lock(inputMutex);
    throw ProgramEnded{stopExitCode, true};
  }
}

void Machine::RequestStop(int exitCode) {
  {
    std::lock_guard lock(inputMutex);
    stopExitCode = exitCode;
  }
  stopRequested.store(true, std::memory_order_release);
  realClockWait->Wake();
}

void Machine::PostInput(const InputEvent& event) {
  {
    std::lock_guard lock(inputMutex);
    Nanoseconds arrival = clockKind == ClockKind::Real ? WallNowLocked() : 0;
    bool bothMotion = event.kind == InputEvent::Kind::MouseMotion && !posted.empty() &&
                      posted.back().event.kind == InputEvent::Kind::MouseMotion;
    if (bothMotion) {
      // The sum arrives with its last part.
      posted.back().event.dx = ClampedSum(posted.back().event.dx, event.dx);
      posted.back().event.dy = ClampedSum(posted.back().event.dy, event.dy);
      posted.back().arrival = arrival;
    } else {
      posted.push_back({event, arrival});
    }
  }
  realClockWait->Wake();
}

// Each posted input that has arrived becomes an event at this instant, after whatever else
// falls on it, as a scripted input at the same time would.
void Machine::TakePostedInput() {
  std::vector<InputEvent> events;
  {
    std::lock_guard lock(inputMutex);
    while (!posted.empty() && posted.front().arrival <= now) {
      events.push_back(posted.front().event);
      posted.pop_front();
    }
  }
  for (const InputEvent& event : events) scheduled.emplace(now, [this, event] { ApplyInput(event); });
}

void Machine::ApplyInput(const InputEvent& event) {
  if (inputObserver) inputObserver(now, event);
  if (event.kind == InputEvent::Kind::MouseMotion) {
    SetMousePosition(ClampedSum(mouseX, event.dx), ClampedSum(mouseY, event.dy));
  } else if (event.key.Word() == CtrlBreakKeyStroke.Word()) {
    // The BIOS empties its buffer, stores a zero word and raises its break flag.
    biosData.SetWord(BiosDataArea::KeyboardHeadOffset, biosData.Word(BiosDataArea::KeyboardTailOffset));
    waitingKeyInstants.clear();
    if (keyboard::Push(biosData, event.key)) waitingKeyInstants.push_back(now);
    std::uint8_t breakFlag = biosData.Byte(BiosDataArea::BreakFlagOffset) | BiosDataArea::BreakPressed;
    biosData.SetByte(BiosDataArea::BreakFlagOffset, breakFlag);
  } else if (keyboard::Push(biosData, event.key)) {
    waitingKeyInstants.push_back(now);
  }
}

void Machine::KeyRead() {
  if (!waitingKeyInstants.empty()) waitingKeyInstants.pop_front();
}

void Machine::BiosDataWritten() {
  if (waitingKeyInstants.empty()) return;  // most writes: the cursor, with no key waiting
  std::size_t waiting = keyboard::Contents(biosData).size();
  while (waitingKeyInstants.size() > waiting) {
    Nanoseconds instant = waitingKeyInstants.front();
    waitingKeyInstants.pop_front();
    if (keyDiscardObserver) keyDiscardObserver(instant);
  }
}

void Machine::SetMousePosition(int x, int y) {
  mouseX = std::clamp(x, 0, MouseDriverWidth - 1);
  mouseY = std::clamp(y, 0, MouseDriverHeight - 1);
}

void Machine::Schedule(Nanoseconds time, std::function<void()> action) { scheduled.emplace(time, std::move(action)); }

Nanoseconds Machine::NextEventTime() const {
  Nanoseconds next = std::min(nextRefreshAt, nextTickAt);
  if (!scheduled.empty()) next = std::min(next, scheduled.begin()->first);
  return next;
}

// The real clock's one rule: no refresh happens before the wall clock reaches it. A refresh is
// where the program meets the world (its frame is shown, posted input is taken), so between two
// refreshes it may run ahead unseen, in one go instead of a sleep for every little wait. When
// nothing can be seen or heard until later, it sleeps until then, or until input arrives, and
// then runs the refreshes on the way as a late host would.
// Before sleeping, the sound so far goes to the sink, so the device never waits for a tick.
// A change of pacing ends the sleep, which then starts again as the new pacing has it: a pause
// holds the refresh until it ends, a fast-forward lets it run at once.
void Machine::PaceTo(Nanoseconds time, Nanoseconds waitEnd) {
  if (clockKind != ClockKind::Real) return;
  SyncAudio();
  Nanoseconds until = std::max(time, QuietUntil(time, waitEnd));
  for (;;) {
    unsigned changes = pacingChanges.load(std::memory_order_acquire);
    Pacing paced;
    std::chrono::steady_clock::time_point wakeAt;
    {
      std::lock_guard lock(inputMutex);
      paced = pacing.load(std::memory_order_relaxed);
      if (paced == Pacing::FastForward) {
        wallStart = std::chrono::steady_clock::now() - std::chrono::nanoseconds(time);
        break;
      }
      wakeAt = paced == Pacing::Paused ? std::chrono::steady_clock::now() + PausedNap
                                       : wallStart + std::chrono::nanoseconds(until);
    }
    realClockWait->SleepUntil(wakeAt, [this, time, until, changes, paced] {
      if (stopRequested.load(std::memory_order_acquire)) return true;
      if (pacingChanges.load(std::memory_order_acquire) != changes) return true;
      if (paced == Pacing::Paused || until <= time) return false;  // input waits for this refresh anyway
      std::lock_guard lock(inputMutex);
      return !posted.empty();
    });
    CheckStop();
    if (paced == Pacing::WallClock && pacingChanges.load(std::memory_order_acquire) == changes) break;
  }
  CheckStop();
}

// How long the refreshes from the one at `time` up to `waitEnd` show what is shown and sound
// nothing, unless input arrives: while the program waits, nothing but a timer routine or a
// scheduled action could change them, and the chip has never played. 0 when the refresh at
// `time` may change something or nothing lies beyond it.
Nanoseconds Machine::QuietUntil(Nanoseconds time, Nanoseconds waitEnd) {
  if (waitEnd <= time || vectors.Get(TimerHookVector) != &BiosTimerHook || !chip.Silent()) return 0;
  Nanoseconds until = waitEnd;
  if (!scheduled.empty()) until = std::min(until, scheduled.begin()->first);
  std::uint64_t blink = NextBlinkChange(DisplayedFrame());
  if (blink != NoRefresh) until = std::min(until, vga.RefreshTime(blink));
  if (until <= time) return 0;
  {
    std::lock_guard lock(inputMutex);
    if (!posted.empty()) return 0;
  }
  vga.Latch(refreshes, SpareFrame());
  probeLatched = true;
  probeSameOnScreen = SameOnScreen(SpareFrame(), DisplayedFrame());
  return probeSameOnScreen ? until : 0;
}

void Machine::RunEventsUntil(Nanoseconds time) {
  for (;;) {
    Nanoseconds next = NextEventTime();
    if (next > time) break;
    now = std::max(now, next);
    if (nextRefreshAt == next) {
      PaceTo(next, time);
      LatchFrame(refreshes);
      TakePostedInput();
    } else if (nextTickAt == next) {
      WriteAudioTo(TickSample(ticks + 1));
      RunTimerTick();
    } else {
      auto entry = scheduled.begin();
      std::function<void()> action = std::move(entry->second);
      scheduled.erase(entry);
      action();
    }
  }
  now = std::max(now, time);
}

void Machine::WaitUntil(Nanoseconds time) {
  FlushChargedTime();
  CheckStop();
  if (time > limit) {
    RunEventsUntil(limit);
    throw TimeLimitReached{limit};
  }
  RunEventsUntil(time);
}

void Machine::FlushChargedTime() {
  std::int64_t transfers = std::exchange(chargedTransfers, 0);
  if (transfers > 0) WaitUntil(Now() + transfers * NanosecondsPerVideoTransfer);
}

void Machine::LatchFrame(std::uint64_t refresh) {
  // Nothing runs between the look ahead and the refresh it looked at.
  bool probed = std::exchange(probeLatched, false);
  if (!probed) vga.Latch(refresh, SpareFrame());
  displayedIndex = 1 - displayedIndex;
  refreshes = refresh + 1;
  nextRefreshAt = vga.RefreshTime(refreshes);
  if (!frameSink) return;
  // The spare now holds the frame before.
  bool same = probed ? probeSameOnScreen : SameOnScreen(DisplayedFrame(), SpareFrame());
  bool changed = !std::exchange(sinkFed, true) || !same;
  frameSink(DisplayedFrame(), changed);
}

void Machine::SetVideoMode(VideoMode mode) {
  FlushChargedTime();
  if (modeChangeHook) modeChangeHook();
  vga.SetMode(mode, Now());
  nextRefreshAt = vga.RefreshTime(refreshes);
  biosData.SetByte(BiosDataArea::VideoModeOffset, static_cast<std::uint8_t>(mode));
  biosData.SetWord(BiosDataArea::CursorPositionOffset, 0);
  biosData.SetWord(BiosDataArea::CursorShapeOffset, cursor::DefaultShape);
}

TimeOfDay Machine::TimeOfDayNow() const {
  std::int64_t startHundredths =
      ((startTime.hours * 60 + startTime.minutes) * 60 + startTime.seconds) * 100 + startTime.hundredths;
  std::int64_t hundredths = (startHundredths + Now() / 10'000'000) % (24 * 60 * 60 * 100);
  TimeOfDay time;
  time.hundredths = static_cast<int>(hundredths % 100);
  time.seconds = static_cast<int>(hundredths / 100 % 60);
  time.minutes = static_cast<int>(hundredths / 6000 % 60);
  time.hours = static_cast<int>(hundredths / 360000);
  return time;
}

std::uint8_t Machine::ReadInputStatus() {
  Nanoseconds time = Now();
  // Bit 3: vertical retrace; bit 0: display disabled, which includes the retrace.
  auto statusAt = [this](Nanoseconds at) -> std::uint8_t { return vga.InRetrace(at) ? 0x09 : 0x00; };
  std::uint8_t status = statusAt(time);
  if (lastAccessWasStatusRead && status == lastStatus) {
    // The program polls and nothing else happens: let the clock run to the bit's next change
    // instead of spinning, which is what the poll would have found.
    Nanoseconds edge = vga.NextRetraceEdge(time);
    WaitUntil(edge);
    status = statusAt(edge);
  }
  lastStatus = status;
  lastAccessWasStatusRead = true;
  return status;
}

std::uint8_t Machine::InPort(std::uint16_t port) {
  if (!insideTimerTick) {
    FlushChargedTime();
    CheckStop();
    if (port == port::InputStatus1) return ReadInputStatus();
    lastAccessWasStatusRead = false;
  }
  switch (port) {
    case port::CrtcData: return vga.ReadCrtcData();
    case port::OplIndex: return chip.ReadStatus();
    default: return 0xFF;
  }
}

void Machine::OutPort(std::uint16_t port, std::uint8_t value) {
  if (!insideTimerTick) {
    FlushChargedTime();
    CheckStop();
    lastAccessWasStatusRead = false;
    if (port == port::OplIndex || port == port::OplData) SyncAudio();
    if (portWriteObserver) portWriteObserver(port, value);
  }
  switch (port) {
    case port::DacWriteIndex: vga.WriteDacIndex(value); break;
    case port::DacData: vga.WriteDacData(value); break;
    case port::CrtcIndex: vga.WriteCrtcIndex(value); break;
    case port::CrtcData: vga.WriteCrtcData(value); break;
    case port::OplIndex: chip.WriteIndex(value); break;
    case port::OplData: chip.WriteData(value); break;
    default: break;
  }
}

void Machine::Interrupt(std::uint8_t number, Registers& registers) {
  FlushChargedTime();
  CheckStop();
  lastAccessWasStatusRead = false;
  switch (number) {
    case 0x10: BiosVideoService(*this, registers); break;
    case 0x15: BiosSystemService(*this, registers); break;
    case 0x16: BiosKeyboardService(*this, registers); break;
    case 0x33: MouseDriverService(*this, registers); break;
    default: break;
  }
}

void Machine::Exit(int exitCode) {
  FlushChargedTime();
  throw ProgramEnded{exitCode};
}

void Machine::SetNextTickTime() { nextTickAt = SampleTime(TickSample(ticks + 1)); }

void Machine::RunTimerTick() {
  ++ticks;
  SetNextTickTime();
  const InterruptRoutine* routine = vectors.Get(TimerHookVector);
  if (routine == nullptr) return;
  TimerTickScope inside(insideTimerTick);
  routine->entry(*this);
}

void Machine::WriteAudioTo(std::int64_t sample) {
  std::int64_t count = sample - chip.SamplesRendered();
  if (count <= 0) return;
  if (!audioSink) {
    chip.Render(nullptr, static_cast<int>(count));
    return;
  }
  audioScratch.resize(static_cast<std::size_t>(count) * 2);
  chip.Render(audioScratch.data(), static_cast<int>(count));
  audioSink(audioScratch);
}

void Machine::SyncAudio() { WriteAudioTo(SamplesBefore(now)); }

}  // namespace pc
