#include "FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "TempDir.h"

// Files and folders exist; missing paths, dangling links and the empty path do not.
TEST(FileUtils, FileExistsAcceptsFilesAndFolders) {
  const TempDir folder;
  const std::string file = folder.write("a.mp3", "x");
  ASSERT_EQ(symlink(folder.file("gone").c_str(), folder.file("link").c_str()), 0);
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(folder.path()));
  EXPECT_FALSE(FileExists(folder.file("missing.mp3")));
  EXPECT_FALSE(FileExists(folder.file("link")));
  EXPECT_FALSE(FileExists(""));
}

// DeleteFile removes files only.
TEST(FileUtils, DeleteFileRemovesFilesNotFolders) {
  const TempDir folder;
  const std::string file = folder.write("a.tmp", "");
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(DeleteFile(file));
  EXPECT_FALSE(DeleteFile(folder.path()));
  EXPECT_TRUE(FileExists(folder.path()));
}

// The extension is taken from the file name only, never from a folder's dotted name.
TEST(FileUtils, ChangeFileExtReplacesTheNamesLastExtension) {
  const struct {
    const char* path;
    const char* extension;
    const char* result;
  } cases[] = {
      {"/tmp/TagID3PicAb12Cd.tmp", ".jpg", "/tmp/TagID3PicAb12Cd.jpg"},
      {"/tmp/a.b.c", ".d", "/tmp/a.b.d"},
      {"/tmp/my.folder/name", ".jpg", "/tmp/my.folder/name.jpg"},
      {"/tmp/name.tmp", "", "/tmp/name"},
      {"", ".jpg", ".jpg"},
  };
  for (const auto& tested : cases) {
    EXPECT_EQ(ChangeFileExt(tested.path, tested.extension), tested.result) << tested.path;
  }
}
