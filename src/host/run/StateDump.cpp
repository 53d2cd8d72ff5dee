/*
 * Builds one report in a fixed order from the machine's clock, video, BIOS data area, mouse and
 * interrupt vectors. Each nested object is closed before the next one opens, and the optional
 * describer writes into the same report inside its own object, so it must leave balanced whatever
 * it opens there.
 */
#include "StateDump.h"

#include <vector>

namespace host {

std::string DescribeMachine(pc::Machine& machine, const ProgramDescriber& describeProgram) {
  pc::StateReport report;
  const pc::Vga& vga = machine.Video();
  const pc::BiosDataArea& data = machine.BiosData();
  report.Field("timeNs", machine.Now());
  report.Field("refreshes", static_cast<std::int64_t>(machine.Refreshes()));
  report.Field("timerTicks", machine.TimerTicks());
  report.BeginObject("video");
  report.Field("mode", vga.Mode() == pc::VideoMode::Text80x25 ? "text80x25" : "graphics320x200");
  // The BIOS keeps the column in the low byte and the row in the next, both from 0; a stored 0 and
  // 1 are reported as column 1, row 2.
  report.Field("cursorColumn", data.Byte(pc::BiosDataArea::CursorPositionOffset) + 1);
  report.Field("cursorRow", data.Byte(pc::BiosDataArea::CursorPositionOffset + 1) + 1);
  report.Field("cursorStart", vga.Crtc(pc::Vga::CursorStartRegister));
  report.Field("cursorEnd", vga.Crtc(pc::Vga::CursorEndRegister));
  report.Field("presetRowScan", vga.Crtc(pc::Vga::PresetRowScanRegister));
  report.Array("dac", vga.Dac());
  report.EndObject();
  report.BeginObject("keyboard");
  std::vector<std::int64_t> keys;
  for (std::uint16_t word : pc::keyboard::Contents(data)) keys.push_back(word);
  report.Field("head", data.Word(pc::BiosDataArea::KeyboardHeadOffset));
  report.Field("tail", data.Word(pc::BiosDataArea::KeyboardTailOffset));
  report.Array("keys", keys);
  report.EndObject();
  report.BeginObject("mouse");
  report.Field("x", machine.MouseX());
  report.Field("y", machine.MouseY());
  report.EndObject();
  const pc::InterruptRoutine* timerHook = machine.Vectors().Get(pc::TimerHookVector);
  report.Field("vector1C", timerHook != nullptr ? timerHook->name : "none");
  // An empty std::function would throw when called, so without a describer the "program" object is
  // left out altogether.
  if (describeProgram) {
    report.BeginObject("program");
    describeProgram(report);
    report.EndObject();
  }
  return report.Finish();
}

}  // namespace host
