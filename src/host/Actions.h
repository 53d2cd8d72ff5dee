#pragma once
#include <filesystem>
#include <functional>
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

  ActionRunner(pc::Machine& target, ProgramDescriber describer, ShotTaker shotTaker = {});

  // Timed actions go on the clock; mode-change actions run before every video mode change.
  void Arm(const std::vector<ScriptedAction>& actions);
  void RunEndActions();
  void Perform(const ScriptedAction& action);

 private:
  std::filesystem::path FileFor(const ScriptedAction& action) const;

  pc::Machine& machine;
  ProgramDescriber describeProgram;
  ShotTaker takeShot;
  std::vector<ScriptedAction> modeActions;
  std::vector<ScriptedAction> endActions;
  int modeChanges = 0;
};

}  // namespace host
