#pragma once
#include <cstdint>
#include <span>

#include "Player.h"
#include "pc/StateReport.h"

// The HSC player object: the song engine hooked onto the BIOS timer tick (interrupt 1Ch),
// writing the chip at ports 388h/389h. Its operations: 0 start, 1 poll, 2 stop, 3 fade out.
namespace hsc {

struct StartOptions {
  bool polled = false;  // a tick only marks a step pending for Poll
  bool chain = false;   // after its work the routine passes the tick on to the one that held the vector
};

// Operation 0. Stops a playing song first, prepares the chip and all state, then saves the
// tick vector and installs the player's routine, in that order. The block is read in place
// until Stop.
void Start(std::span<const std::uint8_t> module, StartOptions options);
// Operation 1: runs the steps that ticks have marked pending (polled mode only).
void Poll();
// Operation 2: puts the saved vector back, silences the chip and goes idle. Does nothing when
// idle.
void Stop();
// Operation 3: the fade starts with the next tick; a new start clears it.
void FadeOut();

bool IsPlaying();
PlayerView CurrentView();
SongProgress CurrentProgress();
void DescribePlayer(pc::StateReport& report);

}  // namespace hsc
