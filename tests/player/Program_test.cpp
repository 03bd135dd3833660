// The whole program started for real on an X display of the test's own: a first instance from a
// program folder of the test's own, a second start handing a file over, and a close through the
// window's close box.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <functional>
#include <memory>

#include "AlsaConfig.h"
#include "PrivateDisplay.h"
#include "RuntimeDir.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "base/IniFile.h"
#include "winapi/WindowMessages.h"

namespace {

constexpr int kWaitMs = 20000;

bool waitFor(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(kWaitMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

// A copy of the built program in a folder of its own, with the folders it keeps beside itself,
// run on the private display with real X11.
class ProgramCopy {
 public:
  ProgramCopy(const RuntimeDir& runtime) : runtime_(runtime) {
    for (const char* side : {"data", "playlists", "dlls"})
      std::filesystem::create_directory(folder.file(side));
    std::filesystem::copy_file(BRINDLE_PROGRAM, program());
    folder.write("alsa.conf", kDetachedMixerConfig);
  }

  std::string program() const { return folder.file("qm-brindle"); }
  std::string settings() const { return folder.file("data/qmbr.ini"); }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // Its start-up must not write the master volume the volume tests use.
    environment.insert("ALSA_CONFIG_PATH", QString::fromStdString(folder.file("alsa.conf")));
    return environment;
  }

  void start(QProcess& process, const QStringList& parameters = {}) const {
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program()), parameters);
  }

  TempDir folder;

 private:
  const RuntimeDir& runtime_;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << "no Xvfb";
    x = std::make_unique<X11Connection>();
    ASSERT_TRUE(x->connected());
  }

  // Starts the first instance and waits until its main window is up and reachable.
  void startFirst(QProcess& first) {
    copy.start(first);
    ASSERT_TRUE(first.waitForStarted(kWaitMs));
    ASSERT_TRUE(waitFor([&] { return x->findTopLevel("QM-Brindle v. 0.8") != 0; }));
    ASSERT_TRUE(waitFor([] { return FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr); }));
  }

  PrivateDisplay display;
  RuntimeDir runtime;
  ProgramCopy copy{runtime};
  std::unique_ptr<X11Connection> x;
};

}  // namespace

// A second start of the real program hands its file to the running one and ends with exit code
// 0, while the first instance goes on running.
TEST_F(ProgramTest, SecondStartHandsOverAndEnds) {
  QProcess first;
  startFirst(first);

  QProcess second;
  copy.start(second, {"/music/a.mp3"});
  ASSERT_TRUE(second.waitForFinished(kWaitMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  first.waitForFinished(kWaitMs);
}

// Closing the window runs the close sequence: the settings are written, the program ends with
// exit code 0, and the next start is a first instance again.
TEST_F(ProgramTest, CloseWritesTheSettingsAndEnds) {
  QProcess first;
  startFirst(first);
  x->requestClose(x->findTopLevel("QM-Brindle v. 0.8"));
  ASSERT_TRUE(first.waitForFinished(kWaitMs));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_EQ(TIniFile(copy.settings()).ReadString("Brindle", "Repeat", "<missing>"), "1");

  QProcess next;
  startFirst(next);
  next.kill();
  next.waitForFinished(kWaitMs);
}
