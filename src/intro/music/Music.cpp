#include "Music.h"

#include "hsc/TimerPlayer.h"

namespace music {

void StartMusic(std::span<const std::uint8_t> song, std::uint8_t polled, std::uint8_t noChain) {
  hsc::Start(song, polled != 0, noChain != 1);
}

void FadeMusic() { hsc::FadeOut(); }

void StopMusic() { hsc::Stop(); }

}  // namespace music
