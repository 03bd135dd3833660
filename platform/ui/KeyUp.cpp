/*
 * Reports a control's key releases through an event filter that the control owns as its child. The
 * handler may change the code it is given, and setting a non-zero code to 0 stops the event.
 */
#include "ui/KeyUp.h"

#include <QKeyEvent>

namespace {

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
    const WORD released = key;
    // Called for keys without a code too, with 0; such releases always go on.
    handler_(key);
    return released != 0 && key == 0;
  }

 private:
  std::function<void(WORD&)> handler_;
};

}  // namespace

void SetOnKeyUp(QWidget* control, std::function<void(WORD& key)> handler) {
  new TKeyUpHook(control, std::move(handler));
}
