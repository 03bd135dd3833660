#include "ui/controls/VrSlider.h"

#include <QMouseEvent>
#include <QStyle>

TVrSlider::TVrSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QSlider::valueChanged, this, [this] {
    if (OnChange) OnChange();
  });
}

// A click anywhere on the slider moves the thumb there at once.
void TVrSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), event->position().toPoint().x(),
                                             width()));
  }
  QSlider::mousePressEvent(event);
}
