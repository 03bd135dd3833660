#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "PlayerFixture.h"
#include "PlaylistGrid.h"
#include "PrivateDisplay.h"
#include "SoundServer.h"
#include "TempDir.h"
#include "base/IniFile.h"
#include "ui/FileDialogs.h"

namespace {

using Texts = std::vector<std::string>;

const QColor kCurrentRowColor(192, 220, 192);
constexpr char kSaveQuestion[] = "Playlist has been changed. Save?";

// The working folder is the test's own while it lives, as when the program is started from a
// terminal in another folder.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

class LastPlaylistTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    std::filesystem::create_directories(folder.file("music"));
    for (int i = 0; i < 4; ++i)
      tracks.push_back(
          WriteWavFile(folder.file("music/" + names[i] + ".wav"), 1000 * (i + 1), 8000));
    party = folder.file("playlists/party.brl");
    other = folder.file("playlists/other.brl");
    writePlaylist(party, {0, 1, 2, 3});
    writePlaylist(other, {3, 0});
    SetFileDialogHook([this](const TFileDialogSettings&) { return dialogAnswer; });
  }

  void TearDown() override {
    SetFileDialogHook(nullptr);
    PlayerFixture::TearDown();
  }

  // A playlist file of the given tracks, titled "Band - <name>".
  void writePlaylist(const std::string& file, const std::vector<int>& rows) const {
    std::vector<std::pair<std::string, std::string>> titled;
    for (int track : rows) titled.emplace_back("Band - " + names[track], tracks[track]);
    WritePlaylistFile(file, titled);
  }

  static std::string lastPlaylistSection(const std::string& file, int id) {
    return "[Playlist]\nLastPL=" + file + "\nLastID=" + std::to_string(id) + "\n";
  }

  static TGridView& grid() { return *frmMain->gvPlaylist; }
  static TMediaPlayerComponent& device() { return *frmMain->MediaPlayer; }
  static std::string caption() { return frmMain->windowTitle().toStdString(); }
  static Texts paths() {
    Texts result;
    for (int row = 0; row < grid().RowCount(); ++row)
      result.push_back(grid().GetCellAnsi(pcPath, row));
    return result;
  }
  static bool paintedCurrent(int row) {
    QColor color = Qt::white;
    frmMain->gvPlaylistCellColoring(pcTitle, row, color);
    return color == kCurrentRowColor;
  }
  std::string playlistKey(const char* key) const {
    return TIniFile(settingsPath()).ReadString("Playlist", key, "<missing>");
  }

  const Texts names{"One", "Two", "Three", "Four"};
  Texts tracks;
  std::string party, other;
  std::vector<std::string> dialogAnswer;  // the save dialog's answer; empty = cancelled
};

struct StartCase {
  const char* what;
  std::string settings;
  Texts parameters;
  std::string caption;
  Texts paths;
  int current;
  bool playing;
  bool modified;
  std::string label;
  std::string time;
  Texts errors;
};

}  // namespace

// Start-up step 5 chooses the playlist: a ".brl" parameter, an audio parameter appended to the last
// playlist (or a new one) and played, the last playlist with its track opened but not played, or
// the untitled playlist; an error stops the start-up there.
TEST_F(LastPlaylistTest, StartTable) {
  const std::string plain = "QM-Brindle v. 0.8";
  const std::string named = plain + " - party";
  const Texts partyPaths = {tracks[0], tracks[1], tracks[2], tracks[3]};
  const std::string idle = "Interpret - Title";
  const std::string noTime = "00:00/00:00";
  // clang-format off
  const StartCase cases[] = {
      {"first start without settings", "", {}, plain, {}, -1, false, false, idle, noTime, {}},
      {"last playlist and track", lastPlaylistSection(party, 2), {}, named, partyPaths, 2, false,
       false, "Band - Three", "00:00/00:03", {}},
      {"LastPL without LastID opens row 0", "[Playlist]\nLastPL=" + party + "\n", {}, named,
       partyPaths, 0, false, false, "Band - One", "00:00/00:01", {}},
      {"LastID -1", lastPlaylistSection(party, -1), {}, named, partyPaths, -1, false, false, idle,
       noTime, {}},
      {"LastID beyond the last row", lastPlaylistSection(party, 4), {}, named, partyPaths, -1,
       false, false, idle, noTime, {}},
      {"playlist parameter", lastPlaylistSection(party, 2), {other}, plain + " - other",
       {tracks[3], tracks[0]}, -1, false, false, idle, noTime, {}},
      {"audio parameter with a last playlist", lastPlaylistSection(party, 2), {tracks[1]}, named,
       {tracks[0], tracks[1], tracks[2], tracks[3], tracks[1]}, 4, true, true, "Two", "", {}},
      {"audio parameter without a last playlist", "", {tracks[2]}, plain, {tracks[2]}, 0, true,
       true, "Three", "", {}},
      {"two parameters: only the first counts", "", {tracks[0], tracks[1]}, plain, {tracks[0]}, 0,
       true, true, "One", "", {}},
      // A file that is no audio opens on no device: the row stays current, nothing plays.
      {"upper-case extension is an audio file", "", {folder.file("playlists/party.BRL")}, plain,
       {folder.file("playlists/party.BRL")}, 0, false, true, idle, noTime, {}},
      {"LastPL naming no file", lastPlaylistSection(folder.file("playlists/gone.brl"), 0),
       {tracks[0]}, plain, {}, -1, false, true, idle, noTime, {"File not found"}},
      {"LastPL None", "[Playlist]\nLastPL=None\n", {}, plain, {}, -1, false, true, idle, noTime,
       {"File not found"}},
  };
  // clang-format on
  std::filesystem::copy_file(party, folder.file("playlists/party.BRL"));
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeSettings(c.settings);
    errors.clear();
    startPlayer(c.parameters);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(caption(), c.caption);
    EXPECT_EQ(paths(), c.paths);
    EXPECT_EQ(PlayerState.Count, static_cast<int>(c.paths.size()));
    EXPECT_EQ(PlayerState.Current, c.current);
    EXPECT_EQ(PlayerState.Modified, c.modified);
    EXPECT_EQ(PlayerState.Untitled, c.caption == plain);
    EXPECT_EQ(PlayerState.Started, c.playing);
    EXPECT_EQ(device().Mode() == TMPModes::mpPlaying, c.playing);
    EXPECT_EQ(frmMain->lbFile->text().toStdString(), c.label);
    if (!c.time.empty()) {
      EXPECT_EQ(frmMain->lbTime->text().toStdString(), c.time);
    }
    for (int row = 0; row < grid().RowCount(); ++row)
      EXPECT_EQ(paintedCurrent(row), row == c.current) << "row " << row;
    // Step 6 runs after a step 5 without error.
    EXPECT_EQ(device().Notify(), c.errors.empty());
    stopPlayer();
  }
}

// The track opened at start is not playing: the time stands still and Play starts it from its
// beginning.
TEST_F(LastPlaylistTest, PlayStartsTheOpenedTrack) {
  writeSettings(lastPlaylistSection(party, 2));
  startPlayer();
  EXPECT_EQ(device().FileName(), tracks[2]);
  EXPECT_EQ(device().Mode(), TMPModes::mpStopped);
  EXPECT_FALSE(frmMain->timerTTime->Enabled());
  EXPECT_EQ(frmMain->tbFile->maximum(), 3000);

  frmMain->btPlay->click();
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_EQ(device().FileName(), tracks[2]);
  EXPECT_LT(device().Position(), 1000);
  EXPECT_TRUE(PlayerState.Started);
  EXPECT_EQ(PlayerState.Current, 2);
  EXPECT_TRUE(frmMain->timerTTime->Enabled());
}

// A last track whose file was deleted, or whose place a named pipe took, is not opened, and
// nothing says so (opening the pipe would block).
TEST_F(LastPlaylistTest, LastTrackThatIsNoFileOpensNothing) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "deleted");
    std::filesystem::remove(tracks[1]);
    if (pipe) {
      ASSERT_EQ(mkfifo(tracks[1].c_str(), 0600), 0);
    }
    writeSettings(lastPlaylistSection(party, 1));
    errors.clear();
    startPlayer();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(PlayerState.Count, 4);
    EXPECT_EQ(PlayerState.Current, -1);
    EXPECT_EQ(device().Mode(), TMPModes::mpNotReady);
    stopPlayer();
  }
}

// A relative parameter that names an existing file is used as its absolute path; one that names
// no file stays as typed.
TEST_F(LastPlaylistTest, RelativeParametersBecomeAbsolute) {
  const WorkingFolder working(folder.path());
  const std::string here = std::filesystem::current_path().string();
  const struct {
    const char* parameter;
    std::string path;
  } cases[] = {
      {"music/One.wav", here + "/music/One.wav"},
      {"./music/../music/Two.wav", here + "/music/../music/Two.wav"},
      {"music/missing.wav", "music/missing.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    startPlayer({c.parameter});
    EXPECT_EQ(paths(), Texts{c.path});
    stopPlayer();
  }

  startPlayer({"playlists/party.brl"});
  EXPECT_EQ(PlayerState.PlaylistFile, here + "/playlists/party.brl");
  ASSERT_TRUE(frmMain->close());
  EXPECT_EQ(playlistKey("LastPL"), here + "/playlists/party.brl");
}

struct CloseCase {
  const char* what;
  std::string settings;
  Texts parameters;
  int answer;
  std::vector<std::string> dialogAnswer;
  Texts questions;
  std::string lastPlaylist;
  std::string lastId;
};

// The close asks to save a changed playlist and then remembers the playlist file and its track
// when it is titled and unchanged, "none" when it is untitled, and nothing when the user declined
// to save a titled one.
TEST_F(LastPlaylistTest, CloseTable) {
  const Texts asked = {kSaveQuestion};
  const std::string saved = folder.file("playlists/saved.brl");
  // clang-format off
  const CloseCase cases[] = {
      {"changed untitled, Yes, dialog cancelled", "[Playlist]\nLastID=7\n", {tracks[0]}, mrYes,
       {}, asked, "none", "7"},
      {"changed untitled, Yes, saved under a name", "", {tracks[0]}, mrYes, {saved}, asked, saved,
       "0"},
      {"changed named, No", lastPlaylistSection(party, 2), {tracks[0]}, mrNo, {}, asked, party,
       "2"},
      {"changed named, Yes", lastPlaylistSection(party, 2), {tracks[0]}, mrYes, {}, asked, party,
       "4"},
      {"unchanged named without track", lastPlaylistSection(party, 9), {}, mrNo, {}, {}, party,
       "-1"},
      {"unchanged named with track", lastPlaylistSection(party, 3), {}, mrNo, {}, {}, party, "3"},
      {"unchanged untitled", "", {}, mrNo, {}, {}, "none", "<missing>"},
  };
  // clang-format on
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.what);
    writePlaylist(party, {0, 1, 2, 3});
    writeSettings(c.settings);
    std::filesystem::remove(saved);
    startPlayer(c.parameters);
    ASSERT_TRUE(errors.empty()) << errors.front();
    confirmations.clear();
    answer = c.answer;
    dialogAnswer = c.dialogAnswer;
    EXPECT_TRUE(frmMain->close());
    EXPECT_EQ(confirmations, c.questions);
    EXPECT_EQ(playlistKey("LastPL"), c.lastPlaylist);
    EXPECT_EQ(playlistKey("LastID"), c.lastId);
    stopPlayer();
  }
}

// A playlist that cannot be saved at close abandons the close: the window stays, nothing is
// written, and the next close asks again.
TEST_F(LastPlaylistTest, FailedSaveAbandonsTheClose) {
  writeSettings(lastPlaylistSection(party, 2));
  startPlayer({tracks[0]});
  std::filesystem::remove(party);
  std::filesystem::create_directory(party);  // a folder where the file was: it cannot be written
  answer = mrYes;
  EXPECT_FALSE(frmMain->close());
  EXPECT_TRUE(frmMain->isVisible());
  EXPECT_EQ(confirmations, Texts{kSaveQuestion});
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(playlistKey("LastID"), "2");
  EXPECT_EQ(TIniFile(settingsPath()).ReadString("Brindle", "Repeat", "<missing>"), "<missing>");

  answer = mrNo;
  EXPECT_TRUE(frmMain->close());
  EXPECT_EQ(confirmations, (Texts{kSaveQuestion, kSaveQuestion}));
  EXPECT_EQ(playlistKey("LastPL"), party);
  EXPECT_EQ(playlistKey("LastID"), "2");
}

// A start-up that stopped before it chose its playlist keeps the stored last playlist at close.
TEST_F(LastPlaylistTest, StartUpStoppedEarlyKeepsTheLastPlaylist) {
  writeSettings("[Wake]\nTime=25:99\n" + lastPlaylistSection(party, 2));
  startPlayer();
  EXPECT_EQ(errors, Texts{"'25:99' is not a valid time"});
  EXPECT_TRUE(PlayerState.Untitled);
  EXPECT_TRUE(frmMain->close());
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(playlistKey("LastPL"), party);
  EXPECT_EQ(playlistKey("LastID"), "2");
}

namespace {

// A last playlist of 60 rows, more than the grid shows at once.
class ReopenedRowTest : public LastPlaylistTest {
 protected:
  void SetUp() override {
    LastPlaylistTest::SetUp();
    std::vector<int> rows;
    for (int row = 0; row < 60; ++row) rows.push_back(row % 4);
    writePlaylist(party, rows);
  }

  static bool rowInView(int row) {
    const int top = grid().rowViewportPosition(row);
    return top >= 0 && top + grid().rowHeight(row) <= grid().viewport()->height();
  }
  static QScrollBar& scrollBar() { return *grid().verticalScrollBar(); }
  static void showFromTheTray() {
    frmMain->Open2Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
  }
};

}  // namespace

// The row the start opens, the reopened last track or an audio file named on the command line, is
// in view as the window first appears and stays so once it is on screen; a row in the first rows
// leaves the grid at its top.
TEST_F(ReopenedRowTest, InViewWhenTheWindowFirstAppears) {
  const struct {
    const char* what;
    int lastId;
    Texts parameters;
    int current;
  } cases[] = {
      {"last track", 50, {}, 50},
      {"audio parameter appended and played", 50, {tracks[1]}, 60},
      {"last track among the first rows", 3, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSettings(lastPlaylistSection(party, c.lastId));
    startPlayer(c.parameters);
    ASSERT_EQ(PlayerState.Current, c.current);
    EXPECT_TRUE(rowInView(c.current));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowInView(c.current));
    EXPECT_EQ(scrollBar().value() == 0, c.current < 10);
    stopPlayer();
  }
}

// Shown from the tray, the window shows the row of a track started while it was hidden; without
// one it keeps the place the user scrolled to.
TEST_F(ReopenedRowTest, InViewWhenShownFromTheTray) {
  writeSettings(lastPlaylistSection(party, 50));
  startPlayer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
  scrollBar().setValue(0);  // as the user scrolls
  frmMain->hide();          // as minimising to the tray does
  showFromTheTray();
  EXPECT_EQ(scrollBar().value(), 0);
  EXPECT_FALSE(rowInView(50));

  frmMain->hide();
  frmMain->PlayIndex(55);
  ASSERT_EQ(PlayerState.Current, 55);
  showFromTheTray();
  QCoreApplication::processEvents();
  EXPECT_TRUE(rowInView(55));
}

// The same on the real display: the cases above run again, in a run of this program of their own,
// on an X server of the test's own under a window manager where one is installed.
TEST(ReopenedRowOnTheRealDisplay, CasesHold) {
  if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "on the real display already";
  PrivateDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  if (!SoundServerAddress().empty())
    environment.insert("PULSE_SERVER", QString::fromStdString(SoundServerAddress()));

  // The window manager has taken the screen once it runs its start-up command.
  const TempDir folder;
  QProcess windowManager;
  const QString ready = QString::fromStdString(folder.file("ready"));
  windowManager.setStandardOutputFile(QProcess::nullDevice());
  windowManager.setStandardErrorFile(QProcess::nullDevice());
  windowManager.start("openbox", {"--sm-disable", "--startup", "touch " + ready});
  if (windowManager.waitForStarted(5000)) {
    QDeadlineTimer deadline(20000);
    while (!std::filesystem::exists(ready.toStdString()) && !deadline.hasExpired())
      QTest::qWait(50);
  }

  QProcess run;
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ReopenedRowTest.*"});
  ASSERT_TRUE(run.waitForFinished(240000));
  const QString output = QString::fromLocal8Bit(run.readAll());
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[       OK ] ReopenedRowTest.")) << output.toStdString();

  windowManager.terminate();
  windowManager.waitForFinished(5000);
}
