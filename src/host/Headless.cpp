#include "Headless.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Actions.h"
#include "Captures.h"
#include "OplLog.h"
#include "StartScreen.h"
#include "pc/Services.h"

namespace host {

int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram) {
  pc::MachineOptions machineOptions;
  machineOptions.clock = pc::ClockKind::Emulated;
  machineOptions.startTime = StartTimeOfDay(options.timeOfDay);
  machineOptions.limit = options.until.value_or(pc::NeverNs);
  pc::Machine machine(machineOptions);
  PrepareStartScreen(machine, options.cursor);
  pc::UseMachine(&machine);

  try {
    std::optional<WavWriter> wav;
    if (options.audio) {
      wav.emplace(*options.audio, static_cast<int>(pc::OplSampleRate));
      machine.SetAudioSink([&wav](std::span<const std::int16_t> samples) { wav->Append(samples); });
    }
    std::optional<OplCapture> opl;
    if (options.opl) opl.emplace(*options.opl, machine.Chip());
    ActionRunner actions(machine, describeProgram);
    actions.Arm(options.actions);
    int exitCode = RunToEnd(program);
    machine.SyncAudio();
    if (wav) wav->Close();
    // The program's last writes fall on the last sample; one more sample holds them.
    if (opl) opl->Finish(machine.Chip().SamplesRendered() + 1);
    actions.RunEndActions();
    pc::UseMachine(nullptr);
    return exitCode;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "nightferry: %s\n", error.what());
    pc::UseMachine(nullptr);
    return 1;
  }
}

}  // namespace host
