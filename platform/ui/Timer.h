#pragma once

// The framework's timer component: OnTimer runs on the user-interface thread every Interval
// milliseconds while Enabled. Setting Interval or Enabled restarts the count.

#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
  Q_OBJECT

 public:
  explicit TTimer(QObject* parent = nullptr);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return timer_.interval(); }
  void SetInterval(int milliseconds);

  std::function<void()> OnTimer;

 private:
  void restart();

  QTimer timer_;
  bool enabled_ = true;
};
