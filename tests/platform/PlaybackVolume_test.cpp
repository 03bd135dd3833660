#include "winapi/PlaybackVolume.h"

#include <gtest/gtest.h>

namespace {

struct Range {
  long min;
  long max;
};

}  // namespace

// On ranges at least as fine as 0..65535 (PulseAudio's 0..65536 among them) every volume written
// reads back as itself, and the ends meet the ends of the range.
TEST(PlaybackVolumeTest, RoundTripOnFineRanges) {
  for (const Range range : {Range{0, 65536}, Range{0, 65535}, Range{-100000, 100000}}) {
    SCOPED_TRACE(std::to_string(range.min) + ".." + std::to_string(range.max));
    EXPECT_EQ(VolumeToElement(0, range.min, range.max), range.min);
    EXPECT_EQ(VolumeToElement(kFullVolume, range.min, range.max), range.max);
    EXPECT_EQ(VolumeFromElement(range.min, range.min, range.max), 0u);
    EXPECT_EQ(VolumeFromElement(range.max, range.min, range.max), kFullVolume);
    int mismatches = 0;
    for (std::uint32_t volume = 0; volume <= kFullVolume; ++volume) {
      const long element = VolumeToElement(volume, range.min, range.max);
      if (VolumeFromElement(element, range.min, range.max) != volume) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// Coarse ranges round to the nearest step; values outside the ranges are held at their ends, and a
// range of one value reads as 0.
TEST(PlaybackVolumeTest, CoarseRangesAndEnds) {
  EXPECT_EQ(VolumeToElement(32768, 0, 31), 16);
  EXPECT_EQ(VolumeToElement(32767, 0, 31), 15);
  EXPECT_EQ(VolumeToElement(65000, 0, 31), 31);
  EXPECT_EQ(VolumeFromElement(16, 0, 31), 33825u);
  EXPECT_EQ(VolumeToElement(40000, -6400, 0), -2494);
  EXPECT_EQ(VolumeToElement(70000, 0, 100), 100);
  EXPECT_EQ(VolumeFromElement(200, 0, 100), kFullVolume);
  EXPECT_EQ(VolumeFromElement(-5, 0, 100), 0u);
  EXPECT_EQ(VolumeToElement(40000, 7, 7), 7);
  EXPECT_EQ(VolumeFromElement(7, 7, 7), 0u);
}
