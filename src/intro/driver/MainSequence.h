#pragma once
#include "pc/StateReport.h"

namespace driver {

// The start-up steps before the main sequence: the runtime (every global cleared, the program
// image fresh), the console, the graphics kernel, the toolkit.
void StartUp();
// From the loading screen to the scene's mode: the graphics start-up, every colour black, and
// the picture's palette copied into ScenePalette for the scene to apply.
void EnterSceneMode();

// The program's entry: the start-up steps, then the three acts one after the other. It ends
// the program itself, with exit code 0 on every ordinary way out.
[[noreturn]] void RunIntro();

// The program's own globals, for state dumps: the scene's, the song's and the player's.
void DescribeProgramState(pc::StateReport& report);

}  // namespace driver
