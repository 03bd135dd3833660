#include "ui/CachedFramePainting.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace {

// Two like windows with a group box each, one painted as usual, one from its picture.
struct TwinBoxes {
  TwinBoxes() {
    for (auto* window : {&plainWindow, &cachedWindow}) {
      window->resize(200, 80);
      auto* box = new QGroupBox("Currently Playing", window);
      box->setGeometry(0, 0, 200, 60);
      new QLabel("00:00/04:00", box);
      (window == &plainWindow ? plain : cached) = box;
    }
    PaintGroupBoxFromCache(*cached);
    plainWindow.show();
    cachedWindow.show();
  }

  // The largest difference of a colour channel between the two windows as shown.
  int largestDifference() {
    QTest::qWait(20);  // the changes' repaints
    const QImage a = plainWindow.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = cachedWindow.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                            std::abs(qBlue(p) - qBlue(q))});
      }
    return largest;
  }

  QWidget plainWindow;
  QWidget cachedWindow;
  QGroupBox* plain = nullptr;
  QGroupBox* cached = nullptr;
};

}  // namespace

// A box painted from its picture looks as one that paints itself, also after each change that
// draws the picture again (blending may round one level apart).
TEST(CachedFramePainting, LooksAsThePlainBoxThroughChanges) {
  TwinBoxes boxes;
  const struct {
    const char* change;
    std::function<void(QGroupBox&)> apply;
  } changes[] = {
      {"none", [](QGroupBox&) {}},
      {"title", [](QGroupBox& box) { box.setTitle("65"); }},
      {"size", [](QGroupBox& box) { box.resize(150, 70); }},
      {"disabled", [](QGroupBox& box) { box.setEnabled(false); }},
      {"font", [](QGroupBox& box) { box.setFont(QFont("Liberation Serif", 14)); }},
  };
  for (const auto& change : changes) {
    change.apply(*boxes.plain);
    change.apply(*boxes.cached);
    EXPECT_LE(boxes.largestDifference(), 1) << change.change;
  }
}
