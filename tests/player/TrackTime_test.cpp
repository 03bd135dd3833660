#include <gtest/gtest.h>

#include "BR_TrackTime.h"

// Lengths and positions show as minutes and seconds of whole seconds, each at least two digits.
TEST(TrackTime, MinutesAndSecondsPaddedToTwoDigits) {
  const struct {
    long long ms;
    const char* text;
  } cases[] = {{0, "00:00"},        {999, "00:00"},    {59999, "00:59"},  {60000, "01:00"},
               {65000, "01:05"},    {222000, "03:42"}, {599999, "09:59"}, {3599999, "59:59"},
               {6000000, "100:00"}, {-5, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTrackTime(c.ms), c.text) << c.ms;
}
