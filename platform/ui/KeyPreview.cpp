#include "ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyPreview::TKeyPreview(QWidget* window, TKeyEvent onKeyDown)
    : QObject(window), window_(window), onKeyDown_(std::move(onKeyDown)) {
  // Application-wide, so that controls created later (an editor, a viewport) are covered too.
  qApp->installEventFilter(this);
}

// A key event that the focused control does not accept travels on to its parents as the same
// event; only its first delivery is spontaneous, so each key is previewed once.
bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !event->spontaneous() || !watched->isWidgetType())
    return false;
  const auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_ || !widget->isEnabled()) return false;
  const auto* keyEvent = static_cast<QKeyEvent*>(event);
  WORD key = VirtualKeyCode(*keyEvent);
  onKeyDown_(key, KeyShiftState(*keyEvent));
  return false;
}
