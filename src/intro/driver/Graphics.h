#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "pc/Frame.h"

// The switch from the loading screen to the scene's 320 x 200 x 256 mode, and the palette.
namespace driver {

// The scene's colours, as the DAC takes them.
extern pc::DacTable ScenePalette;

// Registers the SVGA256 driver and the Triplex font from the program's own images, writes the
// two registration results to the console and enters the mode through autodetection.
void StartGraphics();
// The SVGA256 driver's detect callback: mode 0 on any hardware.
std::int16_t DetectSvgaMode();
// Loads all 256 DAC entries from `table`, in ascending order, as they are.
void ApplyPalette(std::span<const std::uint8_t, pc::DacBytes> table);
void ApplyScenePalette();

}  // namespace driver
