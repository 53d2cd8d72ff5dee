#pragma once

// Fifty dots that bounce diagonally inside a fixed rectangle of the work buffer.
namespace scene {

// For dots 1..50 in order: move, turn at the rectangle, and draw as a plus sign in the dot's
// own colour where its centre lands on colour 0.
void MoveDots();

}  // namespace scene
