#include "ui/KeyUp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <vector>

namespace {

// Records the key releases that reach it.
class ReleaseRecorder : public QObject {
 public:
  std::vector<int> keys;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) keys.push_back(static_cast<QKeyEvent*>(event)->key());
    return false;
  }
};

}  // namespace

// The key-up handler sees every release once (not a held key's repeats); setting the code to 0
// keeps the release from going further.
TEST(KeyUp, KeyUpReachesTheHandlerWhichMayStopIt) {
  QLineEdit box;
  ReleaseRecorder further;  // filters run last-installed first: this one comes after the hook
  box.installEventFilter(&further);
  std::vector<WORD> released;
  SetOnKeyUp(&box, [&](WORD& key) {
    released.push_back(key);
    if (key == VK_RETURN) key = 0;
  });
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_B, {}, "b", true);
  QCoreApplication::sendEvent(&box, &repeat);
  QTest::keyClick(&box, Qt::Key_A);
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(released, (std::vector<WORD>{65, 13}));
  EXPECT_EQ(further.keys, (std::vector<int>{Qt::Key_B, Qt::Key_A}));
  EXPECT_EQ(box.text(), "a");
}
