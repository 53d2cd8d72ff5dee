#include "SceneMemory.h"

#include <algorithm>

#include "assets/EmbeddedAssets.h"
#include "pc/Services.h"

namespace scene {

namespace {
std::array<std::uint8_t, PictureSize> FreshPicture() {
  std::array<std::uint8_t, PictureSize> picture{};
  std::copy_n(assets::ScenePictureFile.begin(), std::min(PictureSize, assets::ScenePictureFile.size()), picture.begin());
  return picture;
}
}  // namespace

std::array<std::uint8_t, PictureSize> ScenePicture = FreshPicture();
const std::span<std::uint8_t, PictureWidth * PictureHeight> PicturePixels{ScenePicture.data() + PicturePixelsOffset,
                                                                        PictureWidth * PictureHeight};
std::array<std::uint8_t, WorkWidth * WorkHeight> WorkBuffer{};
std::array<std::array<std::uint8_t, LensSize>, LensSize> LensScratch{};
std::array<DotPosition, DotCount> DotPositions{};
std::array<DotDirection, DotCount> DotDirections{};

std::uint16_t SceneTick = 0;
std::uint8_t WaveOffset = 0;
std::uint8_t WaveRising = 0;
std::int16_t LensX = 0;
std::int16_t LensY = 0;
std::uint8_t LensXRising = 0;
std::uint8_t LensYRising = 0;
std::uint16_t BlueLevel = 0;
std::uint8_t BlueRising = 0;
std::uint16_t LastMouseX = 0;
std::uint16_t LastMouseY = 0;
std::uint8_t MouseIdle = 0;
std::uint32_t FramesPresented = 0;

void ClearScreenColumns(int first) {
  static const std::array<std::uint8_t, PictureWidth> Blank{};
  const std::span<const std::uint8_t> row(Blank.data(), static_cast<std::size_t>(PictureWidth - first));
  for (int y = 0; y < PictureHeight; ++y) pc::MoveToMemory(ScreenSegment, ScreenOffset(first, y), row);
}

void ClearSceneGlobals() {
  ScenePicture = FreshPicture();
  WorkBuffer.fill(0);
  LensScratch = {};
  DotPositions = {};
  DotDirections = {};
  SceneTick = 0;
  WaveOffset = 0;
  WaveRising = 0;
  LensX = 0;
  LensY = 0;
  LensXRising = 0;
  LensYRising = 0;
  BlueLevel = 0;
  BlueRising = 0;
  LastMouseX = 0;
  LastMouseY = 0;
  MouseIdle = 0;
  FramesPresented = 0;
}

}  // namespace scene
