#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "Options.h"
#include "StateDump.h"
#include "pc/Machine.h"

namespace host {

// Carries out scripted actions on a machine, on the program's thread, and places the timed
// ones on the machine's clock.
class ActionRunner {
 public:
  // Saves a shot of what the display shows. Without one, the displayed frame is rendered.
  using ShotTaker = std::function<void(const std::filesystem::path&)>;
  // Runs the step that writes a capture as the run's captures are run, which deals with its
  // failure (CaptureHub.h).
  using CaptureStep = std::function<void(const std::function<void()>& step)>;

  ActionRunner(pc::Machine& target, ProgramDescriber describer, ShotTaker shotTaker, CaptureStep captureStep);

  // Timed actions go on the clock; mode-change actions run before every video mode change. A
  // scripted key that the program throws away unread is named on standard error then.
  void Arm(const std::vector<ScriptedAction>& actions);
  void RunEndActions();
  void Perform(const ScriptedAction& action);

 private:
  void Capture(const ScriptedAction& action);

  pc::Machine& machine;
  ProgramDescriber describeProgram;
  ShotTaker takeShot;
  CaptureStep runCaptureStep;
  std::vector<ScriptedAction> modeActions;
  std::vector<ScriptedAction> endActions;
  int modeChanges = 0;
  std::set<pc::Nanoseconds> scriptedKeyInstants;
};

// The file of a capture: "{n}" in a mode-change action's file name counts the changes, so each
// one keeps its file.
std::filesystem::path CaptureFile(const ScriptedAction& action, int modeChanges);

// Every file the options ask to write, checked before anything runs; false, after one line on
// standard error saying why, when one cannot be written or two captures share a name.
bool CaptureTargetsWritable(const HostOptions& options);

}  // namespace host
