/*
 * Runs a program on an emulated machine without a window and turns the outcome into an exit code.
 * Capture targets are checked before the machine is made, so a bad one costs no run. The machine
 * is a local that UseMachine publishes by pointer, so both ways out of the try block clear that
 * pointer before returning.
 */
#include "Headless.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "Actions.h"
#include "Captures.h"
#include "StartScreen.h"
#include "StopSignals.h"
#include "pc/Services.h"

namespace host {

int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram) {
  if (std::string problem = CheckCaptureTargets(options); !problem.empty()) {
    std::fprintf(stderr, "nightferry: %s\n", problem.c_str());
    return BadCaptureExitCode;
  }
  pc::MachineOptions machineOptions;
  machineOptions.clock = pc::ClockKind::Emulated;
  machineOptions.startTime = StartTimeOfDay(options.timeOfDay);
  machineOptions.limit = options.until.value_or(pc::NeverNs);
  pc::Machine machine(machineOptions);
  PrepareStartScreen(machine, options.cursor);
  pc::UseMachine(&machine);
  StopSignals signals([&machine](int signal) { machine.RequestStop(StopExitCode(signal)); });

  try {
    std::optional<WavWriter> wav;
    if (options.audio) {
      wav.emplace(*options.audio, static_cast<int>(pc::OplSampleRate));
      machine.SetAudioSink([&wav](std::span<const std::int16_t> samples) { wav->Append(samples); });
    }
    ActionRunner actions(machine, describeProgram);
    actions.Arm(options.actions);
    int exitCode = RunToEnd(program);
    // Comes before Close, as samples delivered here still go through the sink into the WAV.
    machine.SyncAudio();
    bool captureFailed = false;
    if (wav) {
      try {
        // Closed by hand and caught here, so that a failure counts in the exit code yet the end
        // actions still run.
        wav->Close();
      } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "nightferry: %s\n", error.what());
        captureFailed = true;
      }
    }
    // A run stopped by a signal ends there: what it was asked to capture at the end is not its end.
    if (signals.Caught() == 0) actions.RunEndActions();
    pc::UseMachine(nullptr);
    return RunExitCode(exitCode, captureFailed || actions.CaptureFailed());
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "nightferry: %s\n", error.what());
    pc::UseMachine(nullptr);
    return 1;
  }
}

}  // namespace host
