#include "Actions.h"

#include "AspectPicture.h"
#include "Captures.h"
#include "Renderer.h"

namespace host {

ActionRunner::ActionRunner(pc::Machine& target, ProgramDescriber describer, ShotTaker shotTaker)
    : machine(target), describeProgram(std::move(describer)), takeShot(std::move(shotTaker)) {}

void ActionRunner::Arm(const std::vector<ScriptedAction>& actions) {
  for (const ScriptedAction& action : actions) {
    switch (action.when) {
      case ScriptedAction::When::AtTime:
        machine.Schedule(action.time, [this, action] { Perform(action); });
        break;
      case ScriptedAction::When::AtModeChange: modeActions.push_back(action); break;
      case ScriptedAction::When::AtEnd: endActions.push_back(action); break;
    }
  }
  if (!modeActions.empty()) {
    machine.SetModeChangeHook([this] {
      ++modeChanges;
      for (const ScriptedAction& action : modeActions) Perform(action);
    });
  }
}

void ActionRunner::RunEndActions() {
  for (const ScriptedAction& action : endActions) Perform(action);
}

std::filesystem::path ActionRunner::FileFor(const ScriptedAction& action) const {
  // "{n}" in a mode-change action's file name counts the changes, so each one keeps its file.
  std::string name = action.file.string();
  std::size_t mark = name.find("{n}");
  if (mark != std::string::npos) name.replace(mark, 3, std::to_string(modeChanges));
  return name;
}

void ActionRunner::Perform(const ScriptedAction& action) {
  switch (action.kind) {
    case ScriptedAction::Kind::Key: {
      pc::InputEvent event;
      event.kind = pc::InputEvent::Kind::Key;
      event.key = action.key;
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
    case ScriptedAction::Kind::Shot: {
      if (takeShot) {
        takeShot(FileFor(action));
        break;
      }
      IndexedImage image;
      RenderIndexed(machine.DisplayedFrame(), image);
      SaveIndexedPng(FileFor(action), image);
      break;
    }
    case ScriptedAction::Kind::AspectShot: {
      AspectPictureRenderer renderer;
      renderer.Render(machine.DisplayedFrame());
      SavePng(FileFor(action), renderer.Picture());
      break;
    }
    case ScriptedAction::Kind::Text: {
      // The text memory as it is now: what was written since the last refresh counts too.
      pc::Frame live;
      machine.Video().Latch(machine.Refreshes(), live);
      SaveText(FileFor(action), TextScreenAsUtf8(live));
      break;
    }
    case ScriptedAction::Kind::State: SaveText(FileFor(action), DescribeMachine(machine, describeProgram)); break;
  }
}

}  // namespace host
