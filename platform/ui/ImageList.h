#pragma once

// An image list: pictures of one size, addressed by index from 0.

#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

class TImageList {
 public:
  // width x height: the size every picture is drawn at.
  TImageList(int width, int height) : size_(width, height) {}

  int Width() const { return size_.width(); }
  int Height() const { return size_.height(); }
  int Count() const { return static_cast<int>(images_.size()); }

  // Appends a picture, scaled to the list's size when it differs; returns its index.
  int Add(const QPixmap& image);
  // Appends the picture of an image file or resource (":/pictures/x.svg") rendered at the list's
  // size; returns its index. A file that cannot be read adds an empty (transparent) picture. The
  // file is read when the picture is first asked for: a list is filled at start, but most of its
  // pictures are shown much later, if ever.
  int AddFile(const QString& path);
  // Picture index; an index outside 0..Count()-1 gives an empty pixmap.
  QPixmap Image(int index) const;

 private:
  QSize size_;
  // A picture added from a file keeps its path until it is rendered.
  struct TEntry {
    QPixmap image;
    QString path;
    bool pending = false;  // path is still to be rendered into image
  };
  mutable std::vector<TEntry> images_;
};
