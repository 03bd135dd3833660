#pragma once

// The JPEG support of the picture objects: a JPEG image known by its header. libjpeg reads the
// header (size and colour kind); the picture data is never decoded.

#include "base/Exceptions.h"
#include "graphics/Picture.h"

// A JPEG stream that libjpeg rejects; the message is libjpeg's.
class EJPEG : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
};

class TJPEGImage : public TGraphic {
 public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // True when the image has one colour component (grey levels only).
  bool Grayscale() const { return grayscale_; }

  // Reads the JPEG header from the stream (only as far as the header reaches). Raises EJPEG with
  // libjpeg's message when the bytes are no JPEG image or the header is broken, the image then
  // unchanged. A stream that ends early reads as a stream that ends there.
  void LoadFromStream(TStream& stream) override;

 private:
  int width_ = 0;
  int height_ = 0;
  bool grayscale_ = false;
};
