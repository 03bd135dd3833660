/*
 * Turns a left press beside the thumb into a jump of the value before Qt handles the press, and
 * reports left-button releases through OnStopChanged. paintEvent records the position it draws,
 * and sliderChange measures later positions against that record to drop repaints that would look
 * the same.
 */
#include "ui/controls/ExSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

TExSlider::TExSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setMinimum(0);
  setMaximum(0);
  setFocusPolicy(Qt::NoFocus);
}

void TExSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (!handle.contains(event->position().toPoint())) {
      const int span = width() - handle.width();
      const int x = event->position().toPoint().x() - handle.width() / 2;
      // x and span are for the thumb's left edge, so the thumb is centred on the click: in a width
      // of 210 with a 10-pixel thumb, a click at 105 gives 100 of 200, half the range.
      setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span));
    }
  }
  // Runs after the jump, so that Qt sees the thumb at its new place and a drag can start from
  // there.
  QSlider::mousePressEvent(event);
}

void TExSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnStopChanged) OnStopChanged();
}

// The time display sets the position a few times a second, mostly by less than a pixel: the bar is
// repainted only when the thumb really moves.
void TExSlider::sliderChange(SliderChange change) {
  // Compared with the painted position, not the previous one, so that many small steps add up to a
  // repaint.
  if (change == SliderValueChange && thumbAt(sliderPosition()) == thumbAt(paintedPosition_)) return;
  QSlider::sliderChange(change);
}

void TExSlider::paintEvent(QPaintEvent* event) {
  paintedPosition_ = sliderPosition();
  QSlider::paintEvent(event);
}

QRect TExSlider::thumbAt(int position) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderPosition = position;
  option.sliderValue = position;
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}
