#include "SceneSetup.h"

#include <algorithm>

#include "SceneMemory.h"
#include "crt/Runtime.h"
#include "pc/Services.h"
#include "toolkit/VgaHelpers.h"

namespace scene {

namespace {

constexpr int WipeSteps = 149;

// One forward move: the source lies 13 rows after the destination, so a first-to-last copy is
// what the overlap needs. Rows 187..199 keep their old content.
void ScrollPictureUp() {
  auto source = PicturePixels.begin() + ScrolledRows * PictureWidth;
  std::copy(source, PicturePixels.end(), PicturePixels.begin());
}

// Column by column, each column top to bottom, a 7 takes the byte just before it in the
// block: the left neighbour, in column 0 the end of the row above (not yet scanned), and at
// (0, 0) the last palette byte.
void TakeOutCycledColour() {
  for (int x = 0; x < PictureWidth; ++x) {
    for (int y = 0; y < PictureHeight; ++y) {
      std::size_t at = PicturePixelsOffset + static_cast<std::size_t>(y * PictureWidth + x);
      if (ScenePicture[at] == CycledColour) ScenePicture[at] = ScenePicture[at - 1];
    }
  }
}

// The dots start anywhere in x 20..279, y 20..169; their direction flags stay as they are.
void PlaceDots() {
  for (DotPosition& dot : DotPositions) {
    dot.x = static_cast<std::int16_t>(crt::Random(260) + 20);
    dot.y = static_cast<std::int16_t>(crt::Random(150) + 20);
  }
}

void ClearPictureBottom() {
  for (int y = FirstClearedRow; y < PictureHeight; ++y) {
    std::fill_n(PicturePixels.begin() + y * PictureWidth, ComposedWidth, 0);
  }
}

}  // namespace

void SetUpScene() {
  SceneTick = 0;
  ScrollPictureUp();
  TakeOutCycledColour();
  PlaceDots();
  WaveOffset = 1;
  LensXRising = 1;
  LensYRising = 1;
  LensX = 100;
  LensY = 34;
  BlueRising = 1;
  BlueLevel = 1;
  ClearScreenColumns(SideColumn);  // the side column starts empty
  ClearPictureBottom();
}

// Step w shows, in every row but the top one, the w picture columns ending at 169 of the row
// above at the left edge, and the w columns from 150 of the same row at the right edge.
void WipeInPicture() {
  for (int w = 1; w <= WipeSteps; ++w) {
    for (int y = 1; y < PictureHeight; ++y) {
      std::size_t width = static_cast<std::size_t>(w);
      auto left = PicturePixels.subspan(static_cast<std::size_t>(y * PictureWidth - 150 - w), width);
      auto right = PicturePixels.subspan(static_cast<std::size_t>(y * PictureWidth + 150), width);
      pc::MoveToMemory(ScreenSegment, ScreenOffset(0, y), left);
      pc::MoveToMemory(ScreenSegment, ScreenOffset(ComposedWidth - w, y), right);
    }
    toolkit::WaitRetrace();
  }
}

}  // namespace scene
