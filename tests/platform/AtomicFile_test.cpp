#include "base/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "base/FileUtils.h"
#include "base/TempFiles.h"

namespace {

constexpr uid_t kOtherUser = 65534;

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A folder of the test's own with the mode and owner given.
std::string makeFolder(const TempDir& dir, const std::string& name, mode_t mode, uid_t owner) {
  const std::string path = dir.file(name);
  std::filesystem::create_directory(path);
  chmod(path.c_str(), mode);
  if (owner != geteuid() && chown(path.c_str(), owner, owner) != 0) return {};
  return path;
}

// A symbolic link at path to destination, owned by owner; false when that needs privileges.
bool makeLink(const std::string& destination, const std::string& path, uid_t owner) {
  if (symlink(destination.c_str(), path.c_str()) != 0) return false;
  return owner == geteuid() || lchown(path.c_str(), owner, owner) == 0;
}

// A child process that tells its temporary file stem for a target and runs until it is ended.
class ChildProcess {
 public:
  explicit ChildProcess(const std::string& target) {
    int stems[2];
    if (pipe(stems) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const std::string stem = TemporaryFileStem(target);
      if (write(stems[1], stem.data(), stem.size()) < 0) _exit(1);
      close(stems[1]);
      for (;;) pause();
    }
    close(stems[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(stems[0], buffer, sizeof buffer)) > 0;) stem_.append(buffer, n);
    close(stems[0]);
  }
  ~ChildProcess() { end(); }

  // The name of its temporary files without the six letters or digits.
  std::string stemName() const { return ExtractFileName(stem_); }
  void end() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  std::string stem_;
};

}  // namespace

// A replace removes the temporary files that ended processes left beside its file, also one whose
// process id now runs another process, and keeps those of running processes, those whose name
// differs in any byte, and anything that is not a regular file.
TEST(AtomicFile, StaleTemporaryFilesOfEndedProcessesGo) {
  TempDir dir;
  const std::string file = dir.write("Mix.brl", "old");
  ChildProcess running(file), ended(file);
  ended.end();
  const std::string dead = ended.stemName();
  const std::string reused = "." + ExtractFileName(file) + "." + std::to_string(getpid()) + "-1.";
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {dead + "aB3xY9", true},
      {reused + "aB3xY9", true},
      {running.stemName() + "aB3xY9", false},
      {ExtractFileName(TemporaryFileStem(file)) + "aB3xY9", false},  // this process
      {dead + "aB3xY", false},
      {dead + "aB3xY9.bak", false},
      {dead + "aB-xY9", false},
      {"x" + dead + "aB3xY9", false},
      {".Other.brl" + dead.substr(dead.find(".brl.") + 4) + "aB3xY9", false},
  };
  std::vector<std::string> kept = {"Mix.brl"};
  for (const auto& c : cases) {
    dir.write(c.name, "partial");
    if (!c.removed) kept.push_back(c.name);
  }
  // A folder and a link of a matching name are not files to remove.
  std::filesystem::create_directory(dir.file(dead + "folder"));
  ASSERT_TRUE(makeLink(file, dir.file(dead + "link00"), geteuid()));
  kept.insert(kept.end(), {dead + "folder", dead + "link00"});
  std::sort(kept.begin(), kept.end());

  EXPECT_EQ(replaceFileAtomically(file, "new"), 0);
  EXPECT_EQ(entries(dir.path()), kept);
  EXPECT_EQ(readFileBytes(file), "new");
}

// A file whose name is as long as a folder entry allows is replaced too: its temporary file's name
// takes only the start of it, and the temporary file of an ended process is still recognised.
TEST(AtomicFile, LongestNamesAreReplaced) {
  TempDir dir;
  const std::string file = dir.write(std::string(NAME_MAX, 'x'), "old");
  ChildProcess ended(file);
  ended.end();
  dir.write(ended.stemName() + "aB3xY9", "partial");
  EXPECT_EQ(replaceFileAtomically(file, "new"), 0);
  EXPECT_EQ(readFileBytes(file), "new");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{ExtractFileName(file)});
}

// A symbolic link is followed where the kernel's protected-symlinks rule would follow it: outside
// a sticky folder writable by everyone, or when it belongs to the user or to the folder's owner;
// a link refused writes nothing, and the link itself stays either way.
TEST(AtomicFile, LinksAreFollowedAsProtectedSymlinksAllow) {
  if (geteuid() == kOtherUser) GTEST_SKIP() << "runs as the other user";
  TempDir dir;
  const struct {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"own link in a shared folder", 01777, geteuid(), geteuid(), true},
      {"another user's link in a shared folder", 01777, geteuid(), kOtherUser, false},
      {"another user's link in a plain folder", 0755, geteuid(), kOtherUser, true},
      {"another user's link in a shared folder writable by the owner only", 01755, geteuid(),
       kOtherUser, true},
      {"the folder owner's link in its shared folder", 01777, kOtherUser, kOtherUser, true},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder =
        makeFolder(dir, "folder" + std::to_string(index), c.folderMode, c.folderOwner);
    const std::string victim = dir.write("victim" + std::to_string(index++), "old");
    const std::string link = folder + "/list.brl";
    if (folder.empty() || !makeLink(victim, link, c.linkOwner)) {
      std::printf("skipped: %s needs privileges\n", c.what);
      continue;
    }
    EXPECT_EQ(replaceFileAtomically(link, "new"), c.followed ? 0 : kRefusedLink);
    EXPECT_EQ(readFileBytes(victim), c.followed ? "new" : "old");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(entries(folder), std::vector<std::string>{"list.brl"});
  }
}

// Links are followed link by link: a chain through a refused link is refused, a relative link
// leads from its own folder, and a dangling link is replaced by the file itself.
TEST(AtomicFile, ChainsRelativeAndDanglingLinks) {
  TempDir dir;
  const std::string victim = dir.write("victim", "old");
  const std::string shared = makeFolder(dir, "shared", 01777, geteuid());
  const std::string planted = shared + "/planted";
  const std::string chain = dir.file("chain");
  if (geteuid() != kOtherUser && makeLink(victim, planted, kOtherUser)) {
    ASSERT_TRUE(makeLink(planted, chain, geteuid()));
    std::string target;
    EXPECT_EQ(ReplacementTarget(chain, target), kRefusedLink);
    EXPECT_EQ(replaceFileAtomically(chain, "new"), kRefusedLink);
    EXPECT_EQ(readFileBytes(victim), "old");
  }

  const std::string relative = shared + "/relative";
  ASSERT_TRUE(makeLink("../victim", relative, geteuid()));
  std::string target;
  EXPECT_EQ(ReplacementTarget(relative, target), 0);
  EXPECT_EQ(target, shared + "/../victim");
  EXPECT_EQ(replaceFileAtomically(relative, "new"), 0);
  EXPECT_EQ(readFileBytes(victim), "new");

  const std::string dangling = dir.file("dangling");
  ASSERT_TRUE(makeLink(dir.file("nowhere"), dangling, geteuid()));
  EXPECT_EQ(replaceFileAtomically(dangling, "made"), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(readFileBytes(dangling), "made");
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));

  const std::string loop = dir.file("loop");
  ASSERT_TRUE(makeLink(loop, loop, geteuid()));
  EXPECT_EQ(replaceFileAtomically(loop, "x"), ELOOP);
}

// Only a regular file is replaced: a device, a FIFO or a folder, also behind a link, is refused
// and stays, and no temporary file is left behind.
TEST(AtomicFile, OnlyRegularFilesAreReplaced) {
  TempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder");
  std::filesystem::create_directory(folder);
  const std::string toNull = dir.file("null");
  ASSERT_TRUE(makeLink("/dev/null", toNull, geteuid()));
  const std::string toFolder = dir.file("to-folder");
  ASSERT_TRUE(makeLink(folder, toFolder, geteuid()));

  EXPECT_EQ(replaceFileAtomically(toNull, "x"), kNotRegularFile);
  EXPECT_EQ(replaceFileAtomically("/dev/null", "x"), kNotRegularFile);
  EXPECT_EQ(replaceFileAtomically(fifo, "x"), kNotRegularFile);
  EXPECT_EQ(replaceFileAtomically(folder, "x"), EISDIR);
  EXPECT_EQ(replaceFileAtomically(toFolder, "x"), EISDIR);

  struct stat info;
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"fifo", "folder", "null", "to-folder"}));
  EXPECT_TRUE(entries(folder).empty());
}

// A file the user made read-only is not replaced (as writing it in place would fail): EACCES,
// the old content stays. Run as another user in a child, since root may write any file.
TEST(AtomicFile, ReadOnlyFileIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  chmod(dir.path().c_str(), 0755);
  const std::string folder = makeFolder(dir, "own", 0755, kOtherUser);
  ASSERT_FALSE(folder.empty());
  const std::string file = folder + "/qmbr.ini";
  ASSERT_TRUE(writeFileBytes(file, "old"));
  ASSERT_EQ(chown(file.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(100);
    _exit(replaceFileAtomically(file, "new") == EACCES ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(readFileBytes(file), "old");
  EXPECT_EQ(entries(folder), std::vector<std::string>{"qmbr.ini"});
}
