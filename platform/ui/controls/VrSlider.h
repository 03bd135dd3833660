#pragma once

// The volume slider: holds every position it is given within MinValue..MaxValue and raises
// OnChange only when its position really changes, whoever changed it.

#include <QSlider>
#include <functional>

class TVrSlider : public QSlider {
  Q_OBJECT

 public:
  explicit TVrSlider(QWidget* parent = nullptr);

  int MinValue() const { return minimum(); }
  void SetMinValue(int value) { setMinimum(value); }
  int MaxValue() const { return maximum(); }
  void SetMaxValue(int value) { setMaximum(value); }
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }

  std::function<void()> OnChange;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};
