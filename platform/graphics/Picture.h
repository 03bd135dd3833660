#pragma once

// The framework's picture object: a holder for at most one graphic, which it loads from a file
// by the file's extension. An empty picture holds none.
//
// Registered graphic classes, by extension (letter case ignored): .bmp TBitmap, .ico TIcon
// (both through Qt's image reader), .emf and .wmf TMetafile (header checks), .jpg and .jpeg
// TJPEGImage (libjpeg header reading).

#include <memory>
#include <string>

class TStream;

// One loaded image of some format; the picture that holds it owns it.
class TGraphic {
 public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  virtual ~TGraphic() = default;

  // The image's size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Reads the image from the stream's position on. Raises EInvalidGraphic (or a class derived
  // from it) when the bytes are not an image of this class, leaving the graphic as it was.
  virtual void LoadFromStream(TStream& stream) = 0;
  // Opens the file (EFOpenError when it cannot) and reads it as LoadFromStream does.
  void LoadFromFile(const std::string& fileName);
};

// The picture objects stay where their owner made them: never copied or moved.
class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The graphic held, owned by the picture; null when the picture is empty.
  const TGraphic* Graphic() const { return graphic_.get(); }
  // Puts graphic in place of the old one, which is freed; null empties the picture.
  void SetGraphic(std::unique_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }

  bool Empty() const { return graphic_ == nullptr; }
  // Frees the graphic; the picture object stays and holds none.
  void Clear() { graphic_.reset(); }

  // Loads the file into a new graphic of the class registered for its extension and puts it in
  // place of the old one only when the load succeeds. An extension without a class raises
  // EInvalidGraphic "Unknown picture file extension (.<ext>)"; the class's own errors (an
  // EInvalidGraphic kind for bad bytes, EFOpenError for a file that cannot be opened) pass through
  // and leave the picture unchanged.
  void LoadFromFile(const std::string& fileName);

 private:
  std::unique_ptr<TGraphic> graphic_;
};
