/*
 * Keeps pictures in a vector whose positions are the indexes handed out. AddFile stores only a
 * path, and Image renders it at the first request, changing the mutable entry although it is
 * const.
 */
#include "ui/ImageList.h"

#include <QIcon>

namespace {

QPixmap scaledTo(const QPixmap& image, const QSize& size) {
  return image.size() == size ? image
                              : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int TImageList::Add(const QPixmap& image) {
  images_.push_back({scaledTo(image, size_), QString(), false});
  return Count() - 1;
}

int TImageList::AddFile(const QString& path) {
  images_.push_back({QPixmap(), path, true});
  return Count() - 1;
}

QPixmap TImageList::Image(int index) const {
  if (index < 0 || index >= Count()) return QPixmap();
  TEntry& entry = images_[static_cast<size_t>(index)];
  if (entry.pending) {
    entry.pending = false;
    entry.image = QIcon(entry.path).pixmap(size_);
    if (entry.image.isNull()) {
      entry.image = QPixmap(size_);
      entry.image.fill(Qt::transparent);
    }
    // QIcon may return a pixmap smaller than asked for; this brings it to the list's size.
    entry.image = scaledTo(entry.image, size_);
  }
  return entry.image;
}
