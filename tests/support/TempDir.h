#pragma once

#include <string>

// A fresh folder under $TMPDIR for one test, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(const std::string& name) const;
  // Writes bytes to path() + "/" + name and returns that path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string readFileBytes(const std::string& path);
// Writes bytes as the whole content of the file at path; false when it cannot be written.
bool writeFileBytes(const std::string& path, const std::string& bytes);
