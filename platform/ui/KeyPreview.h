#pragma once

// A window's key preview: every key pressed in the window or any of its controls reaches the
// handler first, as a virtual-key code and the shift states, and then goes on to the focused
// control as usual (the handler does not consume it). A held key previews every repeat. Keys of
// other windows (secondary windows, dialogs, message boxes) and keys while the window is disabled
// are not previewed. An error raised by the handler leaves through the event dispatch to the
// default error box, and the key goes no further.

#include <QObject>
#include <functional>

#include "ui/VirtualKeys.h"

class QWidget;

class TKeyPreview : public QObject {
  Q_OBJECT

 public:
  // window: the top-level window previewed (not owned; it owns this object).
  using TKeyEvent = std::function<void(WORD& key, TShiftState shift)>;
  TKeyPreview(QWidget* window, TKeyEvent onKeyDown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  TKeyEvent onKeyDown_;
};
