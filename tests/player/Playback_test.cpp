#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Progress.h"
#include "PlayerFixture.h"
#include "base/Exceptions.h"
#include "base/TextCodec.h"

namespace {

class PlaybackTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
    PlayerState.Repeat = false;
    PlayerState.Shuffle = false;
    PlayerState.UsePlaylist = false;
  }

  static TGridView& grid() { return *frmMain->gvPlaylist; }
  static TMediaPlayerComponent& device() { return *frmMain->MediaPlayer; }

  // A playlist row as the playlist holds it, set up cell by cell.
  static void addRow(const std::string& path, const std::string& title = "") {
    grid().AddRows(1);
    const int row = grid().RowCount() - 1;
    grid().SetCellInteger(pcNumber, row, row + 1);
    grid().SetCellAnsi(pcTitle, row, title.empty() ? "Title " + std::to_string(row) : title);
    grid().SetCellAnsi(pcLength, row, "00:00");
    grid().SetCellAnsi(pcPath, row, path);
    PlayerState.Count = grid().RowCount();
  }

  static void clearRows() {
    grid().ClearRows();
    PlayerState.Count = 0;
    PlayerState.Current = -1;
  }

  std::string wav(const std::string& name, int milliseconds) {
    return WriteWavFile(folder.file(name), milliseconds, 8000);
  }
  // A file that no media device opens.
  std::string broken(const std::string& name) {
    return folder.write(name, std::string(40, 'x') + "\nThis is only text, not audio.\n");
  }

  static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    return QTest::qWaitFor(condition, timeoutMs);
  }

  static bool shows(const TAdvToolButton* button, const QPixmap& glyph) {
    return button->Glyph().toImage() == glyph.toImage();
  }
  static bool playGlyphOn() { return shows(frmMain->btPlay, frmMain->btPlay->GlyphDown()); }
  static bool playGlyphOff() { return shows(frmMain->btPlay, frmMain->btPlay->GlyphDisabled()); }
};

}  // namespace

// Starting a row opens and plays its file, marks it current, shows its title and time, sets the
// Play glyph, the tray text, the seek bar's range, both timers, and arms the end notice.
TEST_F(PlaybackTest, PlayIndexStartsTheRow) {
  addRow(wav("one.wav", 1000), "Band - One");
  const std::string two = wav("two.wav", 2000);
  addRow(two, "Band - Two");

  frmMain->PlayIndex(1);
  EXPECT_EQ(PlayerState.Current, 1);
  EXPECT_EQ(device().FileName(), two);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(PlayerState.Started);
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_FALSE(PlayerState.Stopped);
  EXPECT_EQ(frmMain->lbFile->text(), "Band - Two");
  EXPECT_EQ(frmMain->lbTime->text(), "00:00/00:02");
  EXPECT_TRUE(playGlyphOn());
  EXPECT_EQ(frmMain->TrayIcon->Text(), "Band - Two");
  EXPECT_EQ(frmMain->TrayIcon->Hint(), "Band - Two");
  EXPECT_TRUE(frmMain->timerTrayText->Enabled());
  EXPECT_TRUE(frmMain->timerTTime->Enabled());
  EXPECT_EQ(frmMain->tbFile->Maximum(), 2000);
  EXPECT_TRUE(device().Notify());
  // The display timer moves the seek bar while the track plays.
  EXPECT_TRUE(waitFor([] { return frmMain->tbFile->Position() > 0; }, 3000));
  EXPECT_TRUE(errors.empty());
}

// The grid's double click and its "Play" icon start the focused row, its "Del" icon removes it,
// other cells do nothing; the buttons and the tray menu drive playback.
TEST_F(PlaybackTest, GridClicksButtonsAndTrayMenu) {
  EXPECT_FALSE(PlayerState.Started);
  EXPECT_TRUE(device().Notify());  // armed at start-up
  const std::vector<std::string> files = {wav("a.wav", 2000), wav("b.wav", 2000),
                                          wav("c.wav", 2000)};
  for (const std::string& file : files) addRow(file);
  grid().FocusCell(pcNumber, 1);
  frmMain->btPlay->click();  // nothing loaded yet: the focused row
  EXPECT_EQ(PlayerState.Current, 1);
  frmMain->Next1->trigger();
  EXPECT_EQ(device().FileName(), files[2]);
  frmMain->Prior1->trigger();
  EXPECT_EQ(device().FileName(), files[1]);
  frmMain->PlayPause1->trigger();
  EXPECT_EQ(device().Mode(), TMPModes::mpPaused);
  frmMain->Stop1->trigger();
  EXPECT_TRUE(PlayerState.Stopped);
  frmMain->btPrior->click();
  EXPECT_EQ(device().FileName(), files[0]);
  frmMain->btNext->click();
  EXPECT_EQ(device().FileName(), files[1]);
  frmMain->btStop->click();
  EXPECT_EQ(device().Mode(), TMPModes::mpStopped);

  grid().FocusCell(pcNumber, 2);
  for (int column : {0, 1, 2, 5}) frmMain->gvPlaylistCellClick(column, 2);
  EXPECT_EQ(device().FileName(), files[1]);
  EXPECT_EQ(grid().RowCount(), 3);
  frmMain->gvPlaylistCellClick(pcPlay, 2);
  EXPECT_EQ(device().FileName(), files[2]);
  grid().FocusCell(pcNumber, 0);
  frmMain->gvPlaylistDblClick();
  EXPECT_EQ(device().FileName(), files[0]);
  frmMain->gvPlaylistCellClick(pcDelete, 0);
  EXPECT_EQ(grid().RowCount(), 2);
  EXPECT_EQ(grid().GetCellAnsi(pcPath, 0), files[1]);
  EXPECT_TRUE(errors.empty());
}

// A row that is not a row, or whose file is missing or not a regular file, starts nothing and
// shows nothing; after a step onto a missing file that row is current while the previous track
// plays on.
TEST_F(PlaybackTest, MissingFileOrNoRowDoesNothing) {
  const std::string one = wav("one.wav", 2000);
  addRow(one, "One");
  addRow(folder.file("gone.wav"), "Gone");
  // A named pipe is no file to play: GStreamer would wait in its open for a writer.
  ASSERT_EQ(::mkfifo(folder.file("pipe.wav").c_str(), 0600), 0);
  addRow(folder.file("pipe.wav"), "Pipe");
  frmMain->PlayIndex(0);
  const unsigned playing = device().DeviceID();

  for (int row : {1, 2, 3, -1}) {
    frmMain->PlayIndex(row);
    EXPECT_EQ(PlayerState.Current, 0) << row;
    EXPECT_EQ(device().DeviceID(), playing) << row;
    EXPECT_EQ(frmMain->lbFile->text(), "One") << row;
  }
  frmMain->NextTrack();
  EXPECT_EQ(PlayerState.Current, 1);
  EXPECT_EQ(device().FileName(), one);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(errors.empty());
}

// A variable-bit-rate MP3 without a length header plays with the length of all its frames: the
// time display and the seek bar reach to its end (6 s), not to the 1 s of its first frame's rate.
TEST_F(PlaybackTest, HeaderlessVariableBitRateMp3PlaysWithItsWholeLength) {
  const std::string capture = EncodeHeaderlessVbrMp3File(folder.file("capture.mp3"), 1, 5);
  if (capture.empty()) GTEST_SKIP() << "no MP3 encoder";
  addRow(capture);
  frmMain->PlayIndex(0);
  EXPECT_EQ(frmMain->lbTime->text(), "00:00/00:06");
  EXPECT_NEAR(frmMain->tbFile->Maximum(), 6000, 150);
}

// A track whose length turns out too short while it plays (its header counts a fifth of its
// frames) takes the seek bar's end along, so that the thumb does not stop at the end while the
// track plays on.
TEST_F(PlaybackTest, SeekBarFollowsALengthThatGrows) {
  const std::string tone = EncodeMp3File(folder.file("tone.mp3"));
  if (tone.empty()) GTEST_SKIP() << "no MP3 encoder";
  addRow(WriteMp3WithXingFrames(tone, folder.file("short.mp3"), 8));
  frmMain->PlayIndex(0);
  const int opened = frmMain->tbFile->Maximum();
  ASSERT_TRUE(waitFor([&] { return device().Position() > opened + 300; }));
  frmMain->UpdateTimeDisplay();
  EXPECT_GT(frmMain->tbFile->Position(), opened + 300);
  EXPECT_GE(frmMain->tbFile->Maximum(), frmMain->tbFile->Position());
}

// At the end of a track the next row plays when UsePlaylist is on; when it is off playback stays
// at the end.
TEST_F(PlaybackTest, EndOfTrackAdvancesOnlyWithUsePlaylist) {
  const std::string first = wav("first.wav", 500);
  const std::string second = wav("second.wav", 1000);
  for (bool usePlaylist : {true, false}) {
    clearRows();
    addRow(first);
    addRow(second);
    PlayerState.UsePlaylist = usePlaylist;
    frmMain->PlayIndex(0);
    if (usePlaylist) {
      ASSERT_TRUE(waitFor([] { return PlayerState.Current == 1; }));
      EXPECT_EQ(device().FileName(), second);
      EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
    } else {
      ASSERT_TRUE(waitFor([] { return device().Position() == device().Length(); }));
      QTest::qWait(300);
      EXPECT_EQ(PlayerState.Current, 0);
      EXPECT_EQ(device().FileName(), first);
      EXPECT_EQ(device().Position(), 500);
    }
  }
}

// A row whose file does not open is skipped: after row 0 ends, broken row 1 is passed over and
// row 2 plays.
TEST_F(PlaybackTest, UnplayableRowIsSkipped) {
  PlayerState.UsePlaylist = true;
  addRow(wav("first.wav", 500));
  addRow(broken("one.mp3"));
  const std::string two = wav("two.wav", 1000);
  addRow(two);
  frmMain->PlayIndex(0);
  ASSERT_TRUE(waitFor([] { return PlayerState.Current == 2; }));
  EXPECT_EQ(device().FileName(), two);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(errors.empty());
}

// Previous and next under repeat and shuffle, for one, two and three rows, from nothing loaded
// (-1) and from the ends.
TEST_F(PlaybackTest, PriorAndNextFollowRepeatAndShuffle) {
  const std::vector<std::string> files = {wav("a.wav", 500), wav("b.wav", 500), wav("c.wav", 500)};
  constexpr int kNothing = -2;  // nothing happens
  constexpr int kAnyRow = -3;   // some row plays
  struct Case {
    int rows;
    int from;
    bool repeat;
    bool shuffle;
    bool next;
    int expected;
  };
  const Case cases[] = {
      {0, -1, true, false, true, kNothing},  {0, -1, true, true, false, kNothing},
      {1, -1, false, false, true, 0},        {1, -1, false, false, false, kNothing},
      {1, -1, true, false, false, 0},        {1, 0, false, false, true, kNothing},
      {1, 0, true, false, true, 0},          {1, 0, true, true, true, kNothing},
      {1, -1, true, true, false, kNothing},  {2, 0, false, false, true, 1},
      {2, 1, false, false, true, kNothing},  {2, 1, true, false, true, 0},
      {2, 0, false, false, false, kNothing}, {2, 0, true, false, false, 1},
      {2, 1, false, true, true, kAnyRow},    {2, -1, false, true, false, kAnyRow},
      {3, -1, true, false, false, 2},        {3, -1, false, false, false, kNothing},
      {3, 1, false, false, false, 0},        {3, 1, false, false, true, 2},
      {3, 2, true, false, true, 0},          {3, -1, false, true, true, kAnyRow},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.rows) + " rows from " + std::to_string(c.from) +
                              (c.repeat ? " repeat" : "") + (c.shuffle ? " shuffle" : "") +
                              (c.next ? " next" : " prior");
    device().Close();
    clearRows();
    for (int row = 0; row < c.rows; ++row) addRow(files[row]);
    PlayerState.Current = c.from;
    PlayerState.Repeat = c.repeat;
    PlayerState.Shuffle = c.shuffle;
    c.next ? frmMain->NextTrack() : frmMain->PriorTrack();
    if (c.expected == kNothing) {
      EXPECT_EQ(PlayerState.Current, c.from) << label;
      EXPECT_EQ(device().DeviceID(), 0u) << label;
      continue;
    }
    const int current = PlayerState.Current;
    if (c.expected == kAnyRow) {
      ASSERT_TRUE(current >= 0 && current < c.rows) << label;
    } else {
      EXPECT_EQ(current, c.expected) << label;
    }
    EXPECT_EQ(device().FileName(), files[current]) << label;
    EXPECT_EQ(device().Mode(), TMPModes::mpPlaying) << label;
  }
}

// Shuffle picks every row equally often, the last one included; with two rows both come.
TEST_F(PlaybackTest, ShufflePicksUniformlyFromAllRows) {
  PlayerState.Shuffle = true;
  for (int rows : {2, 3}) {
    clearRows();
    // Missing files: each step only moves Current, which is the pick.
    for (int row = 0; row < rows; ++row) addRow(folder.file("missing" + std::to_string(row)));
    std::map<int, int> picks;
    const int steps = 3000;
    for (int step = 0; step < steps; ++step) {
      step % 2 ? frmMain->NextTrack() : frmMain->PriorTrack();
      ++picks[PlayerState.Current];
    }
    ASSERT_EQ(int(picks.size()), rows);
    for (const auto& [row, count] : picks) {
      EXPECT_GE(row, 0);
      EXPECT_NEAR(count, steps / rows, steps / rows / 5) << rows << " rows, row " << row;
    }
  }
}

// Pausing, then starting another row, plays the new row, and the next press pauses it; a further
// press resumes where it paused.
TEST_F(PlaybackTest, PauseThenAnotherRow) {
  addRow(wav("one.wav", 2000));
  const std::string two = wav("two.wav", 2000);
  addRow(two);
  frmMain->PlayIndex(0);
  frmMain->PlayPause();
  EXPECT_TRUE(PlayerState.Paused);
  EXPECT_EQ(device().Mode(), TMPModes::mpPaused);
  EXPECT_FALSE(frmMain->timerTTime->Enabled());
  EXPECT_TRUE(playGlyphOff());

  frmMain->PlayIndex(1);
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_EQ(device().FileName(), two);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(playGlyphOn());
  QTest::qWait(300);

  frmMain->PlayPause();
  EXPECT_TRUE(PlayerState.Paused);
  EXPECT_EQ(device().Mode(), TMPModes::mpPaused);
  const int pausedAt = device().Position();
  EXPECT_GT(pausedAt, 0);

  frmMain->PlayPause();
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(frmMain->timerTTime->Enabled());
  EXPECT_TRUE(playGlyphOn());
  EXPECT_GE(device().Position(), pausedAt);
}

// Play/Pause plays a track that was opened without being played, but only while its row exists.
TEST_F(PlaybackTest, PlayPausePlaysATrackOpenedButNotPlayed) {
  const std::string one = wav("one.wav", 2000);
  addRow(one);
  device().SetFileName(one);
  device().Open();
  PlayerState.Current = 1;  // no such row
  frmMain->PlayPause();
  EXPECT_FALSE(PlayerState.Started);
  EXPECT_EQ(device().Mode(), TMPModes::mpStopped);

  PlayerState.Current = 0;
  frmMain->PlayPause();
  EXPECT_TRUE(PlayerState.Started);
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_FALSE(PlayerState.Stopped);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(frmMain->timerTTime->Enabled());
  EXPECT_TRUE(playGlyphOn());
}

// Stop rewinds and shows position 0; Play/Pause then plays from the start.
TEST_F(PlaybackTest, StopThenPlayFromTheStart) {
  addRow(wav("one.wav", 2000));
  frmMain->PlayIndex(0);
  QTest::qWait(400);
  frmMain->StopPlayback();
  EXPECT_TRUE(PlayerState.Stopped);
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_EQ(device().Position(), 0);
  EXPECT_EQ(device().Mode(), TMPModes::mpStopped);
  EXPECT_EQ(frmMain->lbTime->text(), "00:00/00:02");
  EXPECT_EQ(frmMain->tbFile->Position(), 0);
  EXPECT_FALSE(frmMain->timerTTime->Enabled());
  EXPECT_TRUE(playGlyphOff());

  frmMain->PlayPause();
  EXPECT_FALSE(PlayerState.Stopped);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(frmMain->timerTTime->Enabled());
  EXPECT_TRUE(playGlyphOn());
  EXPECT_LT(device().Position(), 300);
}

// After a track ended without an advance, Play/Pause shows paused over the silent end, the next
// press ends at once again, and Stop then Play/Pause plays from the start.
TEST_F(PlaybackTest, PlayPauseAfterTheEnd) {
  addRow(wav("one.wav", 500));
  frmMain->PlayIndex(0);
  ASSERT_TRUE(waitFor([] { return device().Position() == device().Length(); }));
  frmMain->PlayPause();
  EXPECT_TRUE(PlayerState.Paused);
  EXPECT_TRUE(playGlyphOff());
  frmMain->PlayPause();
  EXPECT_FALSE(PlayerState.Paused);
  QTest::qWait(200);
  EXPECT_EQ(device().Position(), 500);

  frmMain->StopPlayback();
  frmMain->PlayPause();
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);
  EXPECT_LT(device().Position(), 300);
}

// Releasing the seek bar seeks only while playing; at its right end the track ends almost at once
// and the next row plays.
TEST_F(PlaybackTest, SeekBarSeeksWhilePlaying) {
  PlayerState.UsePlaylist = true;
  addRow(wav("one.wav", 2000));
  const std::string two = wav("two.wav", 1000);
  addRow(two);
  frmMain->PlayIndex(0);

  frmMain->PlayPause();
  const int pausedAt = device().Position();
  frmMain->tbFile->SetPosition(1500);
  frmMain->tbFileStopChanged();
  EXPECT_EQ(device().Position(), pausedAt);
  EXPECT_EQ(frmMain->tbFile->Position(), 1500);
  EXPECT_EQ(device().Mode(), TMPModes::mpPaused);

  frmMain->PlayPause();
  frmMain->tbFile->SetPosition(1000);
  frmMain->tbFileStopChanged();
  EXPECT_GE(device().Position(), 1000);
  EXPECT_EQ(device().Mode(), TMPModes::mpPlaying);

  frmMain->tbFile->SetPosition(frmMain->tbFile->Maximum());
  frmMain->tbFileStopChanged();
  EXPECT_GE(device().Position(), 1999);
  EXPECT_TRUE(waitFor([] { return PlayerState.Current == 1; }));
  EXPECT_EQ(device().FileName(), two);
}

// While the user holds the seek bar's thumb, the time display leaves it where the mouse put it,
// and letting go seeks there.
TEST_F(PlaybackTest, HeldThumbIsNotMovedByTheTimeDisplay) {
  addRow(wav("one.wav", 2000));
  frmMain->PlayIndex(0);
  TExSlider& bar = *frmMain->tbFile;
  bar.setSliderDown(true);
  bar.SetPosition(1500);
  frmMain->UpdateTimeDisplay();
  EXPECT_EQ(bar.Position(), 1500);
  bar.setSliderDown(false);
  frmMain->tbFileStopChanged();
  EXPECT_GE(device().Position(), 1500);
  frmMain->UpdateTimeDisplay();
  EXPECT_GE(bar.Position(), 1500);
}

// A track of length 0 shows 00:00/00:00 and progress image 0.
TEST_F(PlaybackTest, ZeroLengthTrack) {
  addRow(wav("zero.wav", 0));
  frmMain->PlayIndex(0);
  EXPECT_EQ(PlayerState.Current, 0);
  EXPECT_EQ(frmMain->lbTime->text(), "00:00/00:00");
  EXPECT_EQ(frmMain->TrayIcon->IconIndex(), 0);
  QTest::qWait(500);
  EXPECT_EQ(frmMain->lbTime->text(), "00:00/00:00");
  EXPECT_EQ(frmMain->TrayIcon->IconIndex(), 0);
}

// Stop before any track was opened raises "No MCI device open" and leaves the flags as they were.
TEST_F(PlaybackTest, StopWithoutDevice) {
  try {
    frmMain->StopPlayback();
    ADD_FAILURE() << "no error";
  } catch (const EMCIDeviceError& error) {
    EXPECT_EQ(error.Message, "No MCI device open");
  }
  EXPECT_FALSE(PlayerState.Stopped);
  EXPECT_FALSE(PlayerState.Paused);
  EXPECT_FALSE(frmMain->timerTTime->Enabled());
}

// A chain of failed opens ends once as many opens in a row have failed as there are rows: the last
// failed row stays current and nothing plays; a good row reached on the way plays.
TEST_F(PlaybackTest, SkipChainIsBounded) {
  struct Case {
    int rows;
    bool shuffle;
    bool firstGood;  // row 0 opens and is playing when the chain starts at row 1
  };
  for (const Case& c : {Case{3, false, false}, Case{3, true, false}, Case{30, false, false},
                        Case{3, false, true}}) {
    const std::string label =
        std::to_string(c.rows) + (c.shuffle ? " shuffle" : "") + (c.firstGood ? " first good" : "");
    device().Close();
    clearRows();
    PlayerState.Repeat = true;
    PlayerState.Shuffle = false;
    const std::string good = wav("good.wav", 2000);
    for (int row = 0; row < c.rows; ++row)
      addRow(row == 0 && c.firstGood ? good : broken("broken" + std::to_string(row) + ".mp3"));
    if (c.firstGood) frmMain->PlayIndex(0);
    PlayerState.Shuffle = c.shuffle;

    frmMain->PlayIndex(c.firstGood ? 1 : 0);
    if (c.firstGood) {
      EXPECT_EQ(PlayerState.Current, 0) << label;
      EXPECT_EQ(device().FileName(), good) << label;
      EXPECT_EQ(device().Mode(), TMPModes::mpPlaying) << label;
      continue;
    }
    EXPECT_EQ(device().DeviceID(), 0u) << label;
    if (c.shuffle)
      EXPECT_TRUE(PlayerState.Current >= 0 && PlayerState.Current < c.rows) << label;
    else
      EXPECT_EQ(PlayerState.Current, c.rows - 1) << label;
  }
  EXPECT_TRUE(errors.empty());
}

// In a longer playlist the chain also ends after 32 failed opens in a row: the 32nd row tried stays
// current and nothing plays, though a track played before; a good row among the first 32 plays.
TEST_F(PlaybackTest, SkipChainEndsAfterThirtyTwoFailedOpens) {
  const std::string good = wav("good.wav", 2000);
  struct Case {
    int goodRow;
    bool reached;  // the good row is among the first 32 tried from row 0
  };
  for (const Case& c : {Case{39, false}, Case{32, false}, Case{31, true}}) {
    device().Close();
    clearRows();
    for (int row = 0; row < 40; ++row)
      addRow(row == c.goodRow ? good : broken("broken" + std::to_string(row) + ".mp3"));
    frmMain->PlayIndex(c.goodRow);
    ASSERT_EQ(device().Mode(), TMPModes::mpPlaying) << c.goodRow;

    frmMain->PlayIndex(0);
    EXPECT_EQ(PlayerState.Current, 31) << c.goodRow;
    if (c.reached) {
      EXPECT_EQ(device().FileName(), good) << c.goodRow;
      EXPECT_EQ(device().Mode(), TMPModes::mpPlaying) << c.goodRow;
    } else {
      EXPECT_EQ(device().DeviceID(), 0u) << c.goodRow;
    }
  }
  EXPECT_TRUE(errors.empty());
}

// The position as a percentage rounds halves to even, and the percentage picks the progress image.
TEST(Progress, PercentAndImage) {
  struct Case {
    int positionMs;
    int lengthMs;
    int percent;
    int image;
  };
  const Case cases[] = {
      {125, 1000, 12, 2}, {135, 1000, 14, 2}, {105, 1000, 10, 1},     {4, 1000, 0, 0},
      {5, 1000, 0, 0},    {15, 1000, 2, 1},   {1000, 1000, 100, 10},  {205, 1000, 20, 2},
      {215, 1000, 22, 3}, {0, 0, 0, 0},       {65000, 222000, 29, 3}, {1, 3, 33, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressPercent(c.positionMs, c.lengthMs), c.percent)
        << c.positionMs << "/" << c.lengthMs;
    EXPECT_EQ(ProgressImageIndex(c.percent), c.image) << c.percent;
  }
  for (int outside : {-1, 101, 1000}) EXPECT_EQ(ProgressImageIndex(outside), 0) << outside;
}

// The time display shows position/length, moves the seek bar and, when the image changes, sets
// the tray's progress image and copies it under the tray text.
TEST_F(PlaybackTest, TimeDisplayFollowsThePosition) {
  addRow(wav("one.wav", 2000));
  frmMain->PlayIndex(0);
  frmMain->PlayPause();
  struct Case {
    int positionMs;
    const char* label;
    int image;
  };
  for (const Case& c : {Case{1500, "00:01/00:02", 8}, Case{210, "00:00/00:02", 1},
                        Case{8, "00:00/00:02", 0}, Case{2000, "00:02/00:02", 10}}) {
    device().SetPosition(c.positionMs);
    frmMain->UpdateTimeDisplay();
    EXPECT_EQ(frmMain->lbTime->text(), c.label) << c.positionMs;
    EXPECT_EQ(frmMain->tbFile->Position(), c.positionMs);
    EXPECT_EQ(frmMain->TrayIcon->IconIndex(), c.image) << c.positionMs;
    EXPECT_EQ(frmMain->TrayIcon->BackgroundIcon().toImage(),
              frmMain->ImageList2.Image(c.image).toImage())
        << c.positionMs;
  }
}

// Shuffle and Repeat flip their mode and show it on their buttons.
TEST_F(PlaybackTest, ToggleButtonsShowTheirMode) {
  for (bool on : {true, false}) {
    frmMain->btShuffle->click();
    frmMain->btRepeat->click();
    EXPECT_EQ(PlayerState.Shuffle, on);
    EXPECT_EQ(PlayerState.Repeat, on);
    const TAdvToolButton* shuffle = frmMain->btShuffle;
    const TAdvToolButton* repeat = frmMain->btRepeat;
    EXPECT_TRUE(shows(shuffle, on ? shuffle->GlyphDown() : shuffle->GlyphDisabled()));
    EXPECT_TRUE(shows(repeat, on ? repeat->GlyphDown() : repeat->GlyphDisabled()));
  }
}
