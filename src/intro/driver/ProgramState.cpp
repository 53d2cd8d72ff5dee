#include "ProgramState.h"

#include "scene/SceneState.h"

namespace driver {

void DescribeProgramState(pc::StateReport& report) { scene::DescribeScene(report); }

}  // namespace driver
