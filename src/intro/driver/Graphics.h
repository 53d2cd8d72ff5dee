#pragma once
#include <array>
#include <cstdint>
#include <span>

// The switch from the loading screen to the scene's 320 x 200 x 256 mode, and the palette.
namespace driver {

// 256 entries of red, green and blue, 6-bit intensities; entry i at bytes 3i..3i+2.
extern std::array<std::uint8_t, 768> ScenePalette;

// Registers the SVGA256 driver and the Triplex font from the program's own images, writes the
// two registration results to the console and enters the mode through autodetection.
void StartGraphics();
// The SVGA256 driver's detect callback: mode 0 on any hardware.
std::int16_t DetectSvgaMode();
// Loads all 256 DAC entries from `table`, in ascending order, as they are.
void ApplyPalette(std::span<const std::uint8_t, 768> table);
void ApplyScenePalette();

}  // namespace driver
