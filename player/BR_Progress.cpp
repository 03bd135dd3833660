#include "BR_Progress.h"

#include <cmath>

int ProgressPercent(int positionMs, int lengthMs) {
  if (lengthMs <= 0) return 0;
  // The product first: a half then stays an exact half and rounds to even.
  return static_cast<int>(std::nearbyint(100.0 * positionMs / lengthMs));
}

int ProgressImageIndex(int percent) {
  if (percent < 1 || percent > 100) return 0;
  return (percent + 9) / 10;
}
