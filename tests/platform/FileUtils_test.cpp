#include "base/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"

// The helper library's test accepts files and folders, the run-time library's files only;
// missing paths, dangling links and the empty path exist for neither. The kind of a path tells
// regular files, folders and everything else (a pipe here) apart, links followed.
TEST(FileUtils, ExistenceTests) {
  const TempDir folder;
  const std::string file = folder.write("a.mp3", "x");
  ASSERT_EQ(symlink(folder.file("gone").c_str(), folder.file("link").c_str()), 0);
  ASSERT_EQ(symlink(file.c_str(), folder.file("to-file").c_str()), 0);
  ASSERT_EQ(mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
  const struct {
    std::string path;
    bool fileOrFolder, file;
    TPathKind kind;
  } cases[] = {
      {file, true, true, TPathKind::RegularFile},
      {folder.file("to-file"), true, true, TPathKind::RegularFile},
      {folder.path(), true, false, TPathKind::Folder},
      {folder.file("pipe.mp3"), true, true, TPathKind::Other},
      {folder.file("missing.mp3"), false, false, TPathKind::None},
      {folder.file("link"), false, false, TPathKind::None},
      {"", false, false, TPathKind::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileOrFolderExists(c.path), c.fileOrFolder) << c.path;
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(PathKindOf(c.path), c.kind) << c.path;
  }
}

// DeleteFile removes files only.
TEST(FileUtils, DeleteFileRemovesFilesNotFolders) {
  const TempDir folder;
  const std::string file = folder.write("a.tmp", "");
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(DeleteFile(file));
  EXPECT_FALSE(DeleteFile(folder.path()));
  EXPECT_TRUE(FileOrFolderExists(folder.path()));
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

// The folder of a path keeps the root's "/" only.
TEST(FileUtils, ExtractFileDirDropsTheNameAndTheSlash) {
  EXPECT_EQ(ExtractFileDir("/music/a.mp3"), "/music");
  EXPECT_EQ(ExtractFileDir("/lists/sub/Mix.brl"), "/lists/sub");
  EXPECT_EQ(ExtractFileDir("/a.mp3"), "/");
  EXPECT_EQ(ExtractFileDir("a.mp3"), "");
}

// The extension comes from the file name only and keeps its dot.
TEST(FileUtils, ExtractFileExtTakesTheNamesLastDot) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"/music/a.b.mp3", ".mp3"},
      {"/lists/party.BRL", ".BRL"},
      {"/lists/.brl", ".brl"},
      {"/my.folder/name", ""},
      {"name.", "."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractFileExt(c.path), c.extension) << c.path;
}

// A relative path is joined to the current folder without its "." components; ".." stays, and
// an absolute path is kept.
TEST(FileUtils, AbsolutePathJoinsTheCurrentFolder) {
  const TempDir folder;
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const std::string here = std::filesystem::current_path();
  const struct {
    std::string path;
    std::string absolute;
  } cases[] = {
      {"a.mp3", here + "/a.mp3"},
      {"./music//a.mp3", here + "/music/a.mp3"},
      {"../up/./a.mp3", here + "/../up/a.mp3"},
      {"music/", here + "/music/"},
      {"/abs/./a.mp3", "/abs/./a.mp3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.path;
  std::filesystem::current_path(previous);
}
