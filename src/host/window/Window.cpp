#include "Window.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "FrameMailbox.h"
#include "PlayControls.h"
#include "SdlKeys.h"
#include "WindowDisplay.h"
#include "WindowShotDesk.h"
#include "host/capture/NumberedShots.h"
#include "host/capture/Png.h"
#include "host/message/ErrorLine.h"
#include "WindowLayout.h"
#include "host/run/MachineSetup.h"
#include "host/run/CaptureHub.h"
#include "host/run/PointerMotion.h"
#include "host/run/StartScreen.h"
#include "host/run/StopSignals.h"
#include "host/sound/SdlAudio.h"
#include "host/sound/SdlSession.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/MouseDriver.h"

namespace host {

namespace {

// How long a stopped program may take to reach its next contact with the machine.
constexpr auto StopPatience = std::chrono::seconds(2);

// Wakes SDL's event loop from any thread; wakes that come while one is pending are merged.
class MainThreadWaker {
 public:
  MainThreadWaker() : eventType(SDL_RegisterEvents(1)) {}
  void Wake() {
    if (pending.exchange(true)) return;
    SDL_Event event{};
    event.type = eventType;
    if (SDL_PushEvent(&event) <= 0) pending = false;  // not started yet, or the queue is full
  }
  // Called when the event is taken, before looking at what it announces.
  bool Taken(const SDL_Event& event) {
    if (event.type != eventType) return false;
    pending = false;
    return true;
  }

 private:
  Uint32 eventType;
  std::atomic<bool> pending{false};
};

class WindowRun {
 public:
  WindowRun(const HostOptions& options, const pc::TimeOfDay& startTime, const ProgramDescriber& describeProgram,
            WindowDisplay& windowDisplay, MainThreadWaker& mainWaker, WindowReport* runReport)
      : display(windowDisplay),
        waker(mainWaker),
        report(runReport),
        machine(MachineOptionsFor(options, pc::ClockKind::Real, startTime)),
        shots([&mainWaker] { mainWaker.Wake(); }),
        controls(machine, audio, windowDisplay, options.volume.value_or(FullVolume)) {
    PrepareStartScreen(machine, options.cursor);
    machine.Video().Latch(machine.Refreshes(), current->frame);
    FrontEndOutlets outlets;
    // Most text-mode refreshes change nothing on screen: those stay on this thread.
    outlets.frames = [this](const pc::Frame& frame, bool changed) {
      if (!changed) return;
      if (mailbox.Post(frame, machine.Video().RefreshTime(frame.refresh))) waker.Wake();
    };
    if (audio.HasDevice()) {
      outlets.sound = [this](std::span<const std::int16_t> stereo) {
        if (!controls.FastForwarding()) audio.Play(stereo);
      };
    }
    outlets.shots = [this](const std::filesystem::path& path) { shots.Take(path); };
    outlets.liveVideos = true;
    captures.emplace(machine, options, startTime, describeProgram, std::move(outlets));
  }

  // Returns the process's exit code.
  int Run(const Program& program, const StopSignals& signals) {
    pc::CurrentMachineScope inUse(machine);
    std::future<void> programReturned = returned.get_future();
    std::future<int> runEnd;
    try {
      runEnd = std::async(std::launch::async, [this, &program] { return RunProgram(program); });
    } catch (const std::system_error& error) {
      throw std::runtime_error("cannot start a thread: " + error.code().message());
    }
    int stopCode = RunEventLoop(signals);
    if (stopCode >= 0) {
      stoppedFromOutside = true;
      machine.RequestStop(stopCode);
      shots.Close();
      audio.Stop();
    }
    // A stopped program is given a moment to reach the machine again; its captures then all the
    // time they take to be completed.
    if (programReturned.wait_for(StopPatience) != std::future_status::ready) {
      SayError("the program did not stop; leaving it");
      std::_Exit(stopCode >= 0 ? stopCode : CannotStartExitCode);
    }
    int exitCode = runEnd.get();
    audio.Stop();
    return exitCode;
  }

 private:
  // The program's thread.
  int RunProgram(const Program& program) {
    int exitCode = captures->RunProgram(program);
    returned.set_value();
    exitCode = captures->EndRun(exitCode, [this] { return stoppedFromOutside.load(); });
    programEnded = true;
    waker.Wake();
    return exitCode;
  }

  // Until the program ends (-1) or the run is stopped from outside (the stop's exit code). A
  // window that cannot be drawn stops the run with code 1.
  int RunEventLoop(const StopSignals& signals) {
    try {
      bool redraw = true;
      for (;;) {
        if (signals.Caught() != 0) return StopExitCode(signals.Caught());
        if (windowClosed) return 0;
        if (programEnded) return -1;
        // Only frames that change the screen are posted: one not fresh is the one shown.
        bool fresh = mailbox.TakeNewest(current);
        controls.ShowRecording(captures->LiveVideoWanted());  // a video that failed ends by itself
        if (std::optional<std::filesystem::path> shot = shots.Waiting()) {
          shots.Finish(SaveShot(*shot, fresh));
        } else if (fresh || redraw) {
          display.Show(current->frame, fresh, redraw);
        }
        if (fresh && report != nullptr) report->presentationLags.push_back(machine.WallNow() - current->refreshTime);
        if (report != nullptr && report->firstFrameShown == std::chrono::steady_clock::time_point{}) {
          report->firstFrameShown = std::chrono::steady_clock::now();
        }
        SDL_Event event;
        redraw = false;
        if (fresh) {
          // More frames are on their way: the next is looked for when the display can show it.
          if (SDL_WaitEventTimeout(&event, display.MillisecondsToNextRefresh()) == 0) continue;
        } else if (SDL_WaitEvent(&event) == 0) {
          throw std::runtime_error(std::string("no events: ") + SDL_GetError());
        }
        redraw = Handle(event);
        while (SDL_PollEvent(&event) != 0) redraw = Handle(event) || redraw;
      }
    } catch (const std::exception& error) {
      SayError(error);
      return CannotStartExitCode;
    }
  }

  std::string SaveShot(const std::filesystem::path& path, bool fresh) {
    try {
      SavePng(path, display.ShowAndCapture(current->frame, fresh));
      return {};
    } catch (const std::runtime_error& error) {
      return error.what();
    }
  }

  // True when the window must be drawn again.
  bool Handle(const SDL_Event& event) {
    if (waker.Taken(event)) return false;
    switch (event.type) {
      case SDL_QUIT: windowClosed = true; return false;
      case SDL_KEYDOWN: HandleKey(event.key); return false;
      case SDL_KEYUP:
        if (event.key.keysym.scancode == SDL_SCANCODE_F12) controls.HoldFastForward(false);
        return false;
      case SDL_MOUSEMOTION: HandleMotion(event.motion); return false;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: display.ForgetTextures(); return true;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) controls.HoldFastForward(false);
        return event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED;
      default: return false;
    }
  }

  void HandleKey(const SDL_KeyboardEvent& key) {
    if (std::optional<WindowHotkey> hotkey = WindowHotkeyFor(key.keysym)) {
      if (key.repeat == 0) HandleHotkey(*hotkey);
      return;
    }
    if (controls.Paused()) return;  // a paused program hears nothing
    // Held keys come again at the host's repeat rate, as the keyboard's typematic repeat did.
    if (std::optional<pc::KeyStroke> stroke = BiosKeyStrokeFor(key.keysym)) {
      pc::InputEvent input;
      input.kind = pc::InputEvent::Kind::Key;
      input.key = *stroke;
      machine.PostInput(input);
    }
  }

  void HandleHotkey(WindowHotkey hotkey) {
    switch (hotkey) {
      case WindowHotkey::Fullscreen: display.ToggleFullscreen(); break;
      case WindowHotkey::Shot: numberedShots.Save(current->frame); break;
      case WindowHotkey::Video: ToggleVideo(); break;
      case WindowHotkey::Pause: controls.TogglePause(); break;
      case WindowHotkey::FastForward: controls.HoldFastForward(true); break;
      case WindowHotkey::Mute: controls.ToggleMute(); break;
      case WindowHotkey::VolumeDown: controls.StepVolume(-1); break;
      case WindowHotkey::VolumeUp: controls.StepVolume(1); break;
    }
  }

  // A video of the session from the next refresh, into the current folder under the next free
  // number; or the end of the one going.
  void ToggleVideo() {
    if (captures->LiveVideoWanted()) {
      captures->EndLiveVideo();
    } else {
      captures->StartLiveVideo(NextNumberedFiles({}, lastVideoNumber, {".mp4"}).front());
    }
    controls.ShowRecording(captures->LiveVideoWanted());
  }

  // One picture width of motion spans the driver's 640 units, one picture height its 200.
  void HandleMotion(const SDL_MouseMotionEvent& motion) {
    if (controls.Paused()) return;
    Rect picture = display.PictureInWindow();
    pc::InputEvent input;
    input.kind = pc::InputEvent::Kind::MouseMotion;
    input.dx = motionX.Take(motion.xrel, picture.width, pc::MouseDriverWidth);
    input.dy = motionY.Take(motion.yrel, picture.height, pc::MouseDriverHeight);
    if (input.dx != 0 || input.dy != 0) machine.PostInput(input);
  }

  WindowDisplay& display;
  MainThreadWaker& waker;
  WindowReport* report;
  SdlAudio audio;  // before the machine, whose wall clock starts when it is made
  pc::Machine machine;
  FrameMailbox mailbox;
  WindowShotDesk shots;
  PlayControls controls;
  std::unique_ptr<LatchedFrame> current = std::make_unique<LatchedFrame>();
  std::optional<CaptureHub> captures;  // once the start screen is set
  std::promise<void> returned;         // kept when the program has returned, before its captures end
  NumberedShots numberedShots;         // into the current folder
  int lastVideoNumber = 0;             // of the videos there
  MotionToUnits motionX, motionY;
  bool windowClosed = false;
  std::atomic<bool> programEnded{false};
  std::atomic<bool> stoppedFromOutside{false};
};

// Without a display named in the environment there is nothing to look for. A Wayland display
// is reached through a socket in XDG_RUNTIME_DIR, unless it is named by its full path; without
// that folder SDL is kept from trying it, whose library would say so in a line of its own.
bool DisplayNamed() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
  std::error_code unreadable;
  bool waylandReachable = (wayland != nullptr && wayland[0] == '/') ||
                          (runtimeFolder != nullptr && std::filesystem::is_directory(runtimeFolder, unreadable));
  if (!waylandReachable) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (std::getenv("DISPLAY") != nullptr || (wayland != nullptr && waylandReachable)) return true;
  SDL_SetError(wayland != nullptr ? "WAYLAND_DISPLAY is set, but XDG_RUNTIME_DIR is no folder"
                                  : "neither DISPLAY nor WAYLAND_DISPLAY is set");
  return false;
}

// SDL falls back to drawing off screen when it finds no display; a window nobody sees is no
// window, unless that driver was asked for by name.
bool ShowsWindows() {
  std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted != nullptr && driver == wanted) return true;
  if (driver == "offscreen" || driver == "dummy") {
    SDL_SetError("no display found");
    return false;
  }
  return true;
}

}  // namespace

int RunWindow(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram,
              WindowReport* report) {
  if (!CaptureTargetsWritable(options)) return BadCaptureExitCode;
  try {
    pc::TimeOfDay startTime = StartTimeOfDay(options.timeOfDay);
    SdlSession session;
    MainThreadWaker waker;
    // Before SDL starts any thread of its own, so that every thread leaves the signals to it.
    StopSignals signals([&waker](int) { waker.Wake(); });
    if (!DisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !ShowsWindows()) {
      SayError(std::string("no display to open the window on (") + SDL_GetError() + "); --headless runs without one");
      return CannotStartExitCode;
    }
    std::unique_ptr<WindowDisplay> display = OpenWindowDisplay(options);
    if (options.verbose) SayError("the window is drawn by " + display->Description());
    WindowRun run(options, startTime, describeProgram, *display, waker, report);
    return run.Run(program, signals);
  } catch (const std::exception& error) {
    SayError(error);
    return CannotStartExitCode;
  }
}

}  // namespace host
