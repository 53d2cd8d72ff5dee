/*
 * Reads the scene's globals, changing none, and writes them into a report as one object, the
 * scalars first and then the dots as a nested list.
 */
#include "SceneState.h"

#include "SceneMemory.h"

namespace scene {

void DescribeScene(pc::StateReport& report) {
  report.BeginObject("scene");
  report.Field("framesPresented", FramesPresented);
  report.Field("sceneTick", SceneTick);
  report.Field("waveOffset", WaveOffset);
  report.Field("waveRising", WaveRising);
  report.Field("lensX", LensX);
  report.Field("lensY", LensY);
  report.Field("lensXRising", LensXRising);
  report.Field("lensYRising", LensYRising);
  report.Field("blueLevel", BlueLevel);
  report.Field("blueRising", BlueRising);
  report.Field("lastMouseX", LastMouseX);
  report.Field("lastMouseY", LastMouseY);
  report.Field("mouseIdle", MouseIdle);
  report.BeginList("dots");
  // Positions and directions sit in two parallel tables of equal length, so one index pairs them;
  // item 0 is dot 1.
  for (std::size_t n = 0; n < DotPositions.size(); ++n) {
    report.BeginItem();
    report.Field("x", DotPositions[n].x);
    report.Field("y", DotPositions[n].y);
    report.Field("xRising", DotDirections[n].xRising);
    report.Field("yRising", DotDirections[n].yRising);
    report.EndObject();
  }
  report.EndList();
  report.EndObject();
}

}  // namespace scene
