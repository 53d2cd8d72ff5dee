#pragma once
#include <cstdint>
#include <span>

// The intro's three calls into the HSC player object.
namespace music {

// Player operation 0 with the module's block (its size bounds every read of the player),
// `polled` handed over as the polling flag, and chaining off exactly when `noChain` is 1.
void StartMusic(std::span<const std::uint8_t> song, std::uint8_t polled, std::uint8_t noChain);
// Player operation 3: the music dies away over the next 63 ticks.
void FadeMusic();
// Player operation 2: afterwards no voice sounds and the song block may be released.
void StopMusic();

}  // namespace music
