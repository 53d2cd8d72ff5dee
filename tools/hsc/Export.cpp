/*
 * Plays the module up to its end sample while a capture on the machine's chip records the register
 * log.
 */
#include <stdexcept>

#include "Commands.h"
#include "SongRun.h"
#include "host/capture/OplCapture.h"

namespace hsc_tool {

int Export(pc::Machine& machine, ModuleBytes module, const Arguments& arguments) {
  std::int64_t end = EndSample(module, arguments.length, arguments.file);
  // Checked first, so an unwritable target is refused before anything plays.
  RequireWritable(arguments.out);
  host::OplCapture capture({arguments.out}, machine.Chip());
  PlayUntil(machine, module, end);
  std::vector<std::string> failures = capture.Finish(end);
  if (!failures.empty()) throw std::runtime_error(failures.front());
  return 0;
}

}  // namespace hsc_tool
