#include "ui/TextTrayIcon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>

#include "base/TextCodec.h"
#include "ui/ImageList.h"

namespace {
constexpr int kImageSize = 16;

QImage emptyImage() {
  QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage imageOf(const QPixmap& picture) {
  return picture.isNull() ? emptyImage()
                          : picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Smoothed edges would blur a text this small over the picture: it is drawn crisp, and measured
// in that same form on the kind of device it is drawn on, so that measuring and drawing agree.
QFont crisp(const QFont& font) {
  QFont result = font;
  result.setStyleStrategy(QFont::NoAntialias);
  return result;
}

QFontMetrics trayMetrics(const QFont& font) {
  static QImage device = emptyImage();
  return QFontMetrics(crisp(font), &device);
}

// A strip wider than this (a title of thousands of characters) is not kept: such a text is drawn
// straight onto the image at every redraw instead.
constexpr int kMaxStripWidth = 8192;
}  // namespace

int TrayTextWidth(const QFont& font, const std::string& text) {
  return trayMetrics(font).horizontalAdvance(AnsiToQString(text));
}

void TTextTrayIcon::TOptions::SetOffsetX(int offset) {
  if (offset == offsetX_) return;
  offsetX_ = offset;
  owner_.redrawText();
}

void TTextTrayIcon::TOptions::SetOffsetY(int offset) {
  if (offset == offsetY_) return;
  offsetY_ = offset;
  owner_.textLaidOut_ = false;
  owner_.redrawText();
}

TTextTrayIcon::TTextTrayIcon(QWidget* mainWindow, QObject* parent)
    : QObject(parent),
      mainWindow_(mainWindow),
      tray_(std::make_unique<QSystemTrayIcon>()),
      options_(*this) {
  show(emptyImage());
  connect(tray_.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick && OnDblClick) OnDblClick();
          });
  connect(&cycleTimer_, &QTimer::timeout, this, &TTextTrayIcon::cycleStep);
  if (mainWindow) mainWindow->installEventFilter(this);
}

TTextTrayIcon::~TTextTrayIcon() = default;

void TTextTrayIcon::SetText(const std::string& text) {
  text_ = text;
  textSet_ = true;
  textLaidOut_ = false;
  redrawText();
}

void TTextTrayIcon::SetHint(const std::string& hint) {
  hint_ = hint;
  tray_->setToolTip(AnsiToQString(hint));
}

void TTextTrayIcon::SetFont(const QFont& font) {
  font_ = font;
  textLaidOut_ = false;
  redrawText();
}

void TTextTrayIcon::SetIcon(const QPixmap& icon) {
  icon_ = icon;
  show(imageOf(icon));
}

void TTextTrayIcon::SetIconIndex(int index) {
  iconIndex_ = index;
  if (!iconList_ || iconList_->Count() == 0) return;
  show(imageOf(iconList_->Image(std::clamp(index, 0, iconList_->Count() - 1))));
}

void TTextTrayIcon::SetIconVisible(bool visible) {
  iconVisible_ = visible;
  tray_->setVisible(visible);
  updateTray();
}

void TTextTrayIcon::SetCycleInterval(int milliseconds) {
  cycleInterval_ = milliseconds;
  if (milliseconds > 0)
    cycleTimer_.start(milliseconds);
  else
    cycleTimer_.stop();
}

void TTextTrayIcon::SetPopupMenu(QMenu* menu) {
  popupMenu_ = menu;
  tray_->setContextMenu(menu);
}

void TTextTrayIcon::Restore() {
  if (!mainWindow_) return;
  if (mainWindow_->isMinimized())
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
  mainWindow_->show();
  mainWindow_->raise();
  mainWindow_->activateWindow();
}

bool TTextTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow_ && event->type() == QEvent::WindowStateChange && minimizeToTray_ &&
      mainWindow_->isMinimized()) {
    // Hidden once the state change is through, as the window system expects.
    QTimer::singleShot(0, this, &TTextTrayIcon::hideMinimizedWindow);
  }
  return QObject::eventFilter(watched, event);
}

void TTextTrayIcon::hideMinimizedWindow() {
  // Without an icon in a tray a hidden window could not be reached again: it stays minimised.
  if (!mainWindow_ || !minimizeToTray_ || !mainWindow_->isMinimized() || !iconVisible_ ||
      !QSystemTrayIcon::isSystemTrayAvailable())
    return;
  mainWindow_->hide();
}

void TTextTrayIcon::layOutText() {
  textLaidOut_ = true;
  layout_.text = AnsiToQString(text_);
  layout_.strip = QImage();
  if (layout_.text.isEmpty()) return;
  const QFontMetrics metrics = trayMetrics(font_);
  layout_.width = metrics.horizontalAdvance(layout_.text);
  // C++ division truncates toward zero, as the placement rule asks.
  layout_.baseline = options_.OffsetY() + (15 - metrics.height()) / 2 + metrics.ascent();
  // Room for glyphs that reach beyond their advance on either side.
  layout_.margin = metrics.height();
  const int stripWidth = layout_.width + 2 * layout_.margin;
  if (stripWidth > kMaxStripWidth) return;
  layout_.strip = QImage(stripWidth, kImageSize, QImage::Format_ARGB32_Premultiplied);
  layout_.strip.fill(Qt::transparent);
  QPainter painter(&layout_.strip);
  painter.setFont(crisp(font_));
  painter.setPen(Qt::black);
  painter.drawText(layout_.margin, layout_.baseline, layout_.text);
}

// The marquee redraws ten times a second: where no tray shows the icon (none on the desktop, or
// the icon hidden) the drawing waits until the image is asked for or the tray can show it.
void TTextTrayIcon::redrawText() {
  // Until the first text the shown icon stays, whatever the settings made before it.
  if (!textSet_) return;
  textStale_ = true;
  updateTray();
}

// Asking whether the desktop has a tray costs a round trip to the display: the answer is taken
// again once a second, so that a tray that comes or goes is followed within that time.
bool TTextTrayIcon::trayAvailable() {
  if (!trayCheck_.isValid() || trayCheck_.hasExpired(1000)) {
    trayAvailable_ = QSystemTrayIcon::isSystemTrayAvailable();
    trayCheck_.start();
  }
  return trayAvailable_;
}

void TTextTrayIcon::updateTray() {
  if (!iconVisible_ || !trayAvailable()) return;
  drawPendingText();
  if (!trayBehind_) return;
  trayBehind_ = false;
  tray_->setIcon(QIcon(QPixmap::fromImage(currentImage_)));
}

const QImage& TTextTrayIcon::CurrentImage() {
  drawPendingText();
  return currentImage_;
}

// A text image still to be drawn was due with the background it had then.
QPixmap& TTextTrayIcon::BackgroundIcon() {
  drawPendingText();
  return backgroundIcon_;
}

void TTextTrayIcon::drawPendingText() {
  if (textStale_ && drawText()) trayBehind_ = true;
}

bool TTextTrayIcon::drawText() {
  textStale_ = false;
  if (!textLaidOut_) layOutText();
  // The text is drawn into one strip once, and each redraw only puts the background and the
  // visible part of that strip into an image kept for it.
  if (frame_.isNull()) frame_ = emptyImage();
  frame_.fill(Qt::transparent);
  {
    QPainter painter(&frame_);
    if (!backgroundIcon_.isNull()) painter.drawPixmap(0, 0, backgroundIcon_);
    const int left = options_.OffsetX() + (15 - layout_.width) / 2;
    const bool visible = left - layout_.margin < kImageSize &&
                         left + layout_.width + layout_.margin > 0 && !layout_.text.isEmpty();
    if (visible && !layout_.strip.isNull()) {
      painter.drawImage(left - layout_.margin, 0, layout_.strip);
    } else if (visible) {
      painter.setFont(crisp(font_));
      painter.setPen(Qt::black);
      painter.drawText(left, layout_.baseline, layout_.text);
    }
  }
  // While the text is out of sight, most steps draw the same picture again: the tray keeps it.
  if (frame_ == currentImage_) return false;
  std::swap(frame_, currentImage_);
  return true;
}

void TTextTrayIcon::show(const QImage& image) {
  currentImage_ = image;
  textStale_ = false;
  trayBehind_ = false;
  tray_->setIcon(QIcon(QPixmap::fromImage(image)));
}

void TTextTrayIcon::cycleStep() {
  if (!iconList_ || iconList_->Count() == 0) return;
  SetIconIndex((std::clamp(iconIndex_, 0, iconList_->Count() - 1) + 1) % iconList_->Count());
}
