#include <gtest/gtest.h>

#include <QTest>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Wake.h"
#include "PlayerFixture.h"
#include "base/DateTime.h"
#include "base/Exceptions.h"

namespace {

constexpr TDateTime kDay = 45412;  // 2024-04-30

TDateTime at(int hour, int minute, int second = 0) {
  return (hour * 3600.0 + minute * 60 + second) / 86400.0;
}

class WakeTest : public PlayerFixture {
 protected:
  void TearDown() override {
    SetNowForTesting(std::nullopt);
    PlayerFixture::TearDown();
    std::setlocale(LC_TIME, "C");
  }

  void start() {
    startPlayer();
    PlayerState.UsePlaylist = false;
  }

  static TGridView& playlist() { return *frmMain->gvPlaylist; }

  void addRows(int count) {
    for (int row = 0; row < count; ++row) {
      const std::string path =
          WriteWavFile(folder.file("track" + std::to_string(row) + ".wav"), 2000, 8000);
      playlist().AddRows(1);
      playlist().SetCellAnsi(pcTitle, row, "Track " + std::to_string(row));
      playlist().SetCellAnsi(pcPath, row, path);
    }
    PlayerState.Count = playlist().RowCount();
  }

  // Opens the wake window, sets the picker and the choice, and presses the wake button, all at
  // the present time now.
  static void arm(TDateTime now, TDateTime alarm, int option) {
    SetNowForTesting(now);
    frmMain->Wake1->trigger();
    ASSERT_TRUE(frmWake->isVisible());
    frmWake->dtTime->SetDateTime(alarm);
    (option == 1 ? frmWake->rbFile1 : frmWake->rbFile2)->click();
    QTest::mouseClick(frmWake->btWake, Qt::LeftButton);
  }

  // One tick of the wake timer at the present time now.
  static void tick(TDateTime now) {
    SetNowForTesting(now);
    frmMain->timerWake->OnTimer();
  }

  static bool shows(const TAdvToolButton* button, const QLabel* store) {
    return button->Glyph().toImage() == store->pixmap().toImage();
  }

  static void expectArmed(const char* hint) {
    EXPECT_TRUE(PlayerState.WakeArmed);
    EXPECT_TRUE(frmMain->timerWake->Enabled());
    EXPECT_EQ(frmMain->timerWake->Interval(), 20000);
    EXPECT_TRUE(frmMain->imClock->isVisibleTo(frmMain));
    EXPECT_EQ(frmMain->imClock->toolTip(), hint);
    EXPECT_TRUE(shows(frmWake->btWake, frmWake->imClockCross));
  }

  static void expectDisarmed() {
    EXPECT_FALSE(PlayerState.WakeArmed);
    EXPECT_FALSE(frmMain->timerWake->Enabled());
    EXPECT_FALSE(frmMain->imClock->isVisibleTo(frmMain));
    EXPECT_TRUE(shows(frmWake->btWake, frmWake->imClock));
  }
};

}  // namespace

// The wake window offers the alarm's time and choice; pressing the wake button arms the alarm,
// shows the clock with the time as hint and closes the window.
TEST_F(WakeTest, ArmingShowsTheClock) {
  start();
  expectDisarmed();
  PlayerState.WakeTime = at(6, 45, 30);
  PlayerState.WakeOption = 2;
  frmMain->Wake1->trigger();
  EXPECT_EQ(frmWake->windowTitle(), "Wake");
  EXPECT_EQ(frmWake->size(), QSize(161, 181));
  EXPECT_NEAR(frmWake->dtTime->DateTime(), at(6, 45, 30), 1e-8);
  EXPECT_EQ(frmWake->dtTime->text(), "06:45");
  EXPECT_TRUE(frmWake->rbFile2->isChecked());
  EXPECT_FALSE(frmWake->rbFile1->isChecked());
  EXPECT_FALSE(frmMain->isEnabled());

  frmWake->dtTime->SetDateTime(at(7, 30));
  frmWake->rbFile1->click();
  EXPECT_FALSE(frmWake->rbFile2->isChecked());
  QTest::mouseClick(frmWake->btWake, Qt::LeftButton);
  EXPECT_FALSE(frmWake->isVisible());
  EXPECT_TRUE(frmMain->isEnabled());
  EXPECT_NEAR(PlayerState.WakeTime, at(7, 30), 1e-8);
  EXPECT_EQ(PlayerState.WakeOption, 1);
  expectArmed("07:30");
}

// The alarm fires at the first tick in its minute, on whatever day that comes: ticks outside the
// minute do nothing, and a minute that ended before the first tick waits for the next day.
TEST_F(WakeTest, FiresAtTheFirstTickInTheAlarmMinute) {
  start();
  addRows(2);
  const struct {
    const char* what;
    TDateTime armedAt;
    std::vector<TDateTime> quietTicks;
    TDateTime firingTick;
  } cases[] = {
      {"armed in the minute", kDay + at(7, 30, 10), {}, kDay + at(7, 30, 30)},
      {"armed in its last 20 seconds",
       kDay + at(7, 30, 45),
       {kDay + at(7, 31, 5), kDay + at(19, 0), kDay + 1 + at(7, 29, 45)},
       kDay + 1 + at(7, 30, 5)},
      {"armed after it",
       kDay + at(8, 0),
       {kDay + at(8, 0, 20), kDay + at(23, 59, 50)},
       kDay + 1 + at(7, 30)},
  };
  for (const auto& c : cases) {
    PlayerState.Current = -1;
    arm(c.armedAt, at(7, 30), 1);
    for (const TDateTime quiet : c.quietTicks) {
      tick(quiet);
      EXPECT_TRUE(PlayerState.WakeArmed) << c.what << " " << quiet;
    }
    EXPECT_EQ(PlayerState.Current, -1) << c.what;
    tick(c.firingTick);
    EXPECT_EQ(PlayerState.Current, 0) << c.what;
    expectDisarmed();
    tick(c.firingTick + at(0, 0, 20));  // a second tick in the minute finds nothing armed
    EXPECT_FALSE(PlayerState.WakeArmed);
  }
}

// "First File in Playlist" starts row 0 although another row plays, and brings the window up from
// the tray; "Loaded File" pauses the track that plays.
TEST_F(WakeTest, PlaysWhatTheOptionSays) {
  start();
  addRows(2);
  frmMain->PlayIndex(1);
  frmMain->hide();
  arm(kDay + at(7, 0), at(7, 1), 1);
  tick(kDay + at(7, 1, 10));
  EXPECT_EQ(PlayerState.Current, 0);
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_TRUE(frmMain->isVisible());
  expectDisarmed();

  arm(kDay + at(7, 5), at(7, 6), 2);
  tick(kDay + at(7, 6, 10));
  EXPECT_EQ(PlayerState.Current, 0);
  EXPECT_TRUE(PlayerState.Paused);
  expectDisarmed();
  EXPECT_TRUE(errors.empty());
}

// With an empty playlist "First File in Playlist" plays nothing, and still the window comes up
// and the alarm disarms.
TEST_F(WakeTest, EmptyPlaylistStillRestoresAndDisarms) {
  start();
  frmMain->showMinimized();
  arm(kDay + at(7, 0), at(7, 1), 1);
  tick(kDay + at(7, 1, 10));
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_TRUE(frmMain->isVisible());
  EXPECT_FALSE(frmMain->isMinimized());
  expectDisarmed();
  EXPECT_TRUE(errors.empty());
}

// Pressing the wake button while armed disarms and takes over nothing from the window; cancel and
// the close box leave the alarm as it is.
TEST_F(WakeTest, OpeningWhileArmed) {
  start();
  arm(kDay + at(6, 0), at(7, 30), 1);
  frmMain->Wake1->trigger();
  QTest::mouseClick(frmWake->btCancel, Qt::LeftButton);
  EXPECT_FALSE(frmWake->isVisible());
  EXPECT_TRUE(frmMain->isEnabled());
  expectArmed("07:30");
  frmMain->Wake1->trigger();
  frmWake->close();
  EXPECT_TRUE(frmMain->isEnabled());
  expectArmed("07:30");

  frmMain->Wake1->trigger();
  frmWake->dtTime->SetDateTime(at(9, 15));
  frmWake->rbFile2->click();
  QTest::mouseClick(frmWake->btWake, Qt::LeftButton);
  EXPECT_FALSE(frmWake->isVisible());
  expectDisarmed();
  EXPECT_NEAR(PlayerState.WakeTime, at(7, 30), 1e-8);
  EXPECT_EQ(PlayerState.WakeOption, 1);
}

// A stored option other than 1 or 2 selects "Loaded File", and arming with it stores 2.
TEST_F(WakeTest, StoredOptionThreeMeansLoadedFile) {
  writeSettings("[Wake]\nTime=07:30:00\nOption=3\n");
  start();
  frmMain->Wake1->trigger();
  EXPECT_TRUE(frmWake->rbFile2->isChecked());
  EXPECT_EQ(frmWake->dtTime->text(), "07:30");
  QTest::mouseClick(frmWake->btWake, Qt::LeftButton);
  EXPECT_EQ(PlayerState.WakeOption, 2);
}

// An error of the play step escapes the tick and leaves the alarm armed for the next tick.
TEST_F(WakeTest, PlayErrorKeepsTheAlarmArmed) {
  start();
  arm(kDay + at(7, 0), at(7, 1), 2);
  // A paused track whose device is gone: resuming it fails.
  PlayerState.Started = true;
  PlayerState.Paused = true;
  PlayerState.Current = 0;
  frmMain->hide();
  EXPECT_THROW(tick(kDay + at(7, 1, 10)), EMCIDeviceError);
  expectArmed("07:01");
  EXPECT_FALSE(frmMain->isVisible());
}

// A stored alarm time that does not convert stops the start with an error that quotes its first
// 100 characters (not bytes), followed by "..." when there were more.
TEST_F(WakeTest, UnreadableStoredTimeIsQuotedShort) {
  const auto repeated = [](const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
  };
  const struct {
    const char* what;
    std::string stored;
    std::string quoted;
  } cases[] = {
      {"300 characters", "07:30:00" + std::string(292, 'x'),
       "07:30:00" + std::string(92, 'x') + "..."},
      {"100 characters", std::string(100, 'x'), std::string(100, 'x')},
      {"300 two-byte characters", repeated("\u00fc", 300), repeated("\u00fc", 100) + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSettings("[Wake]\nTime=" + c.stored + "\n");
    errors.clear();
    start();
    EXPECT_EQ(errors, std::vector<std::string>{"'" + c.quoted + "' is not a valid time"});
    stopPlayer();
  }
}

namespace {

// Compiles a locale whose time separator is a dot (Finnish: 07.30.00) into folder and makes it
// the time locale; false when the system cannot.
bool useDotTimeLocale(const std::string& folder) {
  const std::string locales = folder + "/locales";
  std::filesystem::create_directories(locales);
  const std::string command =
      "localedef -i fi_FI -f UTF-8 '" + locales + "/fi_FI.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", locales.c_str(), 1);
  const bool set = std::setlocale(LC_TIME, "fi_FI.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return set;
}

}  // namespace

// With a dot as the time separator the picker and the hint show hours, a dot and minutes, and the
// check still finds the alarm minute.
TEST_F(WakeTest, DotTimeSeparator) {
  if (!useDotTimeLocale(folder.path())) GTEST_SKIP() << "no fi_FI locale source";
  start();
  addRows(1);
  frmMain->Wake1->trigger();
  frmWake->dtTime->SetDateTime(at(7, 30));
  EXPECT_EQ(frmWake->dtTime->text(), "07.30");
  frmWake->close();
  arm(kDay + at(7, 29, 50), at(7, 30), 1);
  expectArmed("07.30");
  tick(kDay + at(7, 30, 10));
  EXPECT_EQ(PlayerState.Current, 0);
  expectDisarmed();
}
