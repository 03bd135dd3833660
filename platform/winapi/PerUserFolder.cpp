#include "winapi/PerUserFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxFileName = 255;

bool isUsableRuntimeFolder(const char* path) {
  if (path == nullptr || path[0] != '/') return false;
  struct stat info;
  if (stat(path, &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

void refuse(const std::string& folder, const char* reason) {
  std::fprintf(stderr, "qm-brindle: not using %s: %s\n", folder.c_str(), reason);
}

}  // namespace

std::string PerUserFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = isUsableRuntimeFolder(runtime)
                                 ? std::string(runtime) + "/qm-brindle"
                                 : "/tmp/qm-brindle-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    refuse(folder, std::strerror(errno));
    return {};
  }
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) {
    refuse(folder, std::strerror(errno));
    return {};
  }
  if (!S_ISDIR(info.st_mode)) {
    refuse(folder, "not a folder");
    return {};
  }
  if (info.st_uid != geteuid()) {
    refuse(folder, "owned by another user");
    return {};
  }
  if ((info.st_mode & 07777) != 0700) {
    refuse(folder, "its mode is not 0700");
    return {};
  }
  return folder;
}

std::string PerUserPath(const std::string& prefix, const std::string& name,
                        const std::string& suffix) {
  if (name.empty()) return {};
  std::string fileName = prefix;
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      fileName += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      fileName += escaped;
    }
  }
  fileName += suffix;
  if (fileName.size() > kMaxFileName) return {};
  const std::string folder = PerUserFolder();
  if (folder.empty()) return {};
  return folder + "/" + fileName;
}
