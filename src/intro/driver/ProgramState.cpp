#include "ProgramState.h"

namespace driver {

void DescribeProgramState(pc::StateReport&) {}

}  // namespace driver
