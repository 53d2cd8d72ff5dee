// Host pointer motion in mouse driver units.
#include <gtest/gtest.h>

#include "host/run/PointerMotion.h"

namespace {

TEST(PointerMotion, KeepsItsFractionsInBothDirections) {
  host::MotionToUnits motion;
  int units = 0;
  for (int i = 0; i < 960; ++i) units += motion.Take(1, 960, 640);  // one picture width, pixel by pixel
  EXPECT_EQ(units, 640);
  for (int i = 0; i < 480; ++i) units += motion.Take(-1, 960, 640);
  EXPECT_EQ(units, 320);
  EXPECT_EQ(motion.Take(3, 0, 640), 0);  // a picture of no width moves nothing
}

}  // namespace
