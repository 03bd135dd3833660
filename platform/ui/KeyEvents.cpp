/*
 * Translates Qt key events into Windows virtual-key codes and reports key releases to a handler.
 * SetOnKeyUp attaches a TKeyUpHook to the control as an event filter; the hook runs each release
 * through VirtualKeyCode, and the code left by the handler decides whether the control still gets
 * the event.
 */
#include "ui/KeyEvents.h"

namespace {

constexpr WORD VK_F1 = 0x70;

// Only keys whose keypad code differs from the main keyboard's are listed; 0 sends the others on
// to the common table, so the keypad's 5 gives 53 like the main one.
WORD keypadCode(int key) {
  switch (key) {
    case Qt::Key_Plus:
      return 0x6B;  // VK_ADD
    case Qt::Key_Minus:
      return 0x6D;  // VK_SUBTRACT
    default:
      return 0;
  }
}

class TKeyUpHook : public QObject {
 public:
  TKeyUpHook(QWidget* control, std::function<void(WORD&)> handler)
      : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyRelease) return QObject::eventFilter(watched, event);
    const auto* release = static_cast<QKeyEvent*>(event);
    if (release->isAutoRepeat()) return false;
    WORD key = VirtualKeyCode(*release);
    const WORD pressed = key;
    handler_(key);
    // A key without a code starts at 0, so a handler that leaves it alone must not count as having
    // consumed it.
    return pressed != 0 && key == 0;
  }

 private:
  std::function<void(WORD&)> handler_;
};

}  // namespace

WORD VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  // Tested first, since Qt gives both plus keys the same key(): with the keypad modifier it
  // becomes 0x6B, without it 0xBB.
  if (event.modifiers() & Qt::KeypadModifier) {
    if (const WORD code = keypadCode(key)) return code;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<WORD>(key);  // Qt's codes for these are their ASCII capitals and digits
  // Both ranges are consecutive: F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return 0xBB;  // VK_OEM_PLUS
    case Qt::Key_Comma:
      return 0xBC;
    case Qt::Key_Minus:
      return 0xBD;  // VK_OEM_MINUS
    case Qt::Key_Period:
      return 0xBE;
    default:
      return 0;
  }
}

// A second call adds another hook and replaces nothing; Qt runs the latest filter first, and a
// release it consumes does not reach the earlier one.
void SetOnKeyUp(QWidget* control, std::function<void(WORD& key)> handler) {
  new TKeyUpHook(control, std::move(handler));
}
