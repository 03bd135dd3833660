#include "base/TempFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "TempDir.h"

namespace {

// Sets an environment variable (or unsets it for nullopt) for one test and restores it afterwards.
class EnvVariable {
 public:
  EnvVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~EnvVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// $TMPDIR, when set and not empty, is the temporary folder with a final "/", whatever the
// runtime folder; without it and without a runtime folder it is /tmp/.
TEST(TempFiles, TempPathFollowsTmpdir) {
  const TempDir runtime;
  const EnvVariable xdg("XDG_RUNTIME_DIR", runtime.path());
  const struct {
    std::optional<std::string> variable;
    std::optional<std::string> runtimeFolder;
    std::string path;
  } cases[] = {
      {std::string("/var/scratch"), runtime.path(), "/var/scratch/"},
      {std::string("/var/scratch/"), std::nullopt, "/var/scratch/"},
      {std::string(""), std::nullopt, "/tmp/"},
      {std::nullopt, std::nullopt, "/tmp/"},
  };
  for (const auto& tested : cases) {
    const EnvVariable variable("TMPDIR", tested.variable);
    const EnvVariable runtimeVariable("XDG_RUNTIME_DIR", tested.runtimeFolder);
    EXPECT_EQ(GetTempPathA(), tested.path);
  }
}

// Without $TMPDIR the session's runtime folder is taken when it is an absolute path to a folder
// of this user that the user may write; any other runtime folder gives /tmp/.
TEST(TempFiles, TempPathPrefersAUsableRuntimeFolder) {
  const EnvVariable tmpdir("TMPDIR", std::nullopt);
  const TempDir folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0700), 0);
  const std::string file = folder.write("file", "x");
  const struct {
    const char* name;
    std::string runtimeFolder;
    std::string path;
  } cases[] = {
      {"usable", folder.path(), folder.path() + "/"},
      {"final /", folder.path() + "/", folder.path() + "/"},
      {"missing", folder.file("missing"), "/tmp/"},
      {"a file", file, "/tmp/"},
      {"relative", "relative/run", "/tmp/"},
      {"empty", "", "/tmp/"},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    const EnvVariable runtime("XDG_RUNTIME_DIR", tested.runtimeFolder);
    EXPECT_EQ(GetTempPathA(), tested.path);
  }
}

// A runtime folder that belongs to another user, or that this user may not write, gives /tmp/.
TEST(TempFiles, TempPathPassesOverForeignOrReadOnlyRuntimeFolders) {
  const EnvVariable tmpdir("TMPDIR", std::nullopt);
  const TempDir folder;
  const std::string runtime = folder.file("run");
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const EnvVariable variable("XDG_RUNTIME_DIR", runtime);
  if (geteuid() == 0) {
    // Only root can give a folder away; root may write everywhere, so ownership is the test.
    ASSERT_EQ(chown(runtime.c_str(), 65534, 65534), 0);
  } else {
    ASSERT_EQ(chmod(runtime.c_str(), 0500), 0);
  }
  EXPECT_EQ(GetTempPathA(), "/tmp/");
  ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
}

// Each call creates a new, empty file in the folder, named with the prefix and ".tmp".
TEST(TempFiles, TempFileNamesAreNewEmptyFilesWithThePrefix) {
  const TempDir folder;
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    const std::string name = GetTempFileNameA(folder.path(), "TagID3Pic");
    ASSERT_EQ(name.rfind(folder.path() + "/TagID3Pic", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    struct stat status;
    ASSERT_EQ(stat(name.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_size, 0);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_EQ(GetTempFileNameA(folder.path() + "/", "x").rfind(folder.path() + "/x", 0), 0u);
}

// Without a folder to create the file in, or with a prefix that names another folder, there is
// no name.
TEST(TempFiles, NoNameWhereNoFileCanBeMade) {
  const TempDir folder;
  EXPECT_EQ(GetTempFileNameA(folder.file("missing"), "TagID3Pic"), "");
  EXPECT_EQ(GetTempFileNameA(folder.path(), "../TagID3Pic"), "");
  EXPECT_EQ(GetTempFileNameA("", "TagID3Pic"), "");
}
