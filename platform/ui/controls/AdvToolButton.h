#pragma once

// A flat tool button with three stored pictures. The program shows on and off by assigning the
// button's own GlyphDown or GlyphDisabled picture to its Glyph; the button itself stays enabled.

#include <QPixmap>
#include <QToolButton>

class TAdvToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TAdvToolButton(QWidget* parent = nullptr);

  const QPixmap& Glyph() const { return glyph_; }
  void SetGlyph(const QPixmap& glyph);
  const QPixmap& GlyphDown() const { return glyphDown_; }
  void SetGlyphDown(const QPixmap& glyph) { glyphDown_ = glyph; }
  const QPixmap& GlyphDisabled() const { return glyphDisabled_; }
  void SetGlyphDisabled(const QPixmap& glyph) { glyphDisabled_ = glyph; }

 private:
  QPixmap glyph_;
  QPixmap glyphDown_;
  QPixmap glyphDisabled_;
};
