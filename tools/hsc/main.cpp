// nightferry-hsc: plays, renders, exports and traces HSC-Tracker modules through our player on
// the emulated PC. `nightferry-hsc --help` and `nightferry-hsc COMMAND --help` list the options.
#include <exception>

#include "Arguments.h"
#include "Commands.h"
#include "SongRun.h"
#include "host/message/ErrorLine.h"

namespace {
// The exit status for a BadArgument; other exceptions give 1.
constexpr int BadArguments = 2;
constexpr const char* ProgramName = "nightferry-hsc";

// Runs the commands that share one emulated machine, which lives until the command returns. Export
// takes whatever the two tests let through, so a new command needs its own test above it, and Play
// has to be handled before this call.
int RunOnEmulatedClock(const hsc_tool::Arguments& arguments, const std::vector<std::uint8_t>& module) {
  pc::Machine machine(pc::MachineOptions{});
  // Declared after the machine, so it is destroyed first and does not outlive what it refers to.
  pc::CurrentMachineScope inUse(machine);
  if (arguments.command == hsc_tool::Command::Trace) return hsc_tool::Trace(machine, module, arguments.ticks);
  if (arguments.command == hsc_tool::Command::Render) return hsc_tool::Render(machine, module, arguments);
  return hsc_tool::Export(machine, module, arguments);
}
}  // namespace

int main(int argc, char** argv) {
  try {
    std::optional<hsc_tool::Arguments> arguments = hsc_tool::ParseArguments(argc, argv);
    // No arguments, yet no exception: nothing is left to run, and that counts as success.
    if (!arguments) return 0;
    std::vector<std::uint8_t> module = hsc_tool::ReadModule(arguments->file);
    if (arguments->command == hsc_tool::Command::Play) return hsc_tool::Play(module, *arguments);
    return RunOnEmulatedClock(*arguments, module);
  } catch (const hsc_tool::BadArgument& problem) {
    host::SayError(problem.what(), ProgramName);
    return BadArguments;
  } catch (const std::exception& problem) {
    host::SayError(problem.what(), ProgramName);
    return 1;
  }
}
