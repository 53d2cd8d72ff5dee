#pragma once
#include <cstdint>
#include <span>

// The intro's three calls into the HSC player object.
namespace music {

// StartMusic's two flag bytes: `polled` handed over as the player's polling flag, and chaining
// off exactly when `noChain` is 1.
struct MusicFlags {
  std::uint8_t polled = 0;
  std::uint8_t noChain = 0;
};

// Player operation 0 with the module's block (its size bounds every read of the player).
void StartMusic(std::span<const std::uint8_t> song, MusicFlags flags);
// Player operation 3: the music dies away over the next 63 ticks.
void FadeMusic();
// Player operation 2: afterwards no voice sounds and the song block may be released.
void StopMusic();

}  // namespace music
