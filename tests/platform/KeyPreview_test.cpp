#include "ui/KeyPreview.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

namespace {

struct Seen {
  WORD key = 0;
  TShiftState shift = 0;
  bool operator==(const Seen& other) const { return key == other.key && shift == other.shift; }
};

// A window with an edit inside a child widget, previewed into seen.
class KeyPreviewTest : public ::testing::Test {
 protected:
  KeyPreviewTest() {
    auto* inner = new QWidget(&window);
    edit = new QLineEdit(inner);
    (new QVBoxLayout(inner))->addWidget(edit);
    new TKeyPreview(&window, [this](WORD& key, TShiftState shift) {
      seen.push_back({key, shift});
      key = 0;  // what the handler does to the code stays with it
    });
    window.show();
  }

  QWidget window;
  QLineEdit* edit;
  std::vector<Seen> seen;
};

}  // namespace

// A key in any control of the window is previewed once, then reaches the control unchanged.
TEST_F(KeyPreviewTest, PreviewsOnceAndPassesTheKeyOn) {
  QTest::keyClicks(edit, "ab");
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(seen, std::vector<Seen>({{65, 0}, {66, 0}, {17, ssCtrl}, {39, ssCtrl}}));
  EXPECT_EQ(edit->text(), "ab");
}

// Every repeat of a held key is previewed.
TEST_F(KeyPreviewTest, RepeatsArePreviewed) {
  for (int repeat = 0; repeat < 3; ++repeat) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier, QString(), repeat > 0);
    QSpontaneKeyEvent::setSpontaneous(&press);
    qApp->notify(edit, &press);  // as the system's key messages arrive
  }
  EXPECT_EQ(seen.size(), 3u);
}

// Keys of another window and keys while the window is disabled are not previewed.
TEST_F(KeyPreviewTest, OtherWindowsAndDisabledWindowAreNotPreviewed) {
  QLineEdit other;
  other.show();
  QTest::keyClick(&other, Qt::Key_A);
  EXPECT_EQ(other.text(), "a");
  window.setEnabled(false);
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_TRUE(seen.empty());
}
