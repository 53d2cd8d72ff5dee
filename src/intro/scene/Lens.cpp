#include "Lens.h"

#include "Direction.h"
#include "SceneMemory.h"
#include "pc/Services.h"

namespace scene {

namespace {

constexpr std::uint8_t MouseInterrupt = 0x33;
constexpr std::uint16_t GetPosition = 3;
constexpr std::uint16_t SetPosition = 4;

constexpr std::int16_t LowestY = 5;
constexpr std::int16_t HighestY = 135;
constexpr std::int16_t LowestX = 5;
constexpr std::int16_t HighestX = 245;

pc::Registers ReadMouse() {
  pc::Registers registers;
  registers.ax = GetPosition;
  pc::Intr(MouseInterrupt, registers);
  return registers;
}

// Puts the pointer on the lens, so that after a rest the lens moves on from where it is.
void WarpPointerToLens() {
  pc::Registers registers;
  registers.ax = SetPosition;
  registers.cx = static_cast<std::uint16_t>(2 * LensX);
  registers.dx = static_cast<std::uint16_t>(LensY);
  pc::Intr(MouseInterrupt, registers);
}

// The vertical position is read only when the horizontal one matched.
bool MouseMoved() {
  if (ReadMouseX() != LastMouseX) return true;
  if (ReadMouseY() != LastMouseY) return true;
  MouseIdle = 1;
  return false;
}

void FollowMouse() {
  if (MouseIdle != 0) {
    WarpPointerToLens();
    MouseIdle = 0;
  }
  LensX = static_cast<std::int16_t>(ReadMouseX());
  LensY = static_cast<std::int16_t>(ReadMouseY());
  LastMouseX = static_cast<std::uint16_t>(LensX);
  LastMouseY = static_cast<std::uint16_t>(LensY);
}

void TurnLens() {
  if (LensY > HighestY) LensYRising = 0;
  if (LensY < LowestY) LensYRising = 1;
  if (LensX > HighestX) LensXRising = 0;
  if (LensX < LowestX) LensXRising = 1;
}

void ClampLens() {
  if (LensY > HighestY) LensY = HighestY;
  if (LensY < LowestY) LensY = LowestY;
  if (LensX > HighestX) LensX = HighestX;
  if (LensX < LowestX) LensX = LowestX;
}

// Rising: right one column, down two rows; falling: left two columns, up one row.
void StepLens() {
  LensX = Stepped(LensX, LensXRising, 1, 2);
  LensY = Stepped(LensY, LensYRising, 2, 1);
}

}  // namespace

std::uint16_t ReadMouseX() { return static_cast<std::uint16_t>(ReadMouse().cx >> 1); }
std::uint16_t ReadMouseY() { return ReadMouse().dx; }

void SteerLens() {
  if (MouseMoved()) FollowMouse();
  TurnLens();
  ClampLens();
  StepLens();
}

// Each lens row j takes the scratch copy of row j into row 26 - j where the buffer at row j,
// as it stands by then, is not 0. The upper half thus mirrors the lower in full, the lower
// half mirrors the upper with colour 0 transparent.
void MirrorLens() {
  for (int i = 1; i <= LensSize; ++i) {
    for (int j = 1; j <= LensSize; ++j) {
      ScratchPixel(i, j) = WorkPixel(LensX + i, LensY + j);
    }
  }
  for (int i = 1; i <= LensSize; ++i) {
    for (int j = 1; j <= LensSize; ++j) {
      if (WorkPixel(LensX + i, LensY + j) == 0) continue;
      WorkPixel(LensX + i, LensY + LensSize + 1 - j) = ScratchPixel(i, j);
    }
  }
}

}  // namespace scene
