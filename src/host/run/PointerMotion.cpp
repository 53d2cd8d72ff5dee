#include "PointerMotion.h"

namespace host {

int MotionToUnits::Take(int motion, int span, int units) {
  if (span <= 0) return 0;
  remainder += static_cast<long long>(motion) * units;
  long long whole = remainder / span;  // towards zero, so both directions keep their fraction
  remainder -= whole * span;
  return static_cast<int>(whole);
}

}  // namespace host
