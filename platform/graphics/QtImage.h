#pragma once

// The bitmap and icon graphics of the picture objects, read through Qt's image reader.

#include "graphics/Picture.h"

// An image of one Qt image format, decoded in full to check it; only its size is kept.
class TQtImage : public TGraphic {
 public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Reads the rest of the stream as an image of the class's format (only that format, whatever
  // the bytes look like). Raises EInvalidGraphic with Qt's reason when Qt cannot read it (Qt's
  // allocation limit refuses images that would need more than 256 MB), the image then unchanged.
  void LoadFromStream(TStream& stream) override;

 protected:
  // format: Qt's name of the format ("bmp", "ico").
  explicit TQtImage(const char* format) : format_(format) {}

 private:
  const char* format_;
  int width_ = 0;
  int height_ = 0;
};

// A Windows bitmap (.bmp).
class TBitmap : public TQtImage {
 public:
  TBitmap() : TQtImage("bmp") {}
};

// A Windows icon (.ico); the first image of the file counts.
class TIcon : public TQtImage {
 public:
  TIcon() : TQtImage("ico") {}
};
