#pragma once

// The base of the non-visual components (the tag readers): an object that its owner creates once,
// keeps and frees; it is never copied.

class TExComponent {
 public:
  TExComponent() = default;
  TExComponent(const TExComponent&) = delete;
  TExComponent& operator=(const TExComponent&) = delete;
  virtual ~TExComponent() = default;
};
