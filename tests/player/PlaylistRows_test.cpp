#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "Id3TagBuilder.h"
#include "PlayerFixture.h"
#include "TempDir.h"
#include "base/Exceptions.h"
#include "base/FileDescriptor.h"

namespace {

using Texts = std::vector<std::string>;

// Pads or cuts text to width bytes with zero bytes.
std::string field(const std::string& text, size_t width) {
  std::string bytes = text.substr(0, width);
  bytes.resize(width, '\0');
  return bytes;
}

// An ID3v1 trailer with an artist and a title.
std::string trailer(const std::string& artist, const std::string& title) {
  return "TAG" + field(title, 30) + field(artist, 30) + field("Album", 30) + "2001" +
         field("", 30) + char(12);
}

class PlaylistRowsTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
    PlayerState.FastAdd = true;
    PlayerState.ReadID3v1 = true;
    PlayerState.ID3Priority = 0;
  }

  TGridView& grid() const { return *frmMain->gvPlaylist; }

  // Appends one row per name for files that do not exist, titled by their names.
  void addRows(std::initializer_list<const char*> names,
               const std::string& folderName = "/music/") {
    for (const char* name : names) frmMain->AppendTrack(folderName + name + ".mp3");
  }

  Texts column(int index) const {
    Texts texts;
    for (int row = 0; row < grid().RowCount(); ++row)
      texts.push_back(grid().GetCellAnsi(index, row));
    return texts;
  }

  Texts numbers() const { return column(0); }

  Texts oneToN(int n) const {
    Texts texts;
    for (int i = 1; i <= n; ++i) texts.push_back(std::to_string(i));
    return texts;
  }

  void clickHeader(int index) {
    QHeaderView* header = grid().horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(index) + header->sectionSize(index) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }
};

}  // namespace

// The grid has the six playlist columns with their captions, widths, defaults and sort settings.
TEST_F(PlaylistRowsTest, GridHasThePlaylistColumns) {
  ASSERT_EQ(grid().ColumnCount(), 6);
  const struct {
    const char* caption;
    int width;
    TCellKind kind;
    bool canSort;
    bool visible;
  } expected[] = {
      {"#", 30, TCellKind::Float, false, true},     {"File", 283, TCellKind::Text, true, true},
      {"Length", 40, TCellKind::Text, true, true},  {"Play", 30, TCellKind::Integer, false, true},
      {"Del", 30, TCellKind::Integer, false, true}, {"Filename", 80, TCellKind::Text, true, false},
  };
  for (int c = 0; c < 6; ++c) {
    const TGridColumn* column = grid().Column(c);
    EXPECT_EQ(column->Caption().toStdString(), expected[c].caption);
    EXPECT_EQ(column->Width(), expected[c].width) << c;
    EXPECT_EQ(column->CellKind(), expected[c].kind) << c;
    EXPECT_EQ(bool(column->Options() & coCanSort), expected[c].canSort) << c;
    EXPECT_EQ(column->Visible(), expected[c].visible) << c;
    EXPECT_EQ(column->SortKind(), skAscending) << c;
    EXPECT_EQ(column->SortType(), expected[c].canSort ? stAlphabetic : stNumeric) << c;
  }
  EXPECT_TRUE(grid().Column(pcTitle)->Sorted());
  EXPECT_TRUE(grid().Column(pcTitle)->AutoSize());
  EXPECT_EQ(grid().Options(), goGrid | goHeader | goSelectFullRow | goUseDefaultValues);
  EXPECT_EQ(grid().RowSize(), 16);
  EXPECT_EQ(grid().HeaderSize(), 18);
}

// AppendTrack numbers the new row Count, keeps the icon defaults, titles it by the file name,
// writes "--:--" with FastAdd, stores the path and sets Modified.
TEST_F(PlaylistRowsTest, AppendTrackFillsOneRow) {
  addRows({"a", "b", "c", "d"});
  PlayerState.Modified = false;
  frmMain->AppendTrack("/music/My.Song.mp3");
  EXPECT_EQ(PlayerState.Count, 5);
  EXPECT_EQ(grid().RowCount(), 5);
  EXPECT_TRUE(PlayerState.Modified);
  const Texts row = {grid().GetCellAnsi(pcNumber, 4), grid().GetCellAnsi(pcTitle, 4),
                     grid().GetCellAnsi(pcLength, 4), grid().GetCellAnsi(pcPlay, 4),
                     grid().GetCellAnsi(pcDelete, 4), grid().GetCellAnsi(pcPath, 4)};
  EXPECT_EQ(row, (Texts{"5", "My.Song", "--:--", "0", "1", "/music/My.Song.mp3"}));
}

// Lengths are measured from the files when FastAdd is off; a file no device reads gives "00:00".
TEST_F(PlaylistRowsTest, LengthsMeasuredFromTheFiles) {
  PlayerState.FastAdd = false;
  const std::string wav = WriteWavFile(folder.file("tone.wav"), 2500);
  const std::string empty = WriteWavFile(folder.file("empty.wav"), 0);
  const std::string text = folder.write("notes.mp3", std::string(4000, 'x'));
  for (const std::string& path : {wav, empty, text, folder.file("missing.wav")})
    frmMain->AppendTrack(path);
  EXPECT_EQ(column(2), (Texts{"00:02", "00:00", "00:00", "00:00"}));
  EXPECT_EQ(column(1), (Texts{"tone", "empty", "notes", "missing"}));

  PlayerState.FastAdd = true;
  frmMain->AppendTrack(wav);
  EXPECT_EQ(grid().GetCellAnsi(pcLength, 4), "--:--");
}

// Files that could hold the window up get their rows at once: a named pipe (never opened: no tag,
// no length) and a 2 GB sparse file (read only near its start and end) show their file names and
// "00:00", with no error; a variable-bit-rate MP3 without a length header shows the length of all
// its frames (6 s), not the 1 s its first frame's bit rate would give.
TEST_F(PlaylistRowsTest, FilesThatCouldHoldTheWindowUpGetRowsAtOnce) {
  PlayerState.FastAdd = false;
  PlayerState.ReadID3v2 = true;
  ASSERT_EQ(::mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
  const int sparse = ::open(folder.file("sparse.mp3").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(sparse, 0);
  ASSERT_EQ(::ftruncate(sparse, off_t(2) << 30), 0);
  ::close(sparse);
  for (int priority : {0, 1}) {
    PlayerState.ID3Priority = priority;
    frmMain->AppendTrack(folder.file("pipe.mp3"));
    frmMain->AppendTrack(folder.file("sparse.mp3"));
  }
  EXPECT_EQ(column(1), (Texts{"pipe", "sparse", "pipe", "sparse"}));
  EXPECT_EQ(column(2), (Texts{"00:00", "00:00", "00:00", "00:00"}));
  EXPECT_TRUE(errors.empty());

  const std::string capture = EncodeHeaderlessVbrMp3File(folder.file("capture.mp3"), 1, 5);
  if (capture.empty()) GTEST_SKIP() << "no MP3 encoder";
  frmMain->AppendTrack(capture);
  EXPECT_EQ(grid().GetCellAnsi(pcLength, 4), "00:06");
}

// A tagged MP3 gets its title and its length, whichever tags it holds and whichever reader is asked
// first; a file that a writer holds gets its file name and "00:00", and the ID3v2 reader's open
// error goes on to the caller.
TEST_F(PlaylistRowsTest, TaggedMp3sGetTitlesAndLengths) {
  PlayerState.FastAdd = false;
  PlayerState.ReadID3v2 = true;
  const std::string tone = EncodeMp3File(folder.file("tone.mp3"));
  if (tone.empty()) GTEST_SKIP() << "no MP3 encoder";
  const std::string audio = readFileBytes(tone);
  const std::string v2 = Id3TagBuilder()
                             .add(latin1Frame("TPE1", "Two") + latin1Frame("TIT2", "Song"))
                             .padding(512)
                             .build();
  const std::string both = folder.write("both.mp3", v2 + audio + trailer("One", "Song"));
  const std::string onlyV2 = folder.write("v2.mp3", v2 + audio);
  const std::string onlyV1 = folder.write("v1.mp3", audio + trailer("One", "Song"));
  const struct {
    int priority;
    const std::string& path;
    const char* title;
  } cases[] = {
      {0, both, "One - Song"},
      {1, both, "Two - Song"},
      {0, onlyV2, "Two - Song"},
      {1, onlyV1, "One - Song"},
  };
  for (const auto& c : cases) {
    PlayerState.ID3Priority = c.priority;
    frmMain->AppendTrack(c.path);
    const int row = PlayerState.Count - 1;
    EXPECT_EQ(grid().GetCellAnsi(pcTitle, row), c.title) << c.path << " priority " << c.priority;
    EXPECT_EQ(grid().GetCellAnsi(pcLength, row), "00:01") << c.path << " priority " << c.priority;
  }

  const FileDescriptor writer(::open(both.c_str(), O_WRONLY));
  ASSERT_EQ(::flock(writer.get(), LOCK_EX | LOCK_NB), 0);
  PlayerState.ID3Priority = 1;
  EXPECT_THROW(frmMain->AppendTrack(both), EFOpenError);
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 4), "both");
  EXPECT_EQ(grid().GetCellAnsi(pcLength, 4), "00:00");
}

// RemoveRow keeps Current on the loaded track: an earlier row moves it up, its own row clears it,
// a later row leaves it; the numbers read 1 to 4 afterwards and rows that are none change nothing.
TEST_F(PlaylistRowsTest, RemoveRowKeepsTheLoadedTrackMarked) {
  const struct {
    int current;
    int removed;
    int currentAfter;
  } cases[] = {
      {2, 4, 2}, {2, 0, 1}, {2, 2, -1}, {4, 1, 3}, {4, 4, -1}, {-1, 0, -1}, {0, 4, 0}, {1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << ", removed " << c.removed);
    frmMain->NewPlaylist();
    addRows({"t0", "t1", "t2", "t3", "t4"});
    PlayerState.Current = c.current;
    const std::string loaded = c.current >= 0 ? grid().GetCellAnsi(pcPath, c.current) : "";
    PlayerState.Modified = false;
    frmMain->RemoveRow(c.removed);
    EXPECT_EQ(PlayerState.Current, c.currentAfter);
    if (c.currentAfter >= 0) {
      EXPECT_EQ(grid().GetCellAnsi(pcPath, c.currentAfter), loaded);
    }
    EXPECT_EQ(PlayerState.Count, 4);
    EXPECT_EQ(grid().RowCount(), 4);
    EXPECT_EQ(numbers(), oneToN(4));
    EXPECT_TRUE(PlayerState.Modified);
  }
  for (int notARow : {-1, 4}) {
    PlayerState.Modified = false;
    frmMain->RemoveRow(notARow);
    EXPECT_EQ(PlayerState.Count, 4);
    EXPECT_FALSE(PlayerState.Modified);
  }
  frmMain->NewPlaylist();
  frmMain->Remove1->trigger();  // empty playlist
  EXPECT_EQ(PlayerState.Count, 0);
}

// "Remove" removes the focused row.
TEST_F(PlaylistRowsTest, RemoveCommandTakesTheFocusedRow) {
  addRows({"a", "b", "c"});
  grid().FocusCell(pcNumber, 1);
  frmMain->Remove1->trigger();
  EXPECT_EQ(column(1), (Texts{"a", "c"}));
}

// Moves exchange the focused row with its neighbour, renumber, move the focus with the row and
// take Current along when the loaded track is one of the two.
TEST_F(PlaylistRowsTest, MovesCarryTheLoadedTrack) {
  const struct {
    bool up;
    int focused;
    int current;
    Texts titles;
    int focusAfter;
    int currentAfter;
  } cases[] = {
      {true, 1, 1, {"b", "a", "c"}, 0, 0},  {true, 1, 0, {"b", "a", "c"}, 0, 1},
      {true, 2, 0, {"a", "c", "b"}, 1, 0},  {false, 1, 1, {"a", "c", "b"}, 2, 2},
      {false, 0, 1, {"b", "a", "c"}, 1, 0}, {false, 0, -1, {"b", "a", "c"}, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.up ? "up" : "down") << " from " << c.focused);
    frmMain->NewPlaylist();
    addRows({"a", "b", "c"});
    PlayerState.Current = c.current;
    PlayerState.Modified = false;
    grid().FocusCell(pcLength, c.focused);
    (c.up ? frmMain->MoveUp1 : frmMain->MoveDown1)->trigger();
    EXPECT_EQ(column(1), c.titles);
    EXPECT_EQ(numbers(), oneToN(3));
    EXPECT_EQ(grid().FocusedRow(), c.focusAfter);
    EXPECT_EQ(grid().FocusedColumn(), 0);
    EXPECT_EQ(PlayerState.Current, c.currentAfter);
    EXPECT_TRUE(PlayerState.Modified);
  }
}

// Moving the first row up, the last row down, or any row without a selection does nothing.
TEST_F(PlaylistRowsTest, MovesAtTheEndsOrWithoutSelectionDoNothing) {
  addRows({"a", "b", "c"});
  PlayerState.Modified = false;
  grid().FocusCell(pcNumber, 0);
  frmMain->MoveUp1->trigger();
  grid().FocusCell(pcNumber, 2);
  frmMain->MoveDown1->trigger();
  grid().FocusCell(pcNumber, 1);
  grid().ClearSelection();
  frmMain->MoveUp1->trigger();
  frmMain->MoveDown1->trigger();
  EXPECT_EQ(column(1), (Texts{"a", "b", "c"}));
  EXPECT_FALSE(PlayerState.Modified);
}

// "File" sorts descending first, then ascending; the rows are renumbered and Current follows the
// loaded track, not the first row with its title.
TEST_F(PlaylistRowsTest, SortByTitleFollowsTheLoadedTrack) {
  addRows({"b", "a", "c"});
  addRows({"a"}, "/other/");
  PlayerState.Current = 3;  // the second "a"
  frmMain->lbFile->setText("a");
  PlayerState.Modified = false;
  frmMain->File2->trigger();
  EXPECT_EQ(column(1), (Texts{"c", "b", "a", "a"}));
  EXPECT_EQ(numbers(), oneToN(4));
  EXPECT_EQ(grid().GetCellAnsi(pcPath, PlayerState.Current), "/other/a.mp3");
  EXPECT_TRUE(PlayerState.Modified);
  frmMain->File2->trigger();
  EXPECT_EQ(column(1), (Texts{"a", "a", "b", "c"}));
  EXPECT_EQ(grid().GetCellAnsi(pcPath, PlayerState.Current), "/other/a.mp3");

  frmMain->Path1->trigger();  // descending by path
  EXPECT_EQ(column(5), (Texts{"/other/a.mp3", "/music/c.mp3", "/music/b.mp3", "/music/a.mp3"}));
  EXPECT_EQ(PlayerState.Current, 0);
  EXPECT_EQ(numbers(), oneToN(4));
}

// With no track current a sort leaves Current at -1, even beside a row titled as the label.
TEST_F(PlaylistRowsTest, SortWithoutLoadedTrackMarksNothing) {
  addRows({"b", "Interpret - Title", "a"});
  ASSERT_EQ(frmMain->lbFile->text(), "Interpret - Title");
  frmMain->File2->trigger();
  EXPECT_EQ(PlayerState.Current, -1);
}

// "Length" sorts as text, descending first: "--:--" last, "100:00" between "09:59" and "10:00".
TEST_F(PlaylistRowsTest, SortByLengthAsText) {
  addRows({"a", "b", "c", "d", "e"});
  const Texts lengths = {"09:59", "--:--", "100:00", "03:25", "10:00"};
  for (int row = 0; row < 5; ++row) grid().SetCellAnsi(pcLength, row, lengths[size_t(row)]);
  PlayerState.Current = 2;
  frmMain->Length1->trigger();
  EXPECT_EQ(column(2), (Texts{"10:00", "100:00", "09:59", "03:25", "--:--"}));
  EXPECT_EQ(PlayerState.Current, 1);
  frmMain->Length1->trigger();
  EXPECT_EQ(column(2), (Texts{"--:--", "03:25", "09:59", "100:00", "10:00"}));
  EXPECT_EQ(PlayerState.Current, 3);
  EXPECT_EQ(numbers(), oneToN(5));
}

// A header click sorts through the grid alone and the player renumbers and follows the track.
TEST_F(PlaylistRowsTest, HeaderClickSortsAndRenumbers) {
  addRows({"b", "a", "c"});
  PlayerState.Current = 0;  // "b"
  PlayerState.Modified = false;
  clickHeader(1);
  EXPECT_EQ(column(1), (Texts{"c", "b", "a"}));
  EXPECT_EQ(numbers(), oneToN(3));
  EXPECT_EQ(PlayerState.Current, 1);
  EXPECT_TRUE(PlayerState.Modified);
  clickHeader(0);  // the number column cannot sort
  EXPECT_EQ(column(1), (Texts{"c", "b", "a"}));
}

// The current row is pale green, focused or not; the focused row keeps the grid's colour; all
// other rows are white, and the painted grid shows it.
TEST_F(PlaylistRowsTest, RowColouring) {
  addRows({"a", "b", "c"});
  PlayerState.Current = 1;
  const QColor pale(192, 220, 192);
  const QColor given(10, 20, 30);
  const struct {
    int focused;
    int row;
    QColor expected;
  } cases[] = {{1, 1, pale}, {0, 1, pale}, {0, 0, given}, {0, 2, Qt::white}, {1, 0, Qt::white}};
  for (const auto& c : cases) {
    grid().FocusCell(pcNumber, c.focused);
    for (int column = 0; column < 6; ++column) {
      QColor color = given;
      frmMain->gvPlaylistCellColoring(column, c.row, color);
      EXPECT_EQ(color, c.expected) << "focus " << c.focused << " row " << c.row;
    }
  }
  grid().FocusCell(pcNumber, 0);
  const QImage painted = grid().viewport()->grab().toImage();
  const auto pixelOfRow = [&](int row) {
    const QRect cell = grid().visualRect(grid().model()->index(row, 1));
    return QColor(painted.pixel(cell.right() - 2, cell.center().y()));
  };
  EXPECT_EQ(pixelOfRow(1), pale);
  EXPECT_EQ(pixelOfRow(2), QColor(Qt::white));
}

// Refresh re-reads the focused row's title and length, FastAdd or not; without a selected row it
// does nothing.
TEST_F(PlaylistRowsTest, RefreshRereadsTheFocusedRow) {
  const std::string path = WriteWavFile(folder.file("song.wav"), 1500);
  frmMain->AppendTrack(path);
  frmMain->AppendTrack(path);
  EXPECT_EQ(column(2), (Texts{"--:--", "--:--"}));
  PlayerState.Modified = false;
  grid().FocusCell(pcNumber, 1);
  grid().ClearSelection();
  frmMain->Refresh1->trigger();
  EXPECT_EQ(column(2), (Texts{"--:--", "--:--"}));
  EXPECT_FALSE(PlayerState.Modified);

  grid().FocusCell(pcNumber, 1);
  frmMain->Refresh1->trigger();
  EXPECT_EQ(column(2), (Texts{"--:--", "00:01"}));
  EXPECT_TRUE(PlayerState.Modified);
}

// Refreshing the only row after its trailer changed shows the new title: the reader reads the
// file again although the path is the one it was given last.
TEST_F(PlaylistRowsTest, RefreshSeesAChangedTrailer) {
  const std::string path = folder.write("tagged.mp3", std::string(500, 'x') + trailer("A", "One"));
  frmMain->AppendTrack(path);
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 0), "A - One");
  folder.write("tagged.mp3", std::string(500, 'x') + trailer("A", "Two"));
  grid().FocusCell(pcNumber, 0);
  frmMain->Refresh1->trigger();
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 0), "A - Two");
  folder.write("tagged.mp3", std::string(500, 'x'));
  frmMain->RefreshAll1->trigger();
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 0), "tagged");
}

// Refreshing the current row asks the playing component, which raises with no track open: the
// title is written, the length and Modified are not.
TEST_F(PlaylistRowsTest, RefreshOfCurrentRowWithoutOpenTrackRaises) {
  const std::string path = folder.write("tagged.mp3", std::string(500, 'x') + trailer("B", "S"));
  frmMain->AppendTrack("/music/placeholder.mp3");
  grid().SetCellAnsi(pcPath, 0, path);
  PlayerState.Current = 0;
  PlayerState.Modified = false;
  grid().FocusCell(pcNumber, 0);
  EXPECT_THROW(frmMain->Refresh1Click(), EMCIDeviceError);
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 0), "B - S");
  EXPECT_EQ(grid().GetCellAnsi(pcLength, 0), "--:--");
  EXPECT_FALSE(PlayerState.Modified);
}

// "Refresh All" re-reads every row, measuring lengths, and sets Modified, also when empty.
TEST_F(PlaylistRowsTest, RefreshAllRereadsEveryRow) {
  frmMain->RefreshAll2->trigger();
  EXPECT_TRUE(PlayerState.Modified);

  const std::string wav = WriteWavFile(folder.file("song.wav"), 1200);
  frmMain->AppendTrack(wav);
  frmMain->AppendTrack(folder.file("gone.wav"));
  frmMain->AppendTrack(wav);
  PlayerState.Modified = false;
  frmMain->RefreshAll2->trigger();
  EXPECT_EQ(column(2), (Texts{"00:01", "00:00", "00:01"}));
  EXPECT_EQ(column(1), (Texts{"song", "gone", "song"}));
  EXPECT_TRUE(PlayerState.Modified);
}

// Closing the window while all rows are refreshed stops the refresh after the row in hand.
TEST_F(PlaylistRowsTest, ClosingTheWindowStopsRefreshAll) {
  addRows({"a", "b", "c"});
  PlayerState.Modified = false;
  QTimer::singleShot(0, frmMain, [] { frmMain->close(); });
  frmMain->RefreshAll1->trigger();
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_EQ(column(2), (Texts{"00:00", "--:--", "--:--"}));
  EXPECT_FALSE(PlayerState.Modified);
}
