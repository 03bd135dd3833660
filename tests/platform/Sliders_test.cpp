#include <gtest/gtest.h>

#include <QTest>

#include "ui/controls/ExSlider.h"
#include "ui/controls/VrSlider.h"

// The volume slider holds every position within its range and raises OnChange only when the
// position really changes, whoever changes it.
TEST(VrSlider, HoldsPositionsAndReportsRealChangesOnly) {
  TVrSlider slider;
  slider.SetMinValue(0);
  slider.SetMaxValue(65000);
  int changes = 0;
  slider.OnChange = [&] { ++changes; };
  const struct {
    int given, held, changes;
  } cases[] = {{1000, 1000, 1},   {1000, 1000, 1}, {70000, 65000, 2},
               {65535, 65000, 2}, {-5, 0, 3},      {0, 0, 3}};
  for (const auto& c : cases) {
    slider.SetPosition(c.given);
    EXPECT_EQ(slider.Position(), c.held) << c.given;
    EXPECT_EQ(changes, c.changes) << c.given;
  }
}

// The seek bar moves its thumb to a click and raises OnStopChanged when the mouse is released.
TEST(ExSlider, ClickMovesTheThumbAndReleaseReportsTheStop) {
  TExSlider bar;
  bar.resize(400, 16);
  bar.SetMaximum(1000);
  int stops = 0;
  int positionAtStop = -1;
  bar.OnStopChanged = [&] {
    ++stops;
    positionAtStop = bar.Position();
  };
  bar.show();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(300, 8));
  EXPECT_EQ(stops, 1);
  EXPECT_GT(positionAtStop, 600);
  EXPECT_LT(positionAtStop, 850);
  bar.SetPosition(5000);
  EXPECT_EQ(bar.Position(), 1000);
  EXPECT_EQ(stops, 1);  // a position set by the program is no stop
}
