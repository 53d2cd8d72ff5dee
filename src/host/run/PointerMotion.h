#pragma once

namespace host {

// Turns host pointer motion into mouse driver units, keeping the fractions so that slow motion
// is not lost: `span` host pixels make `units` driver units. Every front end with a pointer
// moves the driver so: one picture width spans its 640 units.
class MotionToUnits {
 public:
  int Take(int motion, int span, int units);

 private:
  long long remainder = 0;
};

}  // namespace host
