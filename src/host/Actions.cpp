/*
 * Carries out scripted actions by posting input events or writing capture files. Arm sorts actions
 * by when they are due: timed ones become callbacks on the machine's clock, the others wait in two
 * lists, one run by the mode-change hook and one by RunEndActions. Every path ends in Perform,
 * which hands captures to Capture. A capture that throws std::runtime_error is reported and
 * remembered in a flag, so the run goes on.
 */
#include "Actions.h"

#include <cstdio>
#include <stdexcept>

#include "AtomicFile.h"
#include "Captures.h"
#include "Renderer.h"

namespace host {

ActionRunner::ActionRunner(pc::Machine& machine, ProgramDescriber describeProgram, ShotTaker takeShot)
    : machine(machine), describeProgram(std::move(describeProgram)), takeShot(std::move(takeShot)) {}

void ActionRunner::Arm(const std::vector<ScriptedAction>& actions) {
  for (const ScriptedAction& action : actions) {
    switch (action.when) {
      case ScriptedAction::When::AtTime:
        // The callback keeps its own copy of the action, as the caller's list may be gone by then,
        // but only a pointer to this runner, which must still exist when the time comes.
        machine.Schedule(action.time, [this, action] { Perform(action); });
        break;
      case ScriptedAction::When::AtModeChange: modeActions.push_back(action); break;
      case ScriptedAction::When::AtEnd: endActions.push_back(action); break;
    }
  }
  if (!modeActions.empty()) {
    machine.SetModeChangeHook([this] {
      // Counted before the actions run, so captures at the first change are numbered 1.
      ++modeChanges;
      for (const ScriptedAction& action : modeActions) Perform(action);
    });
  }
}

void ActionRunner::RunEndActions() {
  for (const ScriptedAction& action : endActions) Perform(action);
}

// Only the first {n} is replaced: shot-{n}.png at the third change becomes shot-3.png. Without the
// mark the name stays the same, so later captures go to the same file.
std::filesystem::path CaptureFile(const ScriptedAction& action, int modeChanges) {
  std::string name = action.file.string();
  std::size_t mark = name.find("{n}");
  if (mark != std::string::npos) name.replace(mark, 3, std::to_string(modeChanges));
  return name;
}

std::string CheckCaptureTargets(const HostOptions& options) {
  std::vector<std::filesystem::path> targets;
  if (options.audio) targets.push_back(*options.audio);
  for (const ScriptedAction& action : options.actions) {
    // No count exists before the run, so 1, the first change's number, stands for them all.
    if (action.IsCapture()) targets.push_back(CaptureFile(action, 1));
  }
  for (const std::filesystem::path& target : targets) {
    std::string problem = WhyNotWritable(target);
    if (!problem.empty()) return problem;
  }
  return {};
}

void ActionRunner::Perform(const ScriptedAction& action) {
  if (action.IsCapture()) {
    try {
      Capture(action);
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "nightferry: %s\n", error.what());
      captureFailed = true;
    }
    return;
  }
  switch (action.kind) {
    case ScriptedAction::Kind::Key: {
      pc::InputEvent event;
      event.kind = pc::InputEvent::Kind::Key;
      event.key = action.key;
      machine.PostInput(event);
      break;
    }
    case ScriptedAction::Kind::Mouse: {
      pc::InputEvent event;
      event.kind = pc::InputEvent::Kind::MouseMotion;
      event.dx = action.dx;
      event.dy = action.dy;
      machine.PostInput(event);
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
      RgbaImage image;
      RenderFrame(machine.DisplayedFrame(), image);
      SavePng(file, image);
      break;
    }
    case ScriptedAction::Kind::Text: {
      // The text memory as it is now: what was written since the last refresh counts too.
      pc::Frame live;
      machine.Video().Latch(machine.Refreshes(), live);
      SaveText(file, TextScreenAsUtf8(live));
      break;
    }
    case ScriptedAction::Kind::State: SaveText(file, DescribeMachine(machine, describeProgram)); break;
    default: break;
  }
}

}  // namespace host
