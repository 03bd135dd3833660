/*
 * Sets up a flat, icon-only button that takes no focus, and fits the icon size to each glyph.
 */
#include "ui/controls/AdvToolButton.h"

TAdvToolButton::TAdvToolButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TAdvToolButton::SetGlyph(const QPixmap& glyph) {
  glyph_ = glyph;
  setIcon(QIcon(glyph));
  setIconSize(glyph.size());
}
