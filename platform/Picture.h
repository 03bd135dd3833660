#pragma once

// The framework's picture object: a holder for at most one graphic. An empty picture holds none.

#include <memory>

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

 private:
  std::unique_ptr<TGraphic> graphic_;
};
