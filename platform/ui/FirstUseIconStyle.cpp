/*
 * Defers reading the overflow buttons' pictures by returning a QIcon around an engine that only
 * remembers what to ask for. Each request for a size, pixmap or painting goes through icon(),
 * which fetches the real icon from the base style once and keeps it.
 */
#include "ui/FirstUseIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// The base style's picture, asked for at its first use.
class FirstUseIconEngine : public QIconEngine {
 public:
  FirstUseIconEngine(const QStyle* style, QStyle::StandardPixmap pixmap, const QWidget* widget)
      : style_(const_cast<QStyle*>(style)), pixmap_(pixmap), widget_(const_cast<QWidget*>(widget)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Asking whether there is a picture does not read it: the style has one for these buttons.
  bool isNull() override { return read_ && icon_.isNull(); }
  // The copy takes over icon_ and read_; one made before the first use reads the picture for
  // itself.
  QIconEngine* clone() const override { return new FirstUseIconEngine(*this); }

 private:
  // read_ is set even when the style is already gone, so the icon then stays null and is not asked
  // for again. QPointer turns a destroyed style or widget into null between creation and first
  // use.
  const QIcon& icon() {
    if (!read_ && style_) icon_ = style_->standardIcon(pixmap_, nullptr, widget_);
    read_ = true;
    return icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap pixmap_;
  QPointer<QWidget> widget_;
  QIcon icon_;
  bool read_ = false;
};

}  // namespace

QIcon TFirstUseIconStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                                       const QWidget* widget) const {
  // Requests with an option go straight through, because the engine keeps none and passes null
  // later. It must ask baseStyle(): asking this style would yield another such engine without end.
  if (option == nullptr && (pixmap == SP_ToolBarHorizontalExtensionButton ||
                            pixmap == SP_ToolBarVerticalExtensionButton))
    return QIcon(new FirstUseIconEngine(baseStyle(), pixmap, widget));
  return QProxyStyle::standardIcon(pixmap, option, widget);
}
