/*
 * Drops the part second before splitting: 65999 ms is 65 s, so 1 minute and 5 seconds.
 */
#include "BR_TrackTime.h"

namespace {
std::string twoDigits(long long value) { return (value < 10 ? "0" : "") + std::to_string(value); }
}  // namespace

std::string FormatTrackTime(long long milliseconds) {
  const long long seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
  return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}
