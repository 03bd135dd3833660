// The built program started as a second instance beside a running first one, for real: separate
// processes meeting in a per-user folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "InstanceReceiver.h"
#include "ReceiverProcess.h"
#include "RuntimeDir.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/WindowMessages.h"

namespace {

constexpr int kWaitMs = 20000;

// Runs the program with the parameters in runtimeDir (in the folder workingDir when given) and
// returns its exit code (-1 when it did not end normally).
int runProgram(const std::string& runtimeDir, const QStringList& parameters,
               const std::string& workingDir = "") {
  QProcess program;
  program.setProcessEnvironment(InstanceEnvironment(runtimeDir));
  if (!workingDir.empty()) program.setWorkingDirectory(QString::fromStdString(workingDir));
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(BRINDLE_PROGRAM, parameters);
  if (!program.waitForFinished(kWaitMs) || program.exitStatus() != QProcess::NormalExit) {
    program.kill();
    program.waitForFinished();
    return -1;
  }
  return program.exitCode();
}

// True when process pid holds an exclusive flock on one of the mutex files of folder.
bool holdsMutex(qint64 pid, const std::string& folder) {
  std::vector<ino_t> mutexFiles;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    struct stat info;
    if (entry.path().filename().string().rfind("mutex-", 0) == 0 &&
        stat(entry.path().c_str(), &info) == 0)
      mutexFiles.push_back(info.st_ino);
  }
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    qint64 holder;
    if (!(fields >> number >> kind >> mode >> access >> holder >> device)) continue;
    if (kind != "FLOCK" || access != "WRITE" || holder != pid) continue;
    const ino_t inode = std::stoull(device.substr(device.rfind(':') + 1));
    for (ino_t file : mutexFiles)
      if (file == inode) return true;
  }
  return false;
}

struct HandOver {
  const char* what;
  QStringList parameters;
  bool sent;
  std::string text;
};

}  // namespace

// A second start shows the running window, hands over its parameters each after one blank with
// their length in wParam, up to 4,096 bytes (the longest Linux path and its blank), deletes the
// atom after the send, sends nothing when there is nothing to hand over, and ends with exit code 0.
TEST(SingleInstance, SecondStartHandsItsParametersOver) {
  const std::string deepPath =
      "/music/" + std::string(200, 'd') + "/" + std::string(88, 'f') + ".mp3";
  const HandOver cases[] = {
      {"one path", {"C:\\Music\\a.mp3"}, true, " C:\\Music\\a.mp3"},
      {"two paths", {"a.mp3", "b.mp3"}, true, " a.mp3 b.mp3"},
      {"path with a blank", {"C:\\My Music\\a.mp3"}, true, " C:\\My Music\\a.mp3"},
      {"no parameter", {}, false, ""},
      {"300-byte path", {QString::fromStdString(deepPath)}, true, " " + deepPath},
      {"many parameters", QStringList(100, "/music/track.mp3"), true,
       [] {
         std::string text;
         for (int i = 0; i < 100; ++i) text += " /music/track.mp3";
         return text;
       }()},
      {"4,096 bytes", {QString(4095, 'x')}, true, " " + std::string(4095, 'x')},
  };
  const std::regex handled(R"(message (\d+) (\d+) (\d+) \[(.*)\])");
  for (const HandOver& c : cases) {
    SCOPED_TRACE(c.what);
    RuntimeDir runtime;
    ReceiverProcess first(runtime.path());
    ASSERT_TRUE(first.started());
    ASSERT_EQ(first.mutexLine(), "mutex 1 0");

    EXPECT_EQ(runProgram(runtime.path(), c.parameters), 0);

    // Everything the second instance sent has been handled once it has ended; the marker closes
    // the list and tells whether the window was shown.
    HWND window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr);
    ASSERT_NE(window, nullptr);
    SendMessageA(window, kReceiverMarker, 0, 0);
    std::vector<std::string> lines = first.linesUntil("marker");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "marker visible=1");
    lines.pop_back();
    if (!c.sent) {
      EXPECT_TRUE(lines.empty()) << lines.front();
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    std::smatch fields;
    ASSERT_TRUE(std::regex_match(lines[0], fields, handled)) << lines[0];
    EXPECT_EQ(fields[1], "1125");  // 0x465
    EXPECT_EQ(std::stoul(fields[2]), c.text.size());
    EXPECT_EQ(fields[4], c.text);
    const auto atom = static_cast<ATOM>(std::stoul(fields[3]));
    EXPECT_GE(atom, 0xC000);
    char name[16];
    EXPECT_EQ(GlobalGetAtomNameA(atom, name, sizeof name), 0u) << "atom left behind";
  }
}

// A second start hands a relative parameter that names an existing file over as its absolute
// path, since the running instance works in another folder; other parameters go as typed.
TEST(SingleInstance, RelativeFileParametersAreHandedOverAbsolute) {
  const TempDir working;
  working.write("a.mp3", "");
  std::filesystem::create_directory(working.file("sub"));
  const std::string here = std::filesystem::canonical(working.path()).string();
  RuntimeDir runtime;
  ReceiverProcess first(runtime.path());
  ASSERT_TRUE(first.started());

  EXPECT_EQ(runProgram(runtime.path(), {"a.mp3", "missing.mp3", "sub", "/abs.mp3"}, here), 0);
  const std::vector<std::string> lines = first.linesUntil("message");
  ASSERT_EQ(lines.size(), 1u);
  const std::string text = " " + here + "/a.mp3 missing.mp3 sub /abs.mp3";
  EXPECT_EQ(lines[0].substr(lines[0].find('[')), "[" + text + "]");
}

// A second start that finds the lock held but no window yet waits for the window and hands its
// file over.
TEST(SingleInstance, SecondStartWaitsForALateWindow) {
  RuntimeDir runtime;
  ReceiverProcess first(runtime.path(), {"--late-window"});
  ASSERT_TRUE(first.started());
  EXPECT_EQ(runProgram(runtime.path(), {"/music/a.mp3"}), 0);
  const std::vector<std::string> lines = first.linesUntil("message");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "registered");
  EXPECT_EQ(lines[1].substr(lines[1].find('[')), "[ /music/a.mp3]");
}

// A first instance that was killed does not block the next start, which becomes the first
// instance itself; killing that one frees the mutex again.
TEST(SingleInstance, KilledFirstInstanceDoesNotBlockTheNextStart) {
  RuntimeDir runtime;
  {
    ReceiverProcess killed(runtime.path());
    ASSERT_TRUE(killed.started());
    killed.kill();
  }
  QProcess program;
  program.setProcessEnvironment(InstanceEnvironment(runtime.path()));
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(BRINDLE_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted(kWaitMs));
  QDeadlineTimer deadline(kWaitMs);
  while (!holdsMutex(program.processId(), runtime.instanceFolder()) && !deadline.hasExpired() &&
         program.state() == QProcess::Running)
    QThread::msleep(10);
  EXPECT_TRUE(holdsMutex(program.processId(), runtime.instanceFolder()));
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished(kWaitMs);

  ReceiverProcess next(runtime.path());
  ASSERT_TRUE(next.started());
  EXPECT_EQ(next.mutexLine(), "mutex 1 0");
}
