#pragma once

// A folder of the test's own at the front of PATH while the object lives, for programs the code
// under test starts by name.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "TempDir.h"

class ProgramsOnPath {
 public:
  ProgramsOnPath() {
    const char* path = std::getenv("PATH");
    previousPath_ = path ? path : "";
    setenv("PATH", (folder.path() + ":" + previousPath_).c_str(), 1);
  }
  ~ProgramsOnPath() { setenv("PATH", previousPath_.c_str(), 1); }
  ProgramsOnPath(const ProgramsOnPath&) = delete;
  ProgramsOnPath& operator=(const ProgramsOnPath&) = delete;

  // Writes an executable shell script of that name into the folder.
  void addScript(const std::string& name, const std::string& script) const {
    chmod(folder.write(name, "#!/bin/sh\n" + script).c_str(), 0755);
  }

  TempDir folder;

 private:
  std::string previousPath_;
};
