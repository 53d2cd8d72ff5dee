#pragma once

#include "IndexedPicture.h"

namespace picture {

// A colour on the DAC's scale (0..63 per component) with fractions kept, for averaging
// and distance measures while the palette is being chosen.
struct DacColour {
  float red = 0;
  float green = 0;
  float blue = 0;
};

// Squared distance with green weighted most and red least, a cheap stand-in for how
// strongly the eye tells the components apart.
inline float ColourDistance(const DacColour& a, const DacColour& b) {
  const float red = a.red - b.red;
  const float green = a.green - b.green;
  const float blue = a.blue - b.blue;
  return 2 * red * red + 4 * green * green + 3 * blue * blue;
}

inline DacColour ToDacColour(const DacEntry& entry) {
  return {static_cast<float>(entry.red), static_cast<float>(entry.green), static_cast<float>(entry.blue)};
}

}  // namespace picture
