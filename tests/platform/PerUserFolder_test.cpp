#include "winapi/PerUserFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QWidget>
#include <filesystem>

#include "RuntimeDir.h"
#include "ui/WindowClassRegistration.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"
#include "winapi/WindowMessages.h"

// The folder is made inside XDG_RUNTIME_DIR with mode 0700, and names become plain file names.
TEST(PerUserFolder, CreatedClosedToOthers) {
  RuntimeDir runtime;
  ASSERT_EQ(PerUserFolder(), runtime.instanceFolder());
  struct stat info;
  ASSERT_EQ(lstat(runtime.instanceFolder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(PerUserPath("mutex-", "QM-Brindle", ".lock"),
            runtime.instanceFolder() + "/mutex-QM-Brindle.lock");
  EXPECT_EQ(PerUserPath("window-", "../a b", ""), runtime.instanceFolder() + "/window-..%2Fa%20b");
  EXPECT_EQ(PerUserPath("window-", "", ""), "");
  EXPECT_EQ(PerUserPath("w-", std::string(253, 'x'), ""),
            PerUserFolder() + "/w-" + std::string(253, 'x'));
  EXPECT_EQ(PerUserPath("w-", std::string(254, 'x'), ""), "");
}

// A folder that others could reach or that is not this user's own is refused by every user of it.
TEST(PerUserFolder, UnsafeFoldersAreRefused) {
  struct Case {
    const char* what;
    std::function<bool(const RuntimeDir&)> prepare;  // false: cannot be set up here
  };
  const Case cases[] = {
      {"mode 0755",
       [](const RuntimeDir& r) { return chmod(r.instanceFolder().c_str(), 0755) == 0; }},
      {"another owner",
       [](const RuntimeDir& r) { return chown(r.instanceFolder().c_str(), 65534, 65534) == 0; }},
      {"symbolic link",
       [](const RuntimeDir& r) {
         std::filesystem::remove(r.instanceFolder());
         mkdir(r.file("elsewhere").c_str(), 0700);
         return symlink(r.file("elsewhere").c_str(), r.instanceFolder().c_str()) == 0;
       }},
      {"plain file",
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
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "QM-Brindle"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GlobalAddAtomA("a"), 0);
    QWidget window;
    TWindowClassRegistration registration("TfrmMain", &window, [](TMessage&) {});
    EXPECT_FALSE(registration.Registered());
    EXPECT_EQ(FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr), nullptr);
  }
}
