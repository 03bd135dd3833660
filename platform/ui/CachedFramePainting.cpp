#include "ui/CachedFramePainting.h"

#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// Reaches the group box's own style option, as its paint event fills it.
struct GroupBoxStyleOption : QGroupBox {
  using QGroupBox::initStyleOption;
};

class CachedGroupBoxPainting : public QObject {
 public:
  explicit CachedGroupBoxPainting(QGroupBox& box) : QObject(&box), box_(box) {
    // It paints all of itself from now on, so what lies under it is not painted first.
    box.setAttribute(Qt::WA_OpaquePaintEvent);
    box.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &box_) return false;
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::PaletteChange:
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::EnabledChange:
      case QEvent::ActivationChange:
        picture_ = QImage();
        return false;
      case QEvent::Paint:
        paintFromPicture(static_cast<QPaintEvent&>(*event));
        return true;
      default:
        return false;
    }
  }

 private:
  // The title has no change event of its own: it is compared at each paint.
  void paintFromPicture(const QPaintEvent& event) {
    const qreal ratio = box_.devicePixelRatioF();
    if (picture_.isNull() || title_ != box_.title() || picture_.devicePixelRatio() != ratio) {
      title_ = box_.title();
      // Opaque, as the window under the box is.
      picture_ = QImage(box_.size() * ratio, QImage::Format_RGB32);
      picture_.setDevicePixelRatio(ratio);
      picture_.fill(box_.window()->palette().color(QPalette::Window));
      drawBox(picture_);
    }
    QPainter painter(&box_);
    painter.setClipRegion(event.region());
    painter.drawImage(0, 0, picture_);
  }

  // What the box's own paint event draws, with the painter set up as one on the box is.
  void drawBox(QImage& picture) const {
    QPainter painter(&picture);
    painter.setFont(box_.font());
    painter.setPen(box_.palette().color(box_.foregroundRole()));
    painter.setBackground(box_.palette().brush(box_.backgroundRole()));
    QStyleOptionGroupBox option;
    (box_.*&GroupBoxStyleOption::initStyleOption)(&option);
    box_.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &box_);
  }

  QGroupBox& box_;
  QImage picture_;
  QString title_;
};

}  // namespace

void PaintGroupBoxFromCache(QGroupBox& box) { new CachedGroupBoxPainting(box); }
