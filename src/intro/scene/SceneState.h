#pragma once
#include "pc/StateReport.h"

namespace scene {

// The scene's state for state dumps: counters, wave, lens, blue cycle, mouse and the dots.
void DescribeScene(pc::StateReport& report);

}  // namespace scene
