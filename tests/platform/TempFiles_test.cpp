#include "base/TempFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "TempDir.h"

namespace {

// Sets TMPDIR (or unsets it for nullopt) for one test and restores it afterwards.
class TmpDirVariable {
 public:
  explicit TmpDirVariable(const std::optional<std::string>& value) {
    const char* old = std::getenv("TMPDIR");
    if (old) old_ = old;
    value ? setenv("TMPDIR", value->c_str(), 1) : unsetenv("TMPDIR");
  }
  ~TmpDirVariable() { old_ ? setenv("TMPDIR", old_->c_str(), 1) : unsetenv("TMPDIR"); }

 private:
  std::optional<std::string> old_;
};

}  // namespace

// The temporary folder is $TMPDIR with a final "/", or /tmp/ when it is unset or empty.
TEST(TempFiles, TempPathFollowsTmpdir) {
  const struct {
    std::optional<std::string> variable;
    std::string path;
  } cases[] = {
      {std::string("/var/scratch"), "/var/scratch/"},
      {std::string("/var/scratch/"), "/var/scratch/"},
      {std::string(""), "/tmp/"},
      {std::nullopt, "/tmp/"},
  };
  for (const auto& tested : cases) {
    const TmpDirVariable variable(tested.variable);
    EXPECT_EQ(GetTempPathA(), tested.path);
  }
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
