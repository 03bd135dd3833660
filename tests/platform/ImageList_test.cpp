#include "ui/ImageList.h"

#include <gtest/gtest.h>

#include <QImage>

#include "TempDir.h"

namespace {

QString writeSolidPng(const std::string& path, QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
  return QString::fromStdString(path);
}

}  // namespace

// Pictures come at the list's size, scaled when the file's differs; a file that cannot be read
// gives an empty, transparent picture, and an index outside the list a null one.
TEST(ImageList, PicturesAtTheListsSize) {
  TempDir dir;
  TImageList list(16, 16);
  EXPECT_EQ(list.AddFile(writeSolidPng(dir.file("red.png"), {32, 8}, Qt::red)), 0);
  EXPECT_EQ(list.AddFile(QString::fromStdString(dir.file("missing.png"))), 1);
  EXPECT_EQ(list.Count(), 2);
  const QImage red = list.Image(0).toImage();
  EXPECT_EQ(red.size(), QSize(16, 16));
  EXPECT_EQ(red.pixelColor(8, 8), QColor(Qt::red));
  const QImage missing = list.Image(1).toImage();
  EXPECT_EQ(missing.size(), QSize(16, 16));
  EXPECT_EQ(missing.pixelColor(8, 8).alpha(), 0);
  EXPECT_TRUE(list.Image(2).isNull());
  EXPECT_TRUE(list.Image(-1).isNull());
}

// A file's picture is read when it is first asked for, and kept from then on.
TEST(ImageList, FileReadAtFirstUse) {
  TempDir dir;
  TImageList list(16, 16);
  const std::string path = dir.file("later.png");
  list.AddFile(QString::fromStdString(path));
  writeSolidPng(path, {16, 16}, Qt::green);
  EXPECT_EQ(list.Image(0).toImage().pixelColor(0, 0), QColor(Qt::green));
  writeSolidPng(path, {16, 16}, Qt::blue);
  EXPECT_EQ(list.Image(0).toImage().pixelColor(0, 0), QColor(Qt::green));
}
