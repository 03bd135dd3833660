/*
 * Finds the program's folder and file name through the /proc/self/exe link, each looked up once
 * and then kept, while a folder set for tests takes precedence in ProgramFolder and
 * ProgramFilePath.
 */
#include "base/ProgramFolder.h"

#include <filesystem>

namespace {
std::string& overrideFolder() {
  static std::string folder;
  return folder;
}

std::filesystem::path programFile() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}
}  // namespace

std::string RunningProgramFolder() {
  static const std::string folder = [] {
    const auto program = programFile();
    // An unreadable link gives an empty path, and the current folder stands in.
    return program.empty() ? std::string("./") : program.parent_path().string() + "/";
  }();
  return folder;
}

std::string ProgramFolder() {
  if (!overrideFolder().empty()) return overrideFolder();
  return RunningProgramFolder();
}

std::string ProgramFilePath() {
  static const std::string name = programFile().filename().string();
  return ProgramFolder() + name;
}

void SetProgramFolderForTesting(const std::string& folder) {
  overrideFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
