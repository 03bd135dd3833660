// What the window system shows of the player's windows, read from the X server of a display of
// the test's own on which a real window manager runs: the titles, the icon, the window each one
// belongs to, and a folder handed over by a real second start of the built program.
//
// This program brings its own main: the windows need the display and its window manager before
// the application object exists.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BR_About.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_OptGen.h"
#include "BR_Search.h"
#include "BR_Shortcuts.h"
#include "BR_Wake.h"
#include "PlayerFixture.h"
#include "PlaylistGrid.h"
#include "PrivateDisplay.h"
#include "WindowManager.h"
#include "X11Windows.h"
#include "ui/Application.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"

namespace {

constexpr int kWaitMs = 20000;
constexpr char kCaption[] = "QM-Brindle v. 0.8";

// Set by main once the display and its window manager run.
bool onDesktop = false;

// Lets the message loop run until condition holds; false after limitMs.
bool waitFor(const std::function<bool()>& condition, int limitMs = kWaitMs) {
  QDeadlineTimer deadline(limitMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// What the X server holds for one client window.
struct ShownWindow {
  std::string title;        // _NET_WM_NAME
  std::string legacyTitle;  // WM_NAME
  std::vector<unsigned long> icon;
  std::vector<unsigned long> transientFor;
};

class DesktopTest : public PlayerFixture {
 protected:
  void SetUp() override {
    if (!onDesktop) GTEST_SKIP() << "no Xvfb or no openbox";
    PlayerFixture::SetUp();
    ASSERT_TRUE(x.connected());
    startPlayer();
    mainWindow = frmMain->winId();
    ASSERT_TRUE(waitFor([&] { return x.viewable(mainWindow); }));
    programIcon = x.numberProperty(mainWindow, "_NET_WM_ICON");
    ASSERT_FALSE(programIcon.empty());
  }

  ShownWindow shown(unsigned long window) const {
    return {x.textProperty(window, "_NET_WM_NAME"), x.textProperty(window, "WM_NAME"),
            x.numberProperty(window, "_NET_WM_ICON"), x.numberProperty(window, "WM_TRANSIENT_FOR")};
  }

  // Both titles of window are caption; they may reach the server one after the other.
  bool titled(unsigned long window, const std::string& caption) const {
    const ShownWindow seen = shown(window);
    return seen.title == caption && seen.legacyTitle == caption;
  }

  // The window is shown with exactly caption as its title, the program's icon, and as a window of
  // the main window.
  void expectOverTheMainWindow(unsigned long window, const std::string& caption) const {
    EXPECT_TRUE(waitFor([&] { return titled(window, caption); }))
        << shown(window).title << " / " << shown(window).legacyTitle;
    const ShownWindow seen = shown(window);
    EXPECT_TRUE(seen.icon == programIcon) << caption << ": not the program's icon";
    EXPECT_EQ(seen.transientFor, std::vector<unsigned long>{mainWindow}) << caption;
    const std::vector<unsigned long> clients = x.clientWindows();
    EXPECT_NE(std::find(clients.begin(), clients.end(), window), clients.end())
        << caption << ": not managed by the window manager";
  }

  // Runs show, which waits for a modal window, looks at that window as the X server shows it,
  // and closes it; nullopt when none came.
  std::optional<unsigned long> inspectModal(const std::function<void()>& show,
                                            const std::string& caption) {
    std::optional<unsigned long> seen;
    QDeadlineTimer deadline(kWaitMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && x.viewable(modal->winId())) {
        poll.stop();  // the look below lets the message loop run
        seen = modal->winId();
        expectOverTheMainWindow(modal->winId(), caption);
        modal->close();
      } else if (modal && deadline.hasExpired()) {
        modal->close();
      }
    });
    poll.start(50);
    show();
    return seen;
  }

  X11Connection x;
  unsigned long mainWindow = 0;
  std::vector<unsigned long> programIcon;
};

}  // namespace

// The main window's title is exactly its caption, untitled and once a named playlist is loaded.
TEST_F(DesktopTest, MainWindowTitleIsItsCaption) {
  EXPECT_TRUE(waitFor([&] { return titled(mainWindow, kCaption); })) << shown(mainWindow).title;
  const std::string tones = folder.file("playlists/tones.brl");
  WritePlaylistFile(tones, {{"Band - Song", "/music/song.mp3"}});
  frmMain->LoadPlaylist(tones);
  const std::string named = std::string(kCaption) + " - tones";
  EXPECT_TRUE(waitFor([&] { return titled(mainWindow, named); })) << shown(mainWindow).title;
  EXPECT_EQ(ApplicationTitle(), kCaption);
}

// Each secondary window, opened from its menu command, shows its caption, the program's icon and
// belongs to the main window, which is disabled while it stays enabled; its close box brings the
// main window back.
TEST_F(DesktopTest, SecondaryWindowsBelongToTheMainWindow) {
  const struct {
    QAction* command;
    std::function<QWidget*()> window;
    const char* caption;
  } cases[] = {
      {frmMain->Search1, []() -> QWidget* { return frmSearch.get(); }, "Search"},
      {frmMain->Wake1, []() -> QWidget* { return frmWake.get(); }, "Wake"},
      {frmMain->Shortcuts1, []() -> QWidget* { return frmShortcuts.get(); }, "Shortcuts"},
      {frmMain->About1, []() -> QWidget* { return frmAbout.get(); }, "About"},
      {frmMain->General1, []() -> QWidget* { return frmOptGen.get(); }, "Options - General"},
  };
  for (const auto& c : cases) {
    c.command->trigger();
    QWidget* window = c.window();
    const unsigned long id = window->winId();
    ASSERT_TRUE(waitFor([&] { return x.viewable(id); })) << c.caption;
    expectOverTheMainWindow(id, c.caption);
    EXPECT_FALSE(frmMain->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    x.requestClose(id);
    EXPECT_TRUE(waitFor([&] { return !x.viewable(id) && frmMain->isEnabled(); })) << c.caption;
  }
}

// An error box and an open dialog shown over the main window show their captions, the program's
// icon and belong to the main window.
TEST_F(DesktopTest, BoxesAndDialogsBelongToTheMainWindow) {
  SetMessageBoxHook(nullptr);
  const struct {
    const char* caption;
    std::function<void()> show;
  } cases[] = {
      {kCaption, [] { ShowErrorBox("Cannot open file"); }},
      {"Open",
       [] {
         TOpenDialog dialog;
         dialog.SetTitle("Open");
         dialog.Execute();
       }},
  };
  for (const auto& c : cases) EXPECT_TRUE(inspectModal(c.show, c.caption)) << c.caption;
}

// A folder handed over by a second start of the program gets its row with the folder's name and
// no tag read: the second start is served at once, and no box or other window comes up.
TEST_F(DesktopTest, FolderHandedOverGetsItsRowAtOnce) {
  // This process is the first instance.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  ASSERT_NE(mutex, nullptr);
  ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
  const std::string music = folder.file("Music");
  ASSERT_EQ(::mkdir(music.c_str(), 0700), 0);
  PlayerState.ReadID3v2 = true;

  // A box that comes up is recorded and closed, so that a fault fails instead of hanging.
  SetMessageBoxHook(nullptr);
  std::vector<std::string> boxes;
  QTimer closeBoxes;
  QObject::connect(&closeBoxes, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      boxes.push_back(box->windowTitle().toStdString());
      box->close();
    }
  });
  closeBoxes.start(100);

  const std::vector<unsigned long> before = x.clientWindows();
  std::vector<unsigned long> newWindows;
  QProcess second;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  second.setProcessEnvironment(environment);
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer clock;
  clock.start();
  second.start(BRINDLE_PROGRAM, {QString::fromStdString(music)});
  const bool ended = waitFor([&] {
    for (unsigned long window : x.clientWindows())
      if (std::find(before.begin(), before.end(), window) == before.end())
        newWindows.push_back(window);
    return second.state() == QProcess::NotRunning;
  });
  const qint64 elapsedMs = clock.elapsed();
  if (!ended) second.kill();
  second.waitForFinished(kWaitMs);
  CloseHandle(mutex);

  ASSERT_TRUE(ended);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_LT(elapsedMs, 1000);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_TRUE(newWindows.empty());
  ASSERT_EQ(PlayerState.Count, 1);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcTitle, 0), "Music");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellPath(pcPath, 0), music);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const PrivateDisplay display;
  std::optional<WindowManager> windowManager;
  if (display.available()) windowManager.emplace();
  onDesktop = windowManager && windowManager->running();
  qputenv("QT_QPA_PLATFORM", onDesktop ? "xcb" : "offscreen");
  // Gone before the window manager and the display.
  TApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
