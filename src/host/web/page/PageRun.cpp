/*
 * Joins the machine to the page for one run. The constructor wires the wait, the frames and the
 * sound together, Run takes the program to its end, and Press and Move turn page events into
 * machine input while the program sleeps.
 */
#include "PageRun.h"

#include <filesystem>
#include <memory>

#include "Browser.h"
#include "BrowserWait.h"
#include "host/run/MachineSetup.h"
#include "host/run/StartScreen.h"
#include "pc/CurrentMachine.h"
#include "pc/MouseDriver.h"

namespace host {

namespace {

pc::MachineOptions PageMachineOptions(const HostOptions& options, const pc::TimeOfDay& startTime, PageSound& sound) {
  pc::MachineOptions machineOptions = MachineOptionsFor(options, pc::ClockKind::Real, startTime);
  // The lambda holds `sound` by reference, so that object must outlive the wait kept in these
  // options.
  machineOptions.realClockWait = std::make_shared<BrowserWait>([&sound] { sound.Send(false); });
  return machineOptions;
}

void PlayInPage(std::span<const float> left, std::span<const float> right, bool silent) {
  nightferry_play(left.data(), right.data(), static_cast<int>(left.size()), silent);
}

}  // namespace

PageRun::PageRun(const HostOptions& options, const pc::TimeOfDay& startTime, const ProgramDescriber& describeProgram,
                 PagePicture& shownPicture)
    : sound(PlayInPage),
      machine(PageMachineOptions(options, startTime, sound)),
      numberedShots(std::filesystem::current_path()),
      picture(shownPicture) {
  PrepareStartScreen(machine, options.cursor);
  // The canvas is drawn at the display's pace; a latched frame only says whether it changed.
  auto latched = [this](const pc::Frame&, bool changed) {
    if (changed) picture.Changed();
  };
  auto play = [this](std::span<const std::int16_t> stereo) { sound.Gather(stereo); };
  captures.emplace(machine, options, startTime, describeProgram, FrontEndOutlets{.frames = latched, .sound = play});
}

int PageRun::Run(const Program& program) {
  // The scope lasts until Run returns, so the machine is still the current one during EndRun.
  pc::CurrentMachineScope inUse(machine);
  int exitCode = captures->RunProgram(program);
  return captures->EndRun(exitCode, [] { return false; });
}

PageRun::KeyUse PageRun::Press(const PageKeyPress& key) {
  if (IsFullscreenToggle(key)) return KeyUse::ToggleFullscreen;
  if (IsShotHotkey(key)) {
    // A held shot key is swallowed without saving again, so one press makes at most one picture.
    if (key.repeat) return KeyUse::Taken;
    // Before the first frame there is nothing to save, yet the key still counts as taken.
    if (const pc::Frame* shown = picture.Shown()) numberedShots.Save(*shown);
    nightferry_publish_files();
    return KeyUse::Taken;
  }
  // Held keys come again, as the keyboard's typematic repeat did.
  std::optional<pc::KeyStroke> stroke = BiosKeyStrokeFor(key);
  if (!stroke) return KeyUse::NotOurs;
  pc::InputEvent input;
  input.kind = pc::InputEvent::Kind::Key;
  input.key = *stroke;
  machine.PostInput(input);
  return KeyUse::Taken;
}

void PageRun::Move(int dx, int dy, Size span) {
  pc::InputEvent input;
  input.kind = pc::InputEvent::Kind::MouseMotion;
  input.dx = motionX.Take(dx, span.width, pc::MouseDriverWidth);
  input.dy = motionY.Take(dy, span.height, pc::MouseDriverHeight);
  // Motion that comes to zero units on both axes posts no event.
  if (input.dx != 0 || input.dy != 0) machine.PostInput(input);
}

}  // namespace host
