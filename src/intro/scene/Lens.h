#pragma once
#include <cstdint>

// The 25 x 25 mirror lens: it bounces by itself, follows the mouse while the mouse moves,
// and shows what lies under it flipped upside down.
namespace scene {

// The mouse driver's position; its horizontal unit is half a pixel column in this mode.
std::uint16_t ReadMouseX();
std::uint16_t ReadMouseY();

// Takes the pointer's position when the mouse has moved, then turns, clamps and steps.
void SteerLens();
// Flips the buffer pixels under the lens, reading the buffer as it changes.
void MirrorLens();

}  // namespace scene
