#pragma once

namespace toolkit {

// The last act: melts the scene, fades the music and, when a key is waiting, shows the
// coder's handle on the text screen and ends the program with exit code 0. Returns only when
// no key was waiting after the fade.
void ShowCredits();

// Writes one character at the cursor, then waits 300 ms.
void WriteCharPaced(char character);

}  // namespace toolkit
