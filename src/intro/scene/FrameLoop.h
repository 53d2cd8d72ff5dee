#pragma once

// The scene's entry: set-up and wipe-in, then one composed frame per vertical retrace until a
// key is waiting.
namespace scene {

// Needs the 320 x 200 x 256 mode with the picture's palette loaded. Returns once a key is
// waiting at the end of a frame, and leaves that key in the buffer.
void RunScene();
// One frame: compose, present, and the blue level's bounds; everything but the key test.
void RunFrame();
// Turns the wave at its limits, shows buffer columns 0..299, waits for the retrace, then
// refills buffer columns 0..288 from the picture.
void PresentFrame();

}  // namespace scene
