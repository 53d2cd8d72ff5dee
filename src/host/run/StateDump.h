#pragma once
#include <functional>
#include <string>

#include "pc/Machine.h"
#include "pc/StateReport.h"

namespace host {

// What the program itself adds to a state dump: its own globals.
using ProgramDescriber = std::function<void(pc::StateReport&)>;

// The machine's state as JSON: video mode, cursor, DAC, CRTC register 8, keyboard buffer, the
// holder of vector 1Ch, then the program's own state.
std::string DescribeMachine(pc::Machine& machine, const ProgramDescriber& describeProgram);

}  // namespace host
