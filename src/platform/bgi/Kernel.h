#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DriverImage.h"
#include "FontImage.h"
#include "Graph.h"

// The kernel's state, shared by its parts.
namespace bgi {

struct DriverEntry {
  std::string name;
  DetectRoutine detect = nullptr;
  std::optional<DriverImage> image;  // bound by RegisterBgiDriver
};

// Font number n is slot n; slot 0, the 8 x 8 bitmap font, is not carried (see SetTextStyle).
constexpr int FontSlots = 5;
constexpr int DriverSlots = 10;
// Every mode a driver image offers has 256 colours (DriverImage.cpp checks it).
constexpr int MaxColour = 255;

struct TextStyle {
  int font = DefaultFont;
  int direction = HorizontalDirection;
  int charSize = 1;
};

struct KernelState {
  std::vector<DriverEntry> drivers;
  std::array<std::optional<StrokedFont>, FontSlots> fonts;
  int result = grOk;
  bool graphicsOn = false;
  std::uint8_t textMode = 0;  // the BIOS mode InitGraph found, for CloseGraph
  DriverMode mode;
  std::uint8_t colour = 0;
  TextStyle style;
};

KernelState& Kernel();

// Records a failure for GraphResult and hands the code back.
int Fail(int code);

// The stored name of font number n (4 characters), as font images carry it.
const char* FontName(int font);

}  // namespace bgi
