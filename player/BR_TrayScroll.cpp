/*
 * Keeps no state: the caller passes offset and start, and a start of 0 stays at 0.
 */
#include "BR_TrayScroll.h"

int TrayScrollStartFor(int textWidth) { return textWidth - textWidth / 4; }

int NextTrayScrollOffset(int offset, int scrollStart) {
  return offset > -scrollStart ? offset - 1 : scrollStart;
}
