#include "Headless.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Actions.h"
#include "Captures.h"
#include "StartScreen.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace host {

int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram) {
  pc::MachineOptions machineOptions;
  machineOptions.clock = pc::ClockKind::Emulated;
  machineOptions.startTime = StartTimeOfDay(options.timeOfDay);
  machineOptions.limit = options.until.value_or(pc::NeverNs);
  pc::Machine machine(machineOptions);
  PrepareStartScreen(machine, options.cursor);
  pc::CurrentMachineScope inUse(machine);

  try {
    std::optional<WavWriter> wav;
    if (options.audio) {
      wav.emplace(*options.audio, static_cast<int>(pc::OplSampleRate));
      machine.SetAudioSink([&wav](std::span<const std::int16_t> samples) { wav->Append(samples); });
    }
    ActionRunner actions(machine, describeProgram);
    actions.Arm(options.actions);
    int exitCode = RunToEnd(program);
    machine.SyncAudio();
    if (wav) wav->Close();
    actions.RunEndActions();
    return exitCode;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "nightferry: %s\n", error.what());
    return 1;
  }
}

}  // namespace host
