#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "PictureLayout.h"
#include "pc/Services.h"
#include "pc/StateReport.h"

// Everything the 320 x 200 scene reads and writes besides the screen: the picture, the
// composition buffer, the lens scratch block, the dot tables and the scalar state. All of it
// is global and lives for the whole run; only the picture starts non-zero.
namespace scene {

// The screen: 320 x 200, one byte per pixel at A000:y*320+x, reached through the machine's
// services so that the slow bus is charged.
constexpr std::uint16_t ScreenSegment = pc::GraphicsSegment;
inline std::uint16_t ScreenOffset(int x, int y) { return static_cast<std::uint16_t>(y * PictureWidth + x); }
// Screen columns `first`..319 of every row to colour 0, one block move per row.
void ClearScreenColumns(int first);

constexpr int LensSize = 25;
constexpr int DotCount = 50;

// The program's writable copy of the embedded picture; the set-up changes it in place.
extern std::array<std::uint8_t, PictureSize> ScenePicture;
// The picture's pixels, row-major, 320 per row: pixel (x, y) at y * 320 + x.
extern const std::span<std::uint8_t, PicturePixelCount> PicturePixels;

// Buffer pixel (x, y) at y * 301 + x.
extern std::array<std::uint8_t, WorkWidth * WorkHeight> WorkBuffer;
inline std::uint8_t& WorkPixel(int x, int y) { return WorkBuffer[static_cast<std::size_t>(y * WorkWidth + x)]; }

// [i - 1][j - 1] holds lens column offset i, row offset j (both 1..25).
extern std::array<std::array<std::uint8_t, LensSize>, LensSize> LensScratch;
inline std::uint8_t& ScratchPixel(int i, int j) {
  return LensScratch[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
}

struct DotPosition {
  std::int16_t x = 0;
  std::int16_t y = 0;
};
struct DotDirection {
  std::uint8_t xRising = 0;  // 1: x grows each frame, 0: it shrinks
  std::uint8_t yRising = 0;
};
// Entry n - 1 belongs to dot n (1..50), which is drawn in palette index n.
extern std::array<DotPosition, DotCount> DotPositions;
extern std::array<DotDirection, DotCount> DotDirections;
inline DotPosition& DotPositionOf(int n) { return DotPositions[static_cast<std::size_t>(n - 1)]; }
inline DotDirection& DotDirectionOf(int n) { return DotDirections[static_cast<std::size_t>(n - 1)]; }

// The scene's scalar globals, each one line of type and name: declared here, defined, reset at
// program start and dumped (as "framesPresented", ...) from this one list, in this order.
// FramesPresented counts the frames since the last entry of RunScene, for state dumps; the blue
// direction belongs to one run of RunScene and lives here only so that dumps show its value.
#define SCENE_SCALARS(X)            \
  X(std::uint32_t, FramesPresented) \
  X(std::uint16_t, SceneTick)       \
  X(std::uint8_t, WaveOffset)       \
  X(std::uint8_t, WaveRising)       \
  X(std::int16_t, LensX)            \
  X(std::int16_t, LensY)            \
  X(std::uint8_t, LensXRising)      \
  X(std::uint8_t, LensYRising)      \
  X(std::uint16_t, BlueLevel)       \
  X(std::uint8_t, BlueRising)       \
  X(std::uint16_t, LastMouseX)      \
  X(std::uint16_t, LastMouseY)      \
  X(std::uint8_t, MouseIdle)

#define SCENE_DECLARE_SCALAR(type, name) extern type name;
SCENE_SCALARS(SCENE_DECLARE_SCALAR)
#undef SCENE_DECLARE_SCALAR

// Program start for the scene: every global zero and the picture fresh from the asset.
void ClearSceneGlobals();
// The scene's state for state dumps: the scalars above and the dots.
void DescribeScene(pc::StateReport& report);

}  // namespace scene
