#include "DefaultPalette.h"

namespace pc {

namespace {
// The 64-colour EGA layout: bits 0..2 add 2/3 of blue, green, red; bits 3..5 add 1/3.
void FillEgaColours(DacTable& dac) {
  for (int i = 0; i < 64; ++i) {
    dac[i * 3 + 0] = static_cast<std::uint8_t>(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1));
    dac[i * 3 + 1] = static_cast<std::uint8_t>(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1));
    dac[i * 3 + 2] = static_cast<std::uint8_t>(42 * (i & 1) + 21 * ((i >> 3) & 1));
  }
}

void Set(DacTable& dac, int index, int red, int green, int blue) {
  dac[index * 3 + 0] = static_cast<std::uint8_t>(red);
  dac[index * 3 + 1] = static_cast<std::uint8_t>(green);
  dac[index * 3 + 2] = static_cast<std::uint8_t>(blue);
}
}  // namespace

DacTable DefaultTextPalette() {
  DacTable dac{};
  FillEgaColours(dac);
  return dac;
}

DacTable DefaultGraphicsPalette() {
  DacTable dac{};
  // 0..15: the sixteen text colours.
  // clang-format off
  static constexpr int Sixteen[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  // clang-format on
  for (int i = 0; i < 16; ++i) Set(dac, i, Sixteen[i][0], Sixteen[i][1], Sixteen[i][2]);
  // 16..31: a grey ramp.
  static constexpr int Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) Set(dac, 16 + i, Greys[i], Greys[i], Greys[i]);
  // 32..247: nine rings of 24 hues, three brightnesses by three saturations. Each ring walks
  // blue, magenta, red, yellow, green, cyan and back, one component moving at a time.
  // clang-format off
  static constexpr int Levels[9][5] = {{0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                       {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                       {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // clang-format on
  for (int ring = 0; ring < 9; ++ring) {
    const int* v = Levels[ring];
    int index = 32 + ring * 24;
    for (int step = 0; step < 24; ++step) {
      int phase = step / 4;
      int rise = v[step % 4];
      int fall = v[4 - step % 4];
      int lo = v[0], hi = v[4];
      int red = 0, green = 0, blue = 0;
      // clang-format off
      switch (phase) {
        case 0: red = rise; green = lo; blue = hi; break;   // blue -> magenta
        case 1: red = hi; green = lo; blue = fall; break;   // magenta -> red
        case 2: red = hi; green = rise; blue = lo; break;   // red -> yellow
        case 3: red = fall; green = hi; blue = lo; break;   // yellow -> green
        case 4: red = lo; green = hi; blue = rise; break;   // green -> cyan
        default: red = lo; green = fall; blue = hi; break;  // cyan -> blue
      }
      // clang-format on
      Set(dac, index + step, red, green, blue);
    }
  }
  // 248..255 stay black.
  return dac;
}

}  // namespace pc
