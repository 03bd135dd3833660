#include "ui/KeyEvents.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <vector>

// Qt keys map to the Windows virtual-key codes, keypad plus and minus apart from the main ones.
TEST(KeyEvents, VirtualKeyCodes) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    WORD code;
  } cases[] = {
      {Qt::Key_A, {}, 65},
      {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_7, {}, 55},
      {Qt::Key_Return, {}, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Control, {}, 17},
      {Qt::Key_Left, {}, 37},
      {Qt::Key_Down, {}, 40},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Minus, Qt::KeypadModifier, 109},
      {Qt::Key_Plus, {}, 187},
      {Qt::Key_Equal, {}, 187},
      {Qt::Key_Minus, {}, 189},
      {Qt::Key_F1, {}, 112},
      {Qt::Key_F12, {}, 123},
      {Qt::Key_Backspace, {}, 8},
      {Qt::Key_Eacute, {}, 0},
  };
  for (const auto& c : cases) {
    const QKeyEvent event(QEvent::KeyRelease, c.key, c.modifiers);
    EXPECT_EQ(VirtualKeyCode(event), c.code) << c.key;
  }
}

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
TEST(KeyEvents, KeyUpReachesTheHandlerWhichMayStopIt) {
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
