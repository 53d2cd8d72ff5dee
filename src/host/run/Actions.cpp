/*
 * Places scripted actions on a machine's clock, its mode changes or the end of a run, and carries
 * them out there. They all end in Perform: keys and mouse motion go straight to the machine, while
 * captures pass through the caller's capture step, which deals with a failed write. One naming
 * function serves both the early check of the targets and the later writing.
 */
#include "Actions.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "host/capture/AtomicFile.h"
#include "host/capture/ScreenShot.h"
#include "host/capture/TextScreen.h"
#include "host/message/ErrorLine.h"
#include "host/message/Quoted.h"

namespace host {

ActionRunner::ActionRunner(pc::Machine& target, ProgramDescriber describer, ShotTaker shotTaker,
                           CaptureStep captureStep)
    : machine(target),
      describeProgram(std::move(describer)),
      takeShot(std::move(shotTaker)),
      runCaptureStep(std::move(captureStep)) {}

// The callbacks given to the machine hold `this`, so the runner must stay at its address for as
// long as the machine can call them.
void ActionRunner::Arm(const std::vector<ScriptedAction>& actions) {
  for (const ScriptedAction& action : actions) {
    switch (action.when) {
      // The action is captured by copy, since the caller's vector may be gone when its time comes.
      case ScriptedAction::When::AtTime: machine.Schedule(action.time, [this, action] { Perform(action); }); break;
      case ScriptedAction::When::AtModeChange: modeActions.push_back(action); break;
      case ScriptedAction::When::AtEnd: endActions.push_back(action); break;
    }
  }
  machine.SetKeyDiscardObserver([this](pc::Nanoseconds instant) {
    if (!scriptedKeyInstants.contains(instant)) return;
    char line[80];
    std::snprintf(line, sizeof line, "the key at %.3f s was thrown away by the program",
                  static_cast<double>(instant) / 1e9);
    SayError(line);
  });
  if (!modeActions.empty()) {
    machine.SetModeChangeHook([this] {
      // Changes are counted only while this hook is set, and before the actions run, so the first
      // change names its files with 1.
      ++modeChanges;
      for (const ScriptedAction& action : modeActions) Perform(action);
    });
  }
}

void ActionRunner::RunEndActions() {
  for (const ScriptedAction& action : endActions) Perform(action);
}

std::filesystem::path CaptureFile(const ScriptedAction& action, int modeChanges) {
  std::string name = action.file.string();
  std::size_t mark = name.find("{n}");
  // Only the first mark is replaced: after two changes "shot{n}.png" becomes "shot2.png". A name
  // without the mark stays as it is.
  if (mark != std::string::npos) name.replace(mark, 3, std::to_string(modeChanges));
  return name;
}

namespace {
// Whether two capture names are one file: the same name in the same folder, however written.
bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
  if (one.filename() != other.filename()) return false;
  // A bare name has an empty parent, which stands for the current folder: "a.wav" and "./a.wav"
  // are one file.
  auto folder = [](const std::filesystem::path& path) {
    return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  };
  std::error_code unreadable;
  // Comparing the text first also works for folders that do not exist. The file system is asked
  // only when the texts differ, and an error there counts as different folders.
  return folder(one).lexically_normal() == folder(other).lexically_normal() ||
         std::filesystem::equivalent(folder(one), folder(other), unreadable);
}
}  // namespace

bool CaptureTargetsWritable(const HostOptions& options) {
  std::vector<std::filesystem::path> targets;
  for (const auto* files : {&options.audioFiles, &options.videoFiles, &options.oplFiles}) {
    targets.insert(targets.end(), files->begin(), files->end());
  }
  if (options.record) targets.push_back(*options.record);
  for (const ScriptedAction& action : options.actions) {
    // The count is 1 as at the first mode change, so of a numbered series only the first file is
    // checked.
    if (action.IsCapture()) targets.push_back(CaptureFile(action, 1));
  }
  // Two captures of one name would take it from each other.
  for (auto target = targets.begin(); target != targets.end(); ++target) {
    if (std::any_of(targets.begin(), target,
                    [&](const std::filesystem::path& earlier) { return SameFile(earlier, *target); })) {
      SayError("two captures are named " + Quoted(target->string(), LongestQuotedPath));
      return false;
    }
  }
  for (const std::filesystem::path& target : targets) {
    if (std::string problem = WhyNotWritable(target); !problem.empty()) {
      SayError(problem);
      return false;
    }
  }
  return true;
}

void ActionRunner::Perform(const ScriptedAction& action) {
  if (action.IsCapture()) {
    // The step refers to `action`, so it must run before Perform returns. It may run twice, as
    // after a full disk, and Capture then works everything out anew.
    runCaptureStep([&] { Capture(action); });
    return;
  }
  switch (action.kind) {
    case ScriptedAction::Kind::Key: {
      pc::InputEvent event;
      event.kind = pc::InputEvent::Kind::Key;
      event.key = action.key;
      // Noted before the key goes in, so that a discard reported during ApplyInput would already
      // find it.
      scriptedKeyInstants.insert(machine.Now());
      machine.ApplyInput(event);
      break;
    }
    case ScriptedAction::Kind::Mouse: {
      pc::InputEvent event;
      event.kind = pc::InputEvent::Kind::MouseMotion;
      event.dx = action.dx;
      event.dy = action.dy;
      machine.ApplyInput(event);
      break;
    }
    default: break;
  }
}

void ActionRunner::Capture(const ScriptedAction& action) {
  std::filesystem::path file = CaptureFile(action, modeChanges);
  switch (action.kind) {
    case ScriptedAction::Kind::Shot: {
      if (takeShot) {
        takeShot(file);
        break;
      }
      SaveScreenShot(file, machine.DisplayedFrame());
      break;
    }
    case ScriptedAction::Kind::AspectShot: SaveAspectShot(file, machine.DisplayedFrame()); break;
    case ScriptedAction::Kind::Text: {
      // The text memory as it is now: what was written since the last refresh counts too.
      pc::Frame live;
      machine.Video().Latch(machine.Refreshes(), live);
      // In graphics the text memory is not what the screen shows: no text of it is written.
      if (live.mode != pc::VideoMode::Text80x25) {
        char at[32];
        std::snprintf(at, sizeof at, "%.3f s", static_cast<double>(machine.Now()) / 1e9);
        // This is a message, not a failed capture: no file is written, Capture returns normally
        // and the exit code is not touched.
        SayError("no text=" + Quoted(file.string(), LongestQuotedPath) + " at " + at +
                 ": the screen shows graphics (shot= takes them)");
        break;
      }
      SaveText(file, TextScreenAsUtf8(live));
      break;
    }
    case ScriptedAction::Kind::State: SaveText(file, DescribeMachine(machine, describeProgram)); break;
    default: break;
  }
}

}  // namespace host
