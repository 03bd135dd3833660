#include "base/ProgramFolder.h"

#include <filesystem>

namespace {
std::string& overrideFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

std::string ProgramFolder() {
  if (!overrideFolder().empty()) return overrideFolder();
  static const std::string folder = [] {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : program.parent_path().string() + "/";
  }();
  return folder;
}

void SetProgramFolderForTesting(const std::string& folder) {
  overrideFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
