#include "ui/ImageList.h"

#include <QIcon>

int TImageList::Add(const QPixmap& image) {
  images_.push_back(image.size() == size_
                        ? image
                        : image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return Count() - 1;
}

int TImageList::AddFile(const QString& path) {
  QPixmap image = QIcon(path).pixmap(size_);
  if (image.isNull()) {
    image = QPixmap(size_);
    image.fill(Qt::transparent);
  }
  return Add(image);
}

QPixmap TImageList::Image(int index) const {
  return index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : QPixmap();
}
