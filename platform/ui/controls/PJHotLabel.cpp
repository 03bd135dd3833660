/*
 * Opens the stored URL when the left button is released inside the label, so that moving off the
 * label before letting go cancels the click.
 */
#include "ui/controls/PJHotLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/TextCodec.h"

TPJHotLabel::TPJHotLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void TPJHotLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (!QDesktopServices::openUrl(QUrl(AnsiToQString(url_)))) {
    throw Exception(Format("Unable to open link %s", url_.c_str()));
  }
}
