#pragma once

// The vertical scroll bar of a TGridView. Rows added one at a time change its range with every
// row, but once the handle has shrunk to the style's minimum length such a change paints the same
// pixels; this bar repaints on a range change only when the style would draw it differently.

#include <QRect>
#include <QScrollBar>
#include <array>

class TGridScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TGridScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the style draws from the range: the places of the arrows, pages, groove and handle, and
  // whether the range is empty and the value at either end.
  struct Look {
    std::array<QRect, 6> parts;
    bool empty = false;
    bool atMinimum = false;
    bool atMaximum = false;
    bool operator==(const Look& other) const;
  };
  Look currentLook() const;

  Look painted_;
  bool hasPainted_ = false;
};
