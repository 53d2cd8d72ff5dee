/*
 * Forwards to the HSC player, turning flag bytes into booleans: any nonzero `polled` counts as
 * set.
 */
#include "Music.h"

#include "hsc/TimerPlayer.h"

namespace music {

void StartMusic(std::span<const std::uint8_t> song, MusicFlags flags) {
  hsc::Start(song, {.polled = flags.polled != 0, .chain = flags.noChain != 1});
}

void FadeMusic() { hsc::FadeOut(); }

void StopMusic() { hsc::Stop(); }

}  // namespace music
