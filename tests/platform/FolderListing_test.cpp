#include "base/FolderListing.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "TempDir.h"
#include "base/Exceptions.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> names(const std::vector<TSubfolder>& subfolders) {
  std::vector<std::string> result;
  for (const auto& s : subfolders) result.push_back(s.Name);
  return result;
}

// Order of names as readdir gives it, the order subfolders must keep.
std::vector<std::string> readdirOrder(const std::string& folder) {
  std::vector<std::string> result;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.' && entry.is_directory()) result.push_back(name);
  }
  return result;
}
}  // namespace

// Files are listed in case-insensitive name order with byte order for ties, hidden files and
// folders left out, whatever their extension.
TEST(FolderListing, FilesSortedWithoutHiddenOrFolders) {
  TempDir dir;
  for (const char* name : {"b.mp3", "a.txt", ".c.mp3", "B.mp3", "Z", "_x", "\xC3\xA9.mp3", "10"})
    dir.write(name, "x");
  fs::create_directory(dir.file("sub"));
  fs::create_directory(dir.file(".hiddensub"));
  const std::vector<std::string> expected = {"10",    "_x", "a.txt",       "B.mp3",
                                             "b.mp3", "Z",  "\xC3\xA9.mp3"};
  EXPECT_EQ(ListFolderFiles(dir.path()), expected);
}

// An empty folder lists no files and no subfolders.
TEST(FolderListing, EmptyFolder) {
  TempDir dir;
  EXPECT_TRUE(ListFolderFiles(dir.path()).empty());
  EXPECT_TRUE(ListSubfolders(dir.path()).empty());
}

// Sockets, pipes and broken links are not files; a link to a regular file is one.
TEST(FolderListing, OnlyRegularFilesAndLinksToThem) {
  TempDir dir;
  dir.write("song.mp3", "x");
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.file("sock");
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  fs::create_symlink(dir.file("song.mp3"), dir.file("link.mp3"));
  fs::create_symlink(dir.file("missing.mp3"), dir.file("broken.mp3"));

  const std::vector<std::string> expected = {"link.mp3", "song.mp3"};
  EXPECT_EQ(ListFolderFiles(dir.path()), expected);
  EXPECT_TRUE(ListSubfolders(dir.path()).empty());
  close(sock);
}

// Subfolders keep the file system's order and leave out hidden ones and plain files.
TEST(FolderListing, SubfoldersInFindOrder) {
  TempDir dir;
  for (const char* name : {"D", "B", "c", "a", ".hidden"}) fs::create_directory(dir.file(name));
  dir.write("file.mp3", "x");
  const auto subfolders = ListSubfolders(dir.path());
  EXPECT_EQ(names(subfolders), readdirOrder(dir.path()));
  EXPECT_EQ(subfolders.size(), 4u);
  for (const auto& s : subfolders) {
    EXPECT_FALSE(s.IsLink) << s.Name;
    EXPECT_EQ(FolderIdOf(dir.file(s.Name)), s.Id) << s.Name;
  }
}

// A link back to an ancestor is marked as a link and carries the ancestor's id, so a walk can end.
TEST(FolderListing, LinkLoopIsDetectable) {
  TempDir dir;
  fs::create_directories(dir.file("A/B"));
  fs::create_directory_symlink(dir.file("A"), dir.file("A/B/up"));
  const auto subfolders = ListSubfolders(dir.file("A/B"));
  ASSERT_EQ(subfolders.size(), 1u);
  EXPECT_EQ(subfolders[0].Name, "up");
  EXPECT_TRUE(subfolders[0].IsLink);
  EXPECT_EQ(subfolders[0].Id, FolderIdOf(dir.file("A")));
  EXPECT_NE(subfolders[0].Id, FolderIdOf(dir.file("A/B")));
  EXPECT_FALSE(FolderIdOf(dir.file("missing")).has_value());
}

// A folder that cannot be read raises the input/output error for its files and has no subfolders.
TEST(FolderListing, UnreadableFolder) {
  TempDir dir;
  dir.write("file", "x");
  struct Case {
    std::string path;
    int errorCode;
  };
  std::vector<Case> cases = {{dir.file("missing"), ENOENT}, {dir.file("file"), ENOTDIR}};
  if (geteuid() != 0) {  // root reads every folder whatever its mode
    fs::create_directory(dir.file("locked"));
    chmod(dir.file("locked").c_str(), 0);
    cases.push_back({dir.file("locked"), EACCES});
  }
  for (const auto& c : cases) {
    try {
      ListFolderFiles(c.path);
      ADD_FAILURE() << c.path;
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.ErrorCode, c.errorCode) << c.path;
      EXPECT_NE(error.Message.find(c.path), std::string::npos) << error.Message;
    }
    EXPECT_TRUE(ListSubfolders(c.path).empty()) << c.path;
  }
}
