#pragma once
#include "pc/StateReport.h"

namespace driver {

// The program's own globals, for state dumps.
void DescribeProgramState(pc::StateReport& report);

}  // namespace driver
