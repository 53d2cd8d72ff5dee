#pragma once
#include <cstdint>

// What the page's C++ asks of the browser: the JavaScript side in browser.js, which hands each
// call to the page (page.js).
extern "C" {
// Puts the program aside for `milliseconds`, or until nightferry_wake, while the page goes on.
void nightferry_sleep(double milliseconds);
// Ends a sleep early, once the browser is back in its event loop.
void nightferry_wake();
// Puts the program aside until a person starts it (a click or a key), or at once with autostart.
void nightferry_wait_for_start();
// Shows `width` x `height` RGBA pixels, enlarged by whole factors and filtered down to the
// picture's place in the page, in device pixels.
void nightferry_show(const std::uint8_t* rgba, int width, int height, int pictureX, int pictureY, int pictureWidth,
                     int pictureHeight, int factorAcross, int factorDown);
// Plays `frames` frames at the chip's rate, `left` and `right` each in -1 to 1; `silent` when all are 0.
void nightferry_play(const float* left, const float* right, int frames, bool silent);
// The files in the run's folder are offered to the person and to scripts (window.nightferry.files).
void nightferry_publish_files();
// The run is over with this exit code (window.nightferry.exitCode).
void nightferry_end(int exitCode);
}
