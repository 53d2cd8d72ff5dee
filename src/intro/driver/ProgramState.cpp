/*
 * Writes the scene's, the song's and the player's state into one report, in that order.
 */
#include "ProgramState.h"

#include "hsc/TimerPlayer.h"
#include "music/Song.h"
#include "scene/SceneMemory.h"

namespace driver {

void DescribeProgramState(pc::StateReport& report) {
  scene::DescribeScene(report);
  music::DescribeSong(report);
  hsc::DescribePlayer(report);
}

}  // namespace driver
