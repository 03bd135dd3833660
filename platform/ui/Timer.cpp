/*
 * Runs OnTimer from a QTimer that each setter stops and starts afresh.
 */
#include "ui/Timer.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (OnTimer) OnTimer();
  });
  restart();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  restart();
}

void TTimer::SetInterval(int milliseconds) {
  timer_.setInterval(milliseconds);
  restart();
}

void TTimer::restart() {
  timer_.stop();
  // A QTimer with interval 0 would fire on every event-loop pass; here 0 keeps it stopped.
  if (enabled_ && timer_.interval() > 0) timer_.start();
}
