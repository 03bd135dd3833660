#include "base/TempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/FileDescriptor.h"
#include "base/FileUtils.h"

namespace {

constexpr size_t kTargetNameBytes = 200;  // with the rest of a temporary name, below NAME_MAX
constexpr size_t kUniqueLetters = 6;
constexpr int kMaxEntriesRead = 100000;  // a folder of millions of files keeps a save quick

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlphanumeric(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A decimal number as the names write it: digits without a leading zero, at most 19 of them.
bool parseDecimal(std::string_view text, unsigned long long* number) {
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
  *number = 0;
  for (const char c : text) {
    if (!isDigit(c)) return false;
    *number = *number * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

// The decimal number before the first stop in text; the text then begins after that stop.
bool readNumber(std::string_view& text, char stop, unsigned long long* number) {
  const size_t end = text.find(stop);
  if (end == std::string_view::npos || !parseDecimal(text.substr(0, end), number)) return false;
  text.remove_prefix(end + 1);
  return true;
}

// When process pid started, in clock ticks since boot (field 22 of /proc/pid/stat); false when
// the system does not tell (no such process, or no /proc).
bool processStart(pid_t pid, unsigned long long* start) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return false;
  char buffer[1024];
  const ssize_t length = ::read(file.get(), buffer, sizeof buffer);
  if (length <= 0) return false;
  std::string_view stat(buffer, static_cast<size_t>(length));
  // The command name in parentheses may hold blanks and parentheses: fields count from its end.
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string_view::npos) return false;
  stat.remove_prefix(nameEnd + 1);
  for (int field = 2; field < 22; ++field) {
    const size_t blank = stat.find(' ');
    if (blank == std::string_view::npos) return false;
    stat.remove_prefix(blank + 1);
  }
  return parseDecimal(stat.substr(0, stat.find_first_of(" \n")), start);
}

std::string processTag(pid_t pid) {
  unsigned long long start = 0;
  processStart(pid, &start);
  return std::to_string(pid) + "-" + std::to_string(start);
}

bool processRuns(pid_t pid, unsigned long long start) {
  unsigned long long now;
  if (processStart(pid, &now)) return now == start;
  // Without /proc (or where it hides the process), only the id can tell.
  return !(kill(pid, 0) != 0 && errno == ESRCH);
}

// The name after the stem's "."-joined target name: "<pid>-<start>.<six letters or digits>".
bool parseTag(std::string_view rest, pid_t* pid, unsigned long long* start) {
  unsigned long long id;
  if (!readNumber(rest, '-', &id) || id == 0 || id > 0x3FFFFFFF) return false;
  if (!readNumber(rest, '.', start)) return false;
  if (rest.size() != kUniqueLetters) return false;
  for (const char c : rest)
    if (!isAlphanumeric(c)) return false;
  *pid = static_cast<pid_t>(id);
  return true;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::string GetTempPathA() {
  const char* tmpdir = std::getenv("TMPDIR");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = tmpdir && *tmpdir                     ? tmpdir
                     : runtime && IsPrivateFolder(runtime) ? runtime
                                                           : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string GetTempFileNameA(const std::string& pathName, const std::string& prefix) {
  if (pathName.empty() || prefix.find('/') != std::string::npos ||
      pathName.find('\0') != std::string::npos || prefix.find('\0') != std::string::npos) {
    return std::string();
  }
  const std::string suffix = ".tmp";
  std::string pattern = pathName;
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const FileDescriptor file(::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
  if (!file.valid()) return std::string();
  return std::string(name.data());
}

std::string TemporaryFileStem(const std::string& target) {
  return ExtractFilePath(target) + "." + ExtractFileName(target).substr(0, kTargetNameBytes) + "." +
         processTag(getpid()) + ".";
}

void RemoveStaleTemporaryFiles(const std::string& target) {
  const std::string prefix = "." + ExtractFileName(target).substr(0, kTargetNameBytes) + ".";
  const std::string folder = ExtractFilePath(target);
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return;
  for (int entries = 0; entries < kMaxEntriesRead; ++entries) {
    const dirent* entry = readdir(dir.get());
    if (!entry) return;
    const std::string_view name = entry->d_name;
    pid_t pid;
    unsigned long long start;
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        !parseTag(name.substr(prefix.size()), &pid, &start) || processRuns(pid, start)) {
      continue;
    }
    struct stat info {};
    if (fstatat(dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
      unlinkat(dirfd(dir.get()), entry->d_name, 0);
    }
  }
}
