#include "winapi/PerUserFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QWidget>
#include <filesystem>
#include <optional>
#include <vector>

#include "RuntimeDir.h"
#include "TempDir.h"
#include "ui/WindowClassRegistration.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"
#include "winapi/WindowClassSocket.h"
#include "winapi/WindowMessages.h"

// The folder is made inside XDG_RUNTIME_DIR with mode 0700, and names become plain file names.
TEST(PerUserFolder, CreatedClosedToOthers) {
  RuntimeDir runtime;
  // This call creates the folder, so it must come before the lstat below.
  ASSERT_EQ(PerUserFolder(), runtime.instanceFolder());
  struct stat info;
  ASSERT_EQ(lstat(runtime.instanceFolder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(PerUserPath("mutex-", "QM-Brindle", ".lock"),
            runtime.instanceFolder() + "/mutex-QM-Brindle.lock");
  // The slash becomes %2F and the space %20, while dots stay, so the name cannot step out of the
  // folder.
  EXPECT_EQ(PerUserPath("window-", "../a b", ""), runtime.instanceFolder() + "/window-..%2Fa%20b");
  EXPECT_EQ(PerUserPath("window-", "", ""), "");
  // Two prefix characters plus 253 make 255, the longest file name Linux file systems usually
  // take; 254 would make 256 and gives an empty path.
  EXPECT_EQ(PerUserPath("w-", std::string(253, 'x'), ""),
            PerUserFolder() + "/w-" + std::string(253, 'x'));
  EXPECT_EQ(PerUserPath("w-", std::string(254, 'x'), ""), "");
}

// A folder that others could reach or that is not this user's own is refused by every user of it,
// with the reason named.
TEST(PerUserFolder, UnsafeFoldersAreRefused) {
  struct Case {
    const char* what;
    const char* fault;
    std::function<bool(const RuntimeDir&)> prepare;  // false: cannot be set up here
  };
  const Case cases[] = {
      {"mode 0755", "has the mode 0755 instead of 0700",
       [](const RuntimeDir& r) { return chmod(r.instanceFolder().c_str(), 0755) == 0; }},
      {"another owner", "belongs to another user",
       [](const RuntimeDir& r) { return chown(r.instanceFolder().c_str(), 65534, 65534) == 0; }},
      {"symbolic link", "is a symbolic link",
       [](const RuntimeDir& r) {
         std::filesystem::remove(r.instanceFolder());
         mkdir(r.file("elsewhere").c_str(), 0700);
         return symlink(r.file("elsewhere").c_str(), r.instanceFolder().c_str()) == 0;
       }},
      {"plain file", "is not a folder",
       [](const RuntimeDir& r) {
         std::filesystem::remove(r.instanceFolder());
         r.write("qm-brindle", "");
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RuntimeDir runtime;
    ASSERT_EQ(mkdir(runtime.instanceFolder().c_str(), 0700), 0);
    if (!c.prepare(runtime)) {
      std::printf("skipped: %s cannot be set up without privileges\n", c.what);
      continue;
    }
    EXPECT_EQ(PerUserFolder(), "");
    const std::string refusal = "the folder \"" + runtime.instanceFolder() + "\" " + c.fault;
    EXPECT_EQ(PerUserRefusal(), refusal);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "QM-Brindle"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(PerUserRefusal(), refusal);
    EXPECT_EQ(GlobalAddAtomA("a"), 0);
    QWidget window;
    TWindowClassRegistration registration("TfrmMain", &window, [](TMessage&) {});
    EXPECT_FALSE(registration.Registered());
    EXPECT_EQ(FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr), nullptr);
  }
}

namespace {

// An environment variable set (or, with nullopt, unset) while the object lives.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

mode_t modeOf(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

}  // namespace

// Without a usable XDG_RUNTIME_DIR the folder is made in the user's own cache folder (mode 0700,
// the cache folder too), never in a folder that other users share.
TEST(PerUserFolder, FallsBackToTheUsersCacheFolder) {
  TempDir home;
  TempDir shared;
  chmod(shared.path().c_str(), 0777);
  EnvironmentVariable homeVariable("HOME", home.path());
  EnvironmentVariable cacheVariable("XDG_CACHE_HOME", std::nullopt);
  for (const std::optional<std::string>& runtime :
       {std::optional<std::string>(), std::optional<std::string>(shared.path()),
        std::optional<std::string>("relative")}) {
    EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(PerUserFolder(), home.path() + "/.cache/qm-brindle");
  }
  EXPECT_EQ(modeOf(home.file(".cache")), 0700u);
  EXPECT_EQ(modeOf(home.file(".cache/qm-brindle")), 0700u);

  EnvironmentVariable runtimeVariable("XDG_RUNTIME_DIR", std::nullopt);
  EnvironmentVariable ownCache("XDG_CACHE_HOME", home.file("own cache"));
  EXPECT_EQ(PerUserFolder(), home.path() + "/own cache/qm-brindle");
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  EXPECT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(home.file("own cache/qm-brindle/mutex-QM-Brindle.lock")));
  CloseHandle(mutex);
}

// A lock file that is not this user's own regular file refuses the mutex and names the file.
TEST(PerUserFolder, ForeignLockFileRefusesTheMutex) {
  RuntimeDir runtime;
  ASSERT_EQ(mkdir(runtime.instanceFolder().c_str(), 0700), 0);
  const std::string lock = runtime.instanceFolder() + "/mutex-QM-Brindle.lock";
  const std::string fifo = runtime.instanceFolder() + "/mutex-FIFO.lock";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(CreateMutexA(nullptr, TRUE, "FIFO"), nullptr);
  EXPECT_EQ(PerUserRefusal(), "the lock file \"" + fifo + "\" is not a regular file");
  runtime.write("qm-brindle/mutex-QM-Brindle.lock", "");
  if (chown(lock.c_str(), 65534, 65534) != 0 || geteuid() == 65534)
    GTEST_SKIP() << "chown needs privileges";
  EXPECT_EQ(CreateMutexA(nullptr, TRUE, "QM-Brindle"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(PerUserRefusal(), "the lock file \"" + lock + "\" belongs to another user");
}

// A per-user folder too deep for a socket address keeps the window's lock file and puts its socket
// in the short folder (mode 0700), under a name of that folder's own; the window is reached there.
TEST(PerUserFolder, DeepFolderPutsTheWindowSocketInTheShortFolder) {
  TempDir base;
  std::vector<WindowClassPaths> found;
  for (const char* name : {"a", "b"}) {
    const std::string deep = base.file(std::string(100, 'd') + name);
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", deep);
    const WindowClassPaths paths = WindowClassPathsFor("TfrmMain");
    EXPECT_EQ(paths.Lock, deep + "/qm-brindle/window-TfrmMain.lock");
    EXPECT_EQ(paths.Socket.rfind(PerUserShortFolder() + "/", 0), 0u) << paths.Socket;
    found.push_back(paths);
    QWidget window;
    TWindowClassRegistration registration("TfrmMain", &window, [](TMessage&) {});
    EXPECT_TRUE(registration.Registered());
    EXPECT_NE(FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr), nullptr);
  }
  EXPECT_NE(found[0].Socket, found[1].Socket);
  EXPECT_EQ(modeOf(PerUserShortFolder()), 0700u);
}
