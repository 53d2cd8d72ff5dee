#include "FrameLoop.h"

#include "Direction.h"
#include "Dots.h"
#include "Lens.h"
#include "SceneMemory.h"
#include "SceneSetup.h"
#include "SideText.h"
#include "crt/Console.h"
#include "pc/Services.h"
#include "toolkit/VgaHelpers.h"

namespace scene {

namespace {

// Red follows the lens row, green its column, blue the blue level; remainders keep them in
// the DAC's 6-bit range.
void TintCycledColour() {
  toolkit::SetDacColour(CycledColour, static_cast<std::uint8_t>(LensY % 63), static_cast<std::uint8_t>(LensX % 63),
                        static_cast<std::uint8_t>(BlueLevel % 63));
}

void StepBlue() { BlueLevel = Stepped(BlueLevel, BlueRising, 2, 7); }

void BoundBlue() {
  if (BlueLevel > 115) BlueRising = 0;
  if (BlueLevel < 10) BlueRising = 1;
}

// A frame's composition, from the side text to the blue step; later steps see what earlier
// ones wrote.
void ComposeFrame() {
  RunSideTextSchedule();
  TransposeSideText();
  SceneTick = static_cast<std::uint16_t>(SceneTick + 1);
  MoveDots();
  StepWave();
  SteerLens();
  MirrorLens();
  TintCycledColour();
  StepBlue();
}

}  // namespace

void PresentFrame() {
  BoundWave();
  for (int y = 0; y < WorkHeight; ++y) {
    std::span<const std::uint8_t> row(&WorkPixel(0, y), ComposedWidth);
    pc::MoveToMemory(ScreenSegment, ScreenOffset(0, y), row);
  }
  ++FramesPresented;
  toolkit::WaitRetrace();
  for (int y = 0; y < PictureHeight; ++y) {
    auto pictureRow = PicturePixels.subspan(static_cast<std::size_t>(y * PictureWidth), RefilledWidth);
    std::copy(pictureRow.begin(), pictureRow.end(), &WorkPixel(0, y));
  }
}

void RunFrame() {
  ComposeFrame();
  PresentFrame();
  BoundBlue();
}

// The key test comes only after a frame is presented, so a key pressed during the wipe-in
// still lets the first frame be shown.
void RunScene() {
  SetUpScene();
  WipeInPicture();
  FramesPresented = 0;
  do {
    RunFrame();
  } while (!crt::KeyPressed());
}

}  // namespace scene
