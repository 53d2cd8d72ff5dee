#pragma once

namespace host {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Both video modes fill a 4:3 picture; a window's size is a multiple of this base.
constexpr Size AspectBase{320, 240};

// The largest 4:3 rectangle centred in `output`: black bars fill the rest, nothing stretches.
Rect PictureRect(Size output);

// Whole factors by which `source` is first enlarged (sharply) so that it covers `picture`; a
// light filter then takes it down to the picture. No side grows beyond `maxSide`.
Size PrescaleFactors(Size source, Size picture, int maxSide);

}  // namespace host
