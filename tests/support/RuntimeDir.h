#pragma once

// A fresh per-user meeting folder for one test: XDG_RUNTIME_DIR points at a new temporary folder
// (mode 0700) in this process while the object lives, and back afterwards.

#include <cstdlib>
#include <string>

#include "TempDir.h"

class RuntimeDir : public TempDir {
 public:
  RuntimeDir() {
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    hadPrevious_ = previous != nullptr;
    if (hadPrevious_) previous_ = previous;
    setenv("XDG_RUNTIME_DIR", path().c_str(), 1);
  }
  ~RuntimeDir() {
    if (hadPrevious_)
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

  // The folder the instances share inside it.
  std::string instanceFolder() const { return file("qm-brindle"); }

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};
