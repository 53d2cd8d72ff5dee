/*
 * Runs a program on an emulated machine without a display, turning the outcome or a startup
 * exception into an exit code.
 */
#include "Headless.h"

#include <exception>

#include "host/message/ErrorLine.h"
#include "host/run/CaptureHub.h"
#include "host/run/MachineSetup.h"
#include "host/run/StartScreen.h"
#include "host/run/StopSignals.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace host {

int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram) {
  if (!CaptureTargetsWritable(options)) return BadCaptureExitCode;
  try {
    pc::TimeOfDay startTime = StartTimeOfDay(options.timeOfDay);
    pc::Machine machine(MachineOptionsFor(options, pc::ClockKind::Emulated, startTime));
    PrepareStartScreen(machine, options.cursor);
    pc::CurrentMachineScope inUse(machine);
    // The handler holds a reference to the machine, which is declared earlier and so outlives it.
    StopSignals signals([&machine](int signal) { machine.RequestStop(StopExitCode(signal)); });
    CaptureHub captures(machine, options, startTime, describeProgram);
    int exitCode = captures.RunProgram(program);
    // Asks for the signal state through a callback, so EndRun can see a signal caught after the
    // program ended.
    return captures.EndRun(exitCode, [&signals] { return signals.Caught() != 0; });
  } catch (const std::exception& error) {
    SayError(error);
    return CannotStartExitCode;
  }
}

}  // namespace host
