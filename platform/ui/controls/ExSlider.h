#pragma once

// The seek bar: a horizontal slider over 0..Maximum whose OnStopChanged runs when the mouse is
// released on it, after a drag or a click. A click moves the thumb to the clicked place.

#include <QSlider>
#include <functional>

class TExSlider : public QSlider {
  Q_OBJECT

 public:
  explicit TExSlider(QWidget* parent = nullptr);

  int Maximum() const { return maximum(); }
  void SetMaximum(int maximum) { setMaximum(maximum); }
  // Held within 0..Maximum.
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }

  std::function<void()> OnStopChanged;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect thumbAt(int position) const;

  int paintedPosition_ = 0;  // the thumb's position when it was last painted
};
