#include "ui/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode;  // the xkb keycode of the key's place, 0 when not known
  WORD code;
};

QKeyEvent keyDown(const KeyCase& entry) {
  return QKeyEvent(QEvent::KeyPress, entry.key, entry.modifiers, entry.scanCode, 0, 0);
}

}  // namespace

// Qt's key events give the virtual-key codes of the key table: both plus keys and both minus keys
// apart, digits and letters whatever the shift state or layout.
TEST(VirtualKeysTest, CodesOfKeys) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  const KeyCase cases[] = {
      {Qt::Key_A, none, 0, 65},
      {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, 0, 80},
      {Qt::Key_Z, none, 0, 90},
      {Qt::Key_0, none, 0, 48},
      {Qt::Key_9, none, 0, 57},
      {Qt::Key_Return, none, 0, 13},
      {Qt::Key_Enter, keypad, 0, 13},
      {Qt::Key_Shift, Qt::ShiftModifier, 0, 16},
      {Qt::Key_Control, Qt::ControlModifier, 0, 17},
      {Qt::Key_Alt, Qt::AltModifier, 0, 18},
      {Qt::Key_Left, none, 0, 37},
      {Qt::Key_Up, Qt::ControlModifier, 0, 38},
      {Qt::Key_Right, none, 0, 39},
      {Qt::Key_Down, none, 0, 40},
      {Qt::Key_Plus, keypad, 86, 107},
      {Qt::Key_Minus, keypad, 82, 109},
      {Qt::Key_7, keypad, 79, 103},
      {Qt::Key_Left, keypad, 83, 37},  // the keypad's arrow without Num Lock
      {Qt::Key_Equal, none, 21, 187},
      {Qt::Key_Plus, Qt::ShiftModifier, 21, 187},  // shifted equals key (US)
      {Qt::Key_Plus, none, 35, 187},               // the plus key of a German keyboard
      {Qt::Key_Minus, none, 20, 189},
      {Qt::Key_Underscore, Qt::ShiftModifier, 20, 189},
      {Qt::Key_F1, none, 0, 112},
      {Qt::Key_F12, none, 0, 123},
      {Qt::Key_Escape, none, 0, 27},
      {Qt::Key_Delete, none, 0, 46},
      {Qt::Key_Exclam, Qt::ShiftModifier, 10, 49},  // Shift+1
      {Qt::Key_Eacute, none, 11, 50},               // the 2 key of a French keyboard
      {0x0417, Qt::ControlModifier, 33, 80},  // Cyrillic Ze, at P's place on a Russian keyboard
      {Qt::Key_Eacute, none, 0, 0},
  };
  for (const KeyCase& entry : cases) {
    SCOPED_TRACE(QKeySequence(entry.key).toString().toStdString() + " at " +
                 std::to_string(entry.scanCode));
    EXPECT_EQ(VirtualKeyCode(keyDown(entry)), entry.code);
  }
}

// Shift, Alt and Ctrl come from the modifiers; the keypad and Meta are no shift states.
TEST(VirtualKeysTest, ShiftStates) {
  const auto state = [](Qt::KeyboardModifiers modifiers) {
    return KeyShiftState(QKeyEvent(QEvent::KeyPress, Qt::Key_P, modifiers));
  };
  EXPECT_EQ(state(Qt::NoModifier), 0u);
  EXPECT_EQ(state(Qt::ControlModifier), TShiftState(ssCtrl));
  EXPECT_EQ(state(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier),
            TShiftState(ssCtrl | ssShift | ssAlt));
  EXPECT_EQ(state(Qt::KeypadModifier | Qt::MetaModifier), 0u);
}
