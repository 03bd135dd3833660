#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/FileDescriptor.h"
#include "base/FileUtils.h"

namespace {

mode_t modeFor(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  // The umask can only be read by setting it; the player's file writes run on one thread.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable. The new content is already in place, so a failure here is
// not reported.
void syncFolder(const std::string& folder) {
  const FileDescriptor fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

}  // namespace

int replaceFileAtomically(const std::string& path, const std::string& content) {
  const std::string target = LinkTarget(path);
  const std::string folder = ExtractFilePath(target);
  const std::string name = ExtractFileName(target);
  std::string temporary = folder + "." + name + ".XXXXXX";

  FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) return errno;
  // Some file systems (FAT on a stick) keep no modes; the write goes on without them.
  (void)fchmod(fd.get(), modeFor(target));
  int error = WriteAll(fd.get(), content);
  if (error == 0 && fsync(fd.get()) != 0) error = errno;
  if (const int closeError = fd.reset(); error == 0) error = closeError;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  syncFolder(folder);
  return 0;
}

std::string LinkTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}
