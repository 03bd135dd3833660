// The main window while a secondary window is shown: the tray menu stays usable, and a close
// request of the window system waits until the secondary window is closed.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <utility>
#include <vector>

#include "AudioFiles.h"
#include "BR_About.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_OptGen.h"
#include "BR_Search.h"
#include "BR_Shortcuts.h"
#include "BR_Wake.h"
#include "PlayerFixture.h"

namespace {

class DialogPatternTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
  }

  static std::vector<std::pair<const char*, TDialogForm*>> secondaryWindows() {
    return {{"options", frmOptGen},
            {"about", frmAbout},
            {"wake", frmWake},
            {"search", frmSearch},
            {"shortcuts", frmShortcuts}};
  }

  // What the close box, Alt+F4 or the window manager's close sends: a spontaneous close event to
  // the main window's system window.
  static void requestCloseFromWindowSystem() {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(frmMain->windowHandle(), &event);
  }

  // Pops the tray menu up and clicks item, as the user does.
  static void clickTrayMenu(QAction* item) {
    QMenu& menu = *frmMain->pmTray;
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
  }

  bool settingsWritten() const { return std::filesystem::exists(settingsPath()); }
};

}  // namespace

// With each secondary window shown, every tray menu item is enabled and Play/Pause clicked in the
// menu starts, pauses and resumes playback.
TEST_F(DialogPatternTest, TrayMenuWorksWhileASecondaryWindowIsShown) {
  frmMain->AppendTrack(WriteWavFile(folder.file("tone.wav"), 20000, 8000));
  frmMain->gvPlaylist->FocusCell(pcNumber, 0);
  bool playing = false;
  for (const auto& [name, window] : secondaryWindows()) {
    SCOPED_TRACE(name);
    window->ShowModeless();
    ASSERT_FALSE(frmMain->isEnabled());
    EXPECT_TRUE(frmMain->pmTray->isEnabled());
    for (const QAction* item : frmMain->pmTray->actions())
      EXPECT_TRUE(item->isSeparator() || item->isEnabled()) << item->text().toStdString();

    clickTrayMenu(frmMain->PlayPause1);
    playing = !playing;
    EXPECT_EQ(frmMain->MediaPlayer->Mode(), playing ? TMPModes::mpPlaying : TMPModes::mpPaused);
    EXPECT_EQ(PlayerState.Paused, !playing);
    window->close();
    EXPECT_TRUE(frmMain->isEnabled());
  }
  EXPECT_TRUE(errors.empty());
}

// A close request of the window system while a secondary window is shown changes nothing; once
// that window is closed, the same request runs the close sequence and closes the main window.
TEST_F(DialogPatternTest, WindowSystemCloseWaitsForTheSecondaryWindow) {
  PlayerState.Modified = true;  // the close sequence would ask whether to save
  for (const auto& [name, window] : secondaryWindows()) {
    SCOPED_TRACE(name);
    window->ShowModeless();
    requestCloseFromWindowSystem();
    EXPECT_FALSE(settingsWritten());
    EXPECT_TRUE(confirmations.empty());
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(frmMain->isEnabled());
    window->close();
  }
  requestCloseFromWindowSystem();
  EXPECT_TRUE(settingsWritten());
  EXPECT_FALSE(frmMain->isVisible());
}

// The tray's Exit, clicked while a secondary window is shown, runs the close sequence.
TEST_F(DialogPatternTest, TrayExitClosesWhileASecondaryWindowIsShown) {
  frmAbout->ShowModeless();
  clickTrayMenu(frmMain->Exit2);
  EXPECT_TRUE(settingsWritten());
  EXPECT_FALSE(frmMain->isVisible());
}
