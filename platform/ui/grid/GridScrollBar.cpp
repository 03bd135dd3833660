/*
 * Skips the repaint of a scroll bar whose range changed without changing its picture, and keeps Qt
 * told whether the bar covers its whole area. Each paint records the look it is about to draw, and
 * sliderChange holds later range changes against that record. A resize, a new style or palette, or
 * a range that turns empty or stops being empty has the opaqueness found again by a trial drawing.
 */
#include "ui/grid/GridScrollBar.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

TGridScrollBar::TGridScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

bool TGridScrollBar::Look::operator==(const Look& other) const {
  return parts == other.parts && empty == other.empty && atMinimum == other.atMinimum &&
         atMaximum == other.atMaximum;
}

// The style itself gives the rectangles, so its rounding and minimum handle length count: a
// maximum going from 10000 to 10001 with the value at 0 can yield an equal look.
TGridScrollBar::Look TGridScrollBar::currentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  Look look;
  const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                      QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage,
                                      QStyle::SC_ScrollBarGroove,  QStyle::SC_ScrollBarSlider};
  for (size_t i = 0; i < look.parts.size(); ++i)
    look.parts[i] = style()->subControlRect(QStyle::CC_ScrollBar, &option, parts[i], this);
  look.empty = minimum() == maximum();
  look.atMinimum = value() == minimum();
  look.atMaximum = value() == maximum();
  return look;
}

void TGridScrollBar::sliderChange(SliderChange change) {
  // An empty range may be drawn otherwise (disabled).
  if (change == SliderRangeChange && (minimum() == maximum()) != opaquenessOfEmpty_)
    updateOpaqueness();
  // Styles that flash their bar on a change keep the flash.
  if (change == SliderRangeChange && hasPainted_ &&
      !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) &&
      currentLook() == painted_)
    return;
  // The base class schedules the repaint here, so the return above is what saves it; a change of
  // value always gets this far.
  QScrollBar::sliderChange(change);
}

void TGridScrollBar::paintEvent(QPaintEvent* event) {
  painted_ = currentLook();
  hasPainted_ = true;
  QScrollBar::paintEvent(event);
}

QSize TGridScrollBar::sizeHint() const {
  if (!sizeHint_.isValid()) sizeHint_ = QScrollBar::sizeHint();
  return sizeHint_;
}

void TGridScrollBar::changeEvent(QEvent* event) {
  // Forgotten before the base class handles the event, which may lead to the hint being asked for
  // again.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
    sizeHint_ = QSize();
  QScrollBar::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
    updateOpaqueness();
}

void TGridScrollBar::resizeEvent(QResizeEvent* event) {
  QScrollBar::resizeEvent(event);
  updateOpaqueness();
}

void TGridScrollBar::updateOpaqueness() {
  opaquenessOfEmpty_ = minimum() == maximum();
  bool opaque = width() > 0 && height() > 0 &&
                !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
  if (opaque) {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground, a pixel the style leaves out or only tints ends with an alpha below
    // 255.
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      QStyleOptionSlider option;
      initStyleOption(&option);
      option.subControls = QStyle::SC_All;  // as the bar paints itself
      style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }
    for (int y = 0; y < image.height() && opaque; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      opaque =
          std::all_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
    }
  }
  // Qt then no longer paints what lies behind the bar, so a single see-through pixel must clear
  // the attribute.
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}
