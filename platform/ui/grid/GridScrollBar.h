#pragma once

// The scroll bars of a TGridView. Rows added one at a time change the vertical range with every
// row, but once the handle has shrunk to the style's minimum length such a change paints the same
// pixels; this bar repaints on a range change only when the style would draw it differently. Every
// range change also makes the view lay out its bars again, which asks both for their size hints:
// a hint depends on the style and the font alone and is measured once for them. Where the style
// paints every pixel of the bar, the bar tells the window system so, and a repaint of the bar does
// not repaint what lies behind it (the frame and the group box around the grid).

#include <QRect>
#include <QScrollBar>
#include <array>

class TGridScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TGridScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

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
  // Marks the bar opaque when the style, drawing it as it stands, covers every pixel.
  void updateOpaqueness();

  Look painted_;
  bool hasPainted_ = false;
  bool opaquenessOfEmpty_ = true;  // whether the range was empty when the opaqueness was found
  mutable QSize sizeHint_;  // invalid until measured, and again after a change of style or font
};
