// The end of the session: the session manager's quit reaches the running message loop, and the
// main window's close sequence runs whatever state the window is in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <filesystem>

#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Search.h"
#include "PlayerFixture.h"

namespace {

class SessionEndTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
  }

  // Runs the message loop and ends the session in it, as the session manager does: a quit event
  // to the application. The loop's exit code; 1 when the quit did not end the loop in time.
  static int endSession() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      QEvent quit(QEvent::Quit);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(20000);
    return QCoreApplication::exec();
  }

  bool settingsWritten() const { return std::filesystem::exists(settingsPath()); }
};

}  // namespace

// The end of the session closes the main window through its close sequence while a secondary
// window is shown, and the program ends.
TEST_F(SessionEndTest, ClosesWhileASecondaryWindowIsShown) {
  frmSearch->ShowModeless();
  EXPECT_EQ(endSession(), 0);
  EXPECT_TRUE(settingsWritten());
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_FALSE(frmSearch->isVisible());
}

// The end of the session runs the close sequence also while the main window sits hidden in the
// tray.
TEST_F(SessionEndTest, ClosesTheWindowHiddenInTheTray) {
  frmMain->hide();
  EXPECT_EQ(endSession(), 0);
  EXPECT_TRUE(settingsWritten());
}
