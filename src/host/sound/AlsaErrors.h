#pragma once

namespace host {

// ALSA, which SDL loads to look for a sound device, prints every error of its own on standard
// error: some eight lines on a machine without a sound card, before the program's one line.
// Its printing is turned off for the process, so that a missing device is said once, by us.
// Where ALSA is not installed there is nothing to turn off.
void SilenceAlsaErrors();

}  // namespace host
