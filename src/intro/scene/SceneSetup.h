#pragma once

// What RunScene does before its first frame.
namespace scene {

// Prepares the picture in place (scrolled up 13 rows, colour 7 taken out, bottom rows
// cleared), places the dots, gives the state its starting values and clears the side column.
void SetUpScene();
// Slides the picture onto the screen from both side edges: 149 steps, one retrace each.
void WipeInPicture();

}  // namespace scene
