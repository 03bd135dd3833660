#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <filesystem>

#include "BR_About.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "FileSizeLimit.h"
#include "PlayerFixture.h"
#include "base/IniFile.h"
#include "base/ProgramFolder.h"

namespace {

using SettingsTest = PlayerFixture;

bool showsOn(const TAdvToolButton* button) {
  return button->Glyph().toImage() == button->GlyphDown().toImage();
}

}  // namespace

// Without a settings file every setting takes its default.
TEST_F(SettingsTest, DefaultsWithoutAFile) {
  startPlayer();
  const TMediaPlayer& s = PlayerState;
  EXPECT_EQ(frmMain->FormStyle(), fsNormal);
  EXPECT_FALSE(s.Shuffle);
  EXPECT_TRUE(s.Repeat);
  EXPECT_TRUE(s.Sound);
  EXPECT_TRUE(s.UsePlaylist);
  EXPECT_FALSE(s.FastAdd);
  EXPECT_FALSE(s.SubDirs);
  EXPECT_EQ(s.LastAddDir, "");
  EXPECT_EQ(s.LastSaveDir, folder.path() + "//playlists");
  EXPECT_TRUE(s.ReadID3v1);
  EXPECT_TRUE(s.ReadID3v2);
  EXPECT_EQ(s.ID3Priority, 1);
  EXPECT_EQ(s.WakeTime, 0.0);
  EXPECT_EQ(s.WakeOption, 1);
  EXPECT_FALSE(s.WakeArmed);
  EXPECT_TRUE(s.Untitled);
  EXPECT_EQ(s.Current, -1);
  EXPECT_FALSE(showsOn(frmMain->btShuffle));
  EXPECT_TRUE(showsOn(frmMain->btRepeat));
  EXPECT_TRUE(showsOn(frmMain->btSound));
  EXPECT_TRUE(errors.empty());
}

// Stored values read by the profile rules: numbers as Booleans, hex, and defaults for the rest.
TEST_F(SettingsTest, StoredValueForms) {
  writeSettings(
      "[Brindle]\nSoT=2\nShuffle=yes\nRepeat=0\nSound=0x0\nFastAdd=-1\nLastAddDir=/music\n"
      "[ID3]\nPriority=$0\nID3v1=\n[Wake]\nTime=07:30:00\nOption=2\n");
  startPlayer();
  const TMediaPlayer& s = PlayerState;
  EXPECT_EQ(frmMain->FormStyle(), fsStayOnTop);
  EXPECT_FALSE(s.Shuffle);  // "yes" is not a number: the default
  EXPECT_FALSE(s.Repeat);
  EXPECT_FALSE(s.Sound);
  EXPECT_TRUE(s.FastAdd);
  EXPECT_EQ(s.LastAddDir, "/music");
  EXPECT_EQ(s.ID3Priority, 0);
  EXPECT_TRUE(s.ReadID3v1);  // empty: the default
  EXPECT_NEAR(s.WakeTime, 7.5 / 24, 1e-9);
  EXPECT_EQ(s.WakeOption, 2);
  EXPECT_FALSE(showsOn(frmMain->btRepeat));
  EXPECT_FALSE(showsOn(frmMain->btSound));
}

// A time that does not parse stops reading and the start-up with its message; the start-up runs
// while the main window is being created, before any other window exists.
TEST_F(SettingsTest, BadTimeStopsTheStartUp) {
  writeSettings("[Brindle]\nShuffle=1\n[Wake]\nTime=25:99\nOption=2\n");
  bool otherWindowsExisted = true;
  SetMessageBoxHook([&](TMessageBoxKind, const std::string& text) {
    errors.push_back(text);
    otherWindowsExisted = frmMain || frmOptGen || frmAbout || frmWake || frmSearch || frmShortcuts;
    return int(mrOk);
  });
  startPlayer();
  EXPECT_FALSE(otherWindowsExisted);
  EXPECT_NE(frmShortcuts, nullptr);
  EXPECT_EQ(errors, std::vector<std::string>({"'25:99' is not a valid time"}));
  EXPECT_TRUE(PlayerState.Shuffle);
  EXPECT_EQ(PlayerState.WakeOption, 0);
  EXPECT_FALSE(showsOn(frmMain->btShuffle));
  EXPECT_EQ(frmMain->windowTitle(), "QM-Brindle v. 0.8");
}

// File > Exit closes the window and writes every key of the three sections, Booleans as 1 or 0;
// the alarm is not stored.
TEST_F(SettingsTest, ExitWritesEveryKey) {
  startPlayer();
  PlayerState.Shuffle = true;
  PlayerState.WakeArmed = true;
  PlayerState.WakeTime = 7.5 / 24;
  frmMain->Exit1->trigger();
  ASSERT_FALSE(frmMain->isVisible());

  const TIniFile ini(settingsPath());
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {
      {"Brindle", "SoT", "0"},      {"Brindle", "MtT", "1"},     {"Brindle", "Shuffle", "1"},
      {"Brindle", "Repeat", "1"},   {"Brindle", "Sound", "1"},   {"Brindle", "Playlist", "1"},
      {"Brindle", "FastAdd", "0"},  {"Brindle", "SubDirs", "0"}, {"Brindle", "LastAddDir", ""},
      {"ID3", "ID3v1", "1"},        {"ID3", "ID3v2", "1"},       {"ID3", "Priority", "1"},
      {"Wake", "Time", "07:30:00"}, {"Wake", "Option", "1"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(ini.ReadString(e.section, e.key, "<missing>"), e.value) << e.section << "/" << e.key;
  }
  EXPECT_EQ(ini.ReadString("Brindle", "LastSaveDir", ""), folder.path() + "//playlists");
  EXPECT_EQ(ini.ReadString("Wake", "Armed", "<missing>"), "<missing>");
}

// A settings file that cannot be written abandons the first close with its message; a second
// close in a row shows it again and ends all the same.
TEST_F(SettingsTest, UnwritableSettingsAbandonOnlyTheFirstClose) {
  startPlayer();
  std::filesystem::remove_all(folder.file("data"));
  const std::string message = "Unable to write to " + folder.path() + "//data/qmbr.ini";

  EXPECT_FALSE(frmMain->close());
  EXPECT_TRUE(frmMain->isVisible());
  EXPECT_EQ(errors, std::vector<std::string>({message}));

  EXPECT_TRUE(frmMain->close());
  EXPECT_EQ(errors, std::vector<std::string>({message, message}));
}

// A close whose write fails part-way (here at a file size limit, as on a full disk) leaves the old
// settings file as it was, not some keys new and some old, and is abandoned with its message.
TEST_F(SettingsTest, FailedCloseKeepsTheOldSettingsWhole) {
  const std::string old = "[Brindle]\nShuffle=0\nLastAddDir=/music\n";
  writeSettings(old);
  startPlayer();
  PlayerState.Shuffle = true;
  PlayerState.LastAddDir = std::string(200, 'x');
  FileSizeLimit limit(160);  // room for the first keys of the close, not for all of them
  ASSERT_TRUE(limit.set());
  const bool closed = frmMain->close();
  limit.lift();

  EXPECT_FALSE(closed);
  EXPECT_EQ(errors, std::vector<std::string>({"Unable to write to " + settingsPath()}));
  EXPECT_EQ(readFileBytes(settingsPath()), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("data")), {}), 1);
}

// A close on a settings file of 10 MB, of blank lines or of short keys in a section the close
// writes, takes well under a second, keeps every line and writes every key.
TEST_F(SettingsTest, CloseOfAHugeSettingsFileIsQuick) {
  std::string keys = "[Brindle]\n";
  for (int i = 0; keys.size() < (10u << 20); ++i) keys += "k" + std::to_string(i) + "=1\n";
  const std::string huge[] = {std::string(10u << 20, '\n'), keys};
  for (const std::string& content : huge) {
    writeSettings(content);
    startPlayer();
    PlayerState.Shuffle = true;
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(frmMain->close());
    EXPECT_LT(timer.elapsed(), 1000);
    const std::string written = readFileBytes(settingsPath());
    EXPECT_EQ(written.compare(0, content.size(), content), 0);
    EXPECT_EQ(TIniFile(settingsPath()).ReadString("Brindle", "Shuffle", ""), "1");
    EXPECT_EQ(TIniFile(settingsPath()).ReadString("Wake", "Option", ""), "1");
    stopPlayer();
  }
}
