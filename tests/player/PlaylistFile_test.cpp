#include <gtest/gtest.h>

#include <QAction>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "PlayerFixture.h"
#include "base/Exceptions.h"
#include "ui/FileDialogs.h"

namespace {

using Texts = std::vector<std::string>;

// ASCII lines as a playlist file: FF FE, then each line in UTF-16LE ending in CR LF.
std::string playlistBytes(const Texts& lines) {
  std::string bytes = "\xFF\xFE";
  for (const std::string& line : lines) {
    for (char c : line + "\r\n") {
      bytes += c;
      bytes += '\0';
    }
  }
  return bytes;
}

class PlaylistFileTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
    PlayerState.FastAdd = true;
    SetFileDialogHook([this](const TFileDialogSettings& dialog) {
      dialogs.push_back(dialog);
      if (dialogAnswers.empty()) return std::vector<std::string>{};
      std::vector<std::string> answer = dialogAnswers.front();
      dialogAnswers.pop_front();
      return answer;
    });
  }

  void TearDown() override {
    SetFileDialogHook(nullptr);
    PlayerFixture::TearDown();
  }

  TGridView& grid() const { return *frmMain->gvPlaylist; }

  void addRows(const Texts& names) {
    for (const std::string& name : names) frmMain->AppendTrack("/music/" + name + ".mp3");
  }

  Texts column(int index) const {
    Texts texts;
    for (int row = 0; row < grid().RowCount(); ++row)
      texts.push_back(grid().GetCellAnsi(index, row));
    return texts;
  }

  std::string caption() const { return frmMain->windowTitle().toStdString(); }

  void expectUntitled() const {
    EXPECT_TRUE(PlayerState.Untitled);
    EXPECT_EQ(PlayerState.PlaylistFile, folder.path() + "//playlists/Playlist.brl");
    EXPECT_EQ(caption(), "QM-Brindle v. 0.8");
  }

  std::vector<TFileDialogSettings> dialogs;            // every dialog shown, in order
  std::deque<std::vector<std::string>> dialogAnswers;  // answers in order; none = cancel
};

}  // namespace

// The open and save dialogs carry their titles, filter, extension and options, and start in
// LastSaveDir.
TEST_F(PlaylistFileTest, DialogsCarryTheirSettings) {
  PlayerState.LastSaveDir = folder.path();
  frmMain->Open1->trigger();
  addRows({"a"});
  frmMain->Saveas1->trigger();
  ASSERT_EQ(dialogs.size(), 2u);
  const TFileDialogSettings& open = dialogs[0];
  EXPECT_EQ(open.Kind, TFileDialogKind::Open);
  EXPECT_EQ(open.Title, "Open");
  EXPECT_EQ(open.Filter, "Brindle Playlist|*.brl|All|*.*");
  EXPECT_EQ(open.DefaultExt, "*.brl");
  EXPECT_EQ(open.InitialDir, folder.path());
  EXPECT_EQ(open.Options,
            TOpenOptions(ofPathMustExist | ofFileMustExist | ofNoReadOnlyReturn | ofEnableSizing));
  const TFileDialogSettings& save = dialogs[1];
  EXPECT_EQ(save.Kind, TFileDialogKind::Save);
  EXPECT_EQ(save.Title, "Save as ...");
  EXPECT_EQ(save.Filter, "Brindle Playlist|*.brl|All|*.*");
  EXPECT_EQ(save.DefaultExt, "*.brl");
  EXPECT_EQ(save.InitialDir, folder.path());
  EXPECT_EQ(save.Options, TOpenOptions(ofOverwritePrompt | ofNoReadOnlyReturn | ofEnableSizing));
  EXPECT_EQ(PlayerState.LastSaveDir, folder.path());  // both cancelled
}

// "New" on an unchanged playlist clears it without a question and makes it untitled.
TEST_F(PlaylistFileTest, NewWithoutChangesAsksNothing) {
  const std::string file = folder.file("playlists/Rock.brl");
  addRows({"a", "b"});
  frmMain->SavePlaylistTo(file);
  PlayerState.Current = 1;
  frmMain->New1->trigger();
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(grid().RowCount(), 0);
  EXPECT_EQ(PlayerState.Count, 0);
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_FALSE(PlayerState.Modified);
  expectUntitled();
}

// "New" on a changed playlist asks once; "No" discards, "Yes" saves through the dialog when
// untitled (a cancelled dialog still clears) and over the playlist file when named.
TEST_F(PlaylistFileTest, NewWithChangesAsksToSave) {
  const std::string named = folder.file("playlists/Named.brl");
  const std::string chosen = folder.file("playlists/Chosen.brl");
  const struct {
    const char* name;
    bool titled;
    int answer;
    std::vector<std::vector<std::string>> dialogAnswers;
    size_t dialogsShown;
    std::string written;
  } cases[] = {
      {"No", false, mrNo, {}, 0, ""},
      {"Yes, dialog cancelled", false, mrYes, {}, 1, ""},
      {"Yes, dialog answered", false, mrYes, {{chosen}}, 1, chosen},
      {"Yes, named", true, mrYes, {}, 0, named},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(named);
    std::filesystem::remove(chosen);
    frmMain->NewPlaylist();
    addRows({"a", "b"});
    if (c.titled) {
      frmMain->SavePlaylistTo(named);
      std::filesystem::remove(named);
      addRows({"c"});
    }
    confirmations.clear();
    dialogs.clear();
    answer = c.answer;
    dialogAnswers.assign(c.dialogAnswers.begin(), c.dialogAnswers.end());
    frmMain->New1->trigger();
    EXPECT_EQ(confirmations, Texts{"Playlist has been changed. Save?"});
    EXPECT_EQ(dialogs.size(), c.dialogsShown);
    EXPECT_EQ(grid().RowCount(), 0);
    EXPECT_FALSE(PlayerState.Modified);
    expectUntitled();
    for (const std::string& file : {named, chosen})
      EXPECT_EQ(std::filesystem::exists(file), file == c.written) << file;
  }
}

// A save that fails inside the question of "New" ends "New": the rows stay, still modified.
TEST_F(PlaylistFileTest, FailedSaveInsideNewKeepsThePlaylist) {
  std::filesystem::create_directories(folder.file("lists"));
  addRows({"a"});
  frmMain->SavePlaylistTo(folder.file("lists/Mix.brl"));
  addRows({"b"});
  std::filesystem::remove_all(folder.file("lists"));
  answer = mrYes;
  EXPECT_THROW(frmMain->New1->trigger(), EInOutError);
  EXPECT_EQ(column(1), (Texts{"a", "b"}));
  EXPECT_TRUE(PlayerState.Modified);
  EXPECT_EQ(caption(), "QM-Brindle v. 0.8 - Mix");
}

// Without rows "Save" on an untitled playlist and "Save as" do nothing; "Save" on a named one
// writes the mark alone.
TEST_F(PlaylistFileTest, SavingAnEmptyPlaylist) {
  frmMain->Save1->trigger();
  EXPECT_TRUE(dialogs.empty());
  const std::string file = folder.file("playlists/Empty.brl");
  addRows({"a"});
  frmMain->SavePlaylistTo(file);
  frmMain->RemoveRow(0);
  frmMain->Saveas1->trigger();
  EXPECT_TRUE(dialogs.empty());
  frmMain->Save1->trigger();
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(readFileBytes(file), "\xFF\xFE");
  EXPECT_FALSE(PlayerState.Modified);
}

// "Save as" names the playlist in the caption, remembers the folder, and a later "Save"
// overwrites that file without a dialog.
TEST_F(PlaylistFileTest, SaveAsNamesThePlaylist) {
  std::filesystem::create_directories(folder.file("lists"));
  const std::string file = folder.file("lists/Mix.brl");
  addRows({"a"});
  dialogAnswers.push_back({file});
  frmMain->Save1->trigger();  // untitled: through the dialog
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(caption(), "QM-Brindle v. 0.8 - Mix");
  EXPECT_EQ(PlayerState.LastSaveDir, folder.file("lists"));
  EXPECT_EQ(PlayerState.PlaylistFile, file);
  EXPECT_FALSE(PlayerState.Untitled);
  EXPECT_FALSE(PlayerState.Modified);
  EXPECT_EQ(readFileBytes(file), playlistBytes({"1,a,--:--,0,1,/music/a.mp3"}));

  addRows({"b"});
  frmMain->Save1->trigger();
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(readFileBytes(file),
            playlistBytes({"1,a,--:--,0,1,/music/a.mp3", "2,b,--:--,0,1,/music/b.mp3"}));
  EXPECT_FALSE(PlayerState.Modified);

  dialogAnswers.push_back({folder.file("playlists/Party.mix.brl")});
  frmMain->Saveas1->trigger();
  EXPECT_EQ(caption(), "QM-Brindle v. 0.8 - Party.mix");
  EXPECT_EQ(PlayerState.LastSaveDir, folder.file("playlists"));
}

// A file that cannot be written raises the input/output error and changes no state, caption or
// LastSaveDir.
TEST_F(PlaylistFileTest, FailedSaveChangesNothing) {
  addRows({"a"});
  const std::string lastDir = PlayerState.LastSaveDir;
  dialogAnswers.push_back({folder.file("missing/Mix.brl")});
  EXPECT_THROW(frmMain->Saveas1->trigger(), EInOutError);
  EXPECT_TRUE(PlayerState.Modified);
  EXPECT_EQ(PlayerState.LastSaveDir, lastDir);
  expectUntitled();
}

// "Open" replaces a modified playlist without a question, keeps the stored numbers, marks no row
// current, names the playlist and remembers the folder.
TEST_F(PlaylistFileTest, OpenReplacesTheRows) {
  std::filesystem::create_directories(folder.file("lists"));
  const std::string file =
      folder.write("lists/Party.brl",
                   playlistBytes({"7,\"Rock, Paper\",03:25,0,1,/m/r.mp3",
                                  "3,\"a\"\"b\",--:--,0,1,/m/q.mp3", "9,,00:00,1,0,/m/e.mp3"}));
  addRows({"x", "y"});
  PlayerState.Current = 1;
  dialogAnswers.push_back({file});
  frmMain->Open1->trigger();
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(column(0), (Texts{"7", "3", "9"}));
  EXPECT_EQ(column(1), (Texts{"Rock, Paper", "a\"b", ""}));
  EXPECT_EQ(column(3), (Texts{"0", "0", "1"}));
  EXPECT_EQ(column(4), (Texts{"1", "1", "0"}));
  EXPECT_EQ(PlayerState.Count, 3);
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_EQ(PlayerState.PlaylistFile, file);
  EXPECT_FALSE(PlayerState.Untitled);
  EXPECT_FALSE(PlayerState.Modified);
  EXPECT_EQ(caption(), "QM-Brindle v. 0.8 - Party");
  EXPECT_EQ(PlayerState.LastSaveDir, folder.file("lists"));

  // Saved and loaded again, the rows are the same, byte for byte in the file.
  const std::string copy = folder.file("lists/Copy.brl");
  frmMain->SavePlaylistTo(copy);
  EXPECT_EQ(readFileBytes(copy), readFileBytes(file));
  frmMain->LoadPlaylist(copy);
  EXPECT_EQ(column(1), (Texts{"Rock, Paper", "a\"b", ""}));
  EXPECT_EQ(column(5), (Texts{"/m/r.mp3", "/m/q.mp3", "/m/e.mp3"}));
}

// A file whose fifth number does not convert stops the load with the conversion error; the five
// rows stay, and the playlist is untitled and modified so that "Save" asks for a file.
TEST_F(PlaylistFileTest, FailedLoadLeavesAnUntitledModifiedPlaylist) {
  std::filesystem::create_directories(folder.file("lists"));
  const std::string previous = folder.file("lists/Previous.brl");
  addRows({"p"});
  frmMain->SavePlaylistTo(previous);
  const std::string previousBytes = readFileBytes(previous);
  const std::string lastDir = PlayerState.LastSaveDir;
  const std::string badBytes = playlistBytes(
      {"1,a,,0,1,/a", "2,b,,0,1,/b", "3,c,,0,1,/c", "4,d,,0,1,/d", "x,e,,0,1,/e", "6,f,,0,1,/f"});
  const std::string bad = folder.write("lists/Bad.brl", badBytes);
  dialogAnswers.push_back({bad});
  try {
    frmMain->Open1->trigger();
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'x' is not a valid floating point value");
  }
  EXPECT_EQ(grid().RowCount(), 5);
  EXPECT_EQ(column(1), (Texts{"a", "b", "c", "d", ""}));
  EXPECT_EQ(grid().GetCellAnsi(pcNumber, 4), "0");
  EXPECT_EQ(PlayerState.Count, 5);
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_TRUE(PlayerState.Modified);
  EXPECT_EQ(PlayerState.LastSaveDir, lastDir);
  expectUntitled();

  frmMain->Save1->trigger();  // cancelled dialog
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(readFileBytes(previous), previousBytes);
  EXPECT_EQ(readFileBytes(bad), badBytes);
}

// A missing file raises the input/output error and leaves an empty untitled, modified playlist.
TEST_F(PlaylistFileTest, LoadOfAMissingFile) {
  addRows({"a"});
  frmMain->SavePlaylistTo(folder.file("playlists/Old.brl"));
  EXPECT_THROW(frmMain->LoadPlaylist(folder.file("playlists/None.brl")), EInOutError);
  EXPECT_EQ(grid().RowCount(), 0);
  EXPECT_EQ(PlayerState.Count, 0);
  EXPECT_TRUE(PlayerState.Modified);
  expectUntitled();
}

// A file whose name is not UTF-8 (ISO-8859-1 "caf\xE9") gets its row with the name's letters as
// title, plays on a double-click, and a saved playlist reads back a path that names it byte for
// byte, so that it plays again.
TEST_F(PlaylistFileTest, NameThatIsNotUtf8PlaysAndRoundTrips) {
  const std::string path = WriteWavFile(folder.file("caf\xE9.wav"), 500, 8000);
  frmMain->AppendTrack(path);
  EXPECT_EQ(grid().GetCellText(pcTitle, 0), QString::fromUtf16(u"caf\u00E9"));
  EXPECT_EQ(grid().GetCellPath(pcPath, 0), path);

  grid().FocusCell(pcNumber, 0);
  frmMain->gvPlaylistDblClick();
  EXPECT_EQ(PlayerState.Current, 0);
  EXPECT_TRUE(PlayerState.Started);
  EXPECT_EQ(frmMain->MediaPlayer->FileName(), path);
  EXPECT_EQ(frmMain->MediaPlayer->Mode(), TMPModes::mpPlaying);
  frmMain->btStop->click();

  const std::string list = folder.file("playlists/Caf\xE9.brl");
  frmMain->SavePlaylistTo(list);
  frmMain->NewPlaylist();
  frmMain->LoadPlaylist(list);
  EXPECT_EQ(caption(), "QM-Brindle v. 0.8 - Caf\xC3\xA9");
  ASSERT_EQ(grid().RowCount(), 1);
  EXPECT_EQ(grid().GetCellPath(pcPath, 0), path);
  grid().FocusCell(pcNumber, 0);
  frmMain->gvPlaylistDblClick();
  EXPECT_EQ(frmMain->MediaPlayer->Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(errors.empty());
}

// A playlist file of more than a million rows (two-byte rows, far below the size cap) is refused
// with a clear error and loads nothing; the playlist is then empty, untitled and modified.
TEST_F(PlaylistFileTest, MoreThanAMillionRowsAreRefused) {
  addRows({"a"});
  std::string bytes;
  for (int row = 0; row < 1000001; ++row) bytes += "7\n";
  const std::string file = folder.write("playlists/Huge.brl", bytes);
  try {
    frmMain->LoadPlaylist(file);
    FAIL() << "loaded";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message,
              "Cannot open file \"" + file + "\". The file has more than 1000000 rows");
  }
  EXPECT_EQ(grid().RowCount(), 0);
  EXPECT_EQ(PlayerState.Count, 0);
  expectUntitled();
}

// A file name holding LF and CR keeps them through a saved playlist: the path reads back byte for
// byte, while the title shows blanks and the file keeps one line per row.
TEST_F(PlaylistFileTest, PathWithLineBreaksRoundTrips) {
  const std::string path = folder.file("new\nline\r.mp3");
  frmMain->AppendTrack(path);
  const std::string list = folder.file("playlists/Breaks.brl");
  frmMain->SavePlaylistTo(list);
  frmMain->LoadPlaylist(list);
  ASSERT_EQ(grid().RowCount(), 1);
  EXPECT_EQ(grid().GetCellPath(pcPath, 0), path);
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 0), "new line ");
}
