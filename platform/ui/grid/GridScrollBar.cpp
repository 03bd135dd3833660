#include "ui/grid/GridScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

TGridScrollBar::TGridScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

bool TGridScrollBar::Look::operator==(const Look& other) const {
  return parts == other.parts && empty == other.empty && atMinimum == other.atMinimum &&
         atMaximum == other.atMaximum;
}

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
  // Styles that flash their bar on a change keep the flash.
  if (change == SliderRangeChange && hasPainted_ &&
      !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) &&
      currentLook() == painted_)
    return;
  QScrollBar::sliderChange(change);
}

void TGridScrollBar::paintEvent(QPaintEvent* event) {
  painted_ = currentLook();
  hasPainted_ = true;
  QScrollBar::paintEvent(event);
}
