#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "PlayerFixture.h"
#include "base/Exceptions.h"
#include "base/FolderListing.h"
#include "ui/FileDialogs.h"

namespace fs = std::filesystem;

namespace {

class AddFilesTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
    PlayerState.FastAdd = true;
    SetFileDialogHook([this](const TFileDialogSettings& dialog) {
      dialogs.push_back(dialog);
      return answer;
    });
  }
  void TearDown() override {
    SetFileDialogHook(nullptr);
    PlayerFixture::TearDown();
  }

  static TGridView& grid() { return *frmMain->gvPlaylist; }

  // The path cells of all rows, in row order.
  static std::vector<std::string> rowPaths() {
    std::vector<std::string> paths;
    for (int row = 0; row < grid().RowCount(); ++row)
      paths.push_back(grid().GetCellAnsi(pcPath, row));
    return paths;
  }

  // A small file at name below the test's folder, its folders made as needed.
  std::string file(const std::string& name) {
    const std::string path = folder.file(name);
    fs::create_directories(fs::path(path).parent_path());
    return folder.write(name, std::string(200, 'a'));
  }
  std::string dir(const std::string& name) {
    fs::create_directories(folder.file(name));
    return folder.file(name);
  }

  std::vector<TFileDialogSettings> dialogs;  // every dialog shown, in order
  std::vector<std::string> answer;           // the paths every dialog answers with
};

}  // namespace

// The files chosen in the dialog become rows in the dialog's order, numbered on from the rows
// already there, and their folder becomes the next start folder; the dialog is the open dialog
// for audio files with several files at once.
TEST_F(AddFilesTest, AddFilesAppendsTheChosenFiles) {
  const std::string first = file("in/first.mp3");
  answer = {first};
  frmMain->AddFiles();
  answer = {file("music/c.mp3"), file("music/a.wav"), file("music/b.txt")};
  frmMain->AddFiles();

  EXPECT_EQ(rowPaths(), std::vector<std::string>({first, answer[0], answer[1], answer[2]}));
  EXPECT_EQ(PlayerState.Count, 4);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(grid().GetCellInteger(pcNumber, row), row + 1);
  EXPECT_EQ(PlayerState.LastAddDir, folder.file("music"));

  ASSERT_EQ(dialogs.size(), 2u);
  const TFileDialogSettings& dialog = dialogs[1];
  EXPECT_EQ(dialog.Kind, TFileDialogKind::Open);
  EXPECT_EQ(dialog.Title, "Open");
  EXPECT_EQ(dialog.Filter, "MP3|*.mp3|WAV|*.wav|All|*.*");
  EXPECT_EQ(dialog.DefaultExt, "*.mp3");
  EXPECT_EQ(dialog.Options, ofAllowMultiSelect | ofEnableSizing);
  EXPECT_EQ(dialogs[0].InitialDir, "");
  EXPECT_EQ(dialog.InitialDir, folder.file("in"));
}

// A cancelled dialog, or a typed name of a file that does not exist, adds nothing and keeps the
// start folder.
TEST_F(AddFilesTest, CancelOrMissingFileAddsNothing) {
  PlayerState.LastAddDir = folder.path();
  for (const std::vector<std::string>& chosen :
       {std::vector<std::string>{}, {folder.file("missing.mp3"), file("real.mp3")}}) {
    answer = chosen;
    frmMain->AddFiles();
    EXPECT_EQ(grid().RowCount(), 0);
    EXPECT_EQ(PlayerState.Count, 0);
    EXPECT_EQ(PlayerState.LastAddDir, folder.path());
  }
  EXPECT_TRUE(errors.empty());
}

// "Add Dir" appends the folder's visible files sorted by name, whatever their kind, each time it
// is used; the folder becomes the next start folder and is the browser's selection next time.
TEST_F(AddFilesTest, AddFolderAppendsItsVisibleFilesSorted) {
  const std::string music = dir("music");
  file("music/b.mp3");
  file("music/a.txt");
  file("music/.c.mp3");
  dir("music/sub");
  file("music/sub/d.mp3");
  const std::vector<std::string> once = {music + "/a.txt", music + "/b.mp3"};

  answer = {music};
  frmMain->AddFolder();
  EXPECT_EQ(rowPaths(), once);
  EXPECT_EQ(PlayerState.LastAddDir, music);
  frmMain->AddFolder();
  EXPECT_EQ(rowPaths(), std::vector<std::string>({once[0], once[1], once[0], once[1]}));

  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].Kind, TFileDialogKind::Folder);
  EXPECT_EQ(dialogs[0].Title, "");
  EXPECT_EQ(dialogs[0].Root, "/");
  EXPECT_EQ(dialogs[0].InitialDir, "");
  EXPECT_EQ(dialogs[1].Root, music + "/");
  EXPECT_EQ(dialogs[1].InitialDir, music);
}

// A cancelled browser or a chosen folder that does not exist adds nothing.
TEST_F(AddFilesTest, AddFolderCancelledOrMissing) {
  PlayerState.LastAddDir = folder.file("gone");
  for (const std::vector<std::string>& chosen :
       {std::vector<std::string>{}, {folder.file("gone")}}) {
    answer = chosen;
    frmMain->AddFolder();
    EXPECT_EQ(grid().RowCount(), 0);
    EXPECT_EQ(PlayerState.LastAddDir, folder.file("gone"));
  }
  // A start folder that does not exist is not selected in the browser.
  EXPECT_EQ(dialogs[0].InitialDir, "");
  EXPECT_EQ(dialogs[0].Root, folder.file("gone") + "/");
}

// With SubDirs on the walk is depth first: the folder's own files, then each subfolder's files
// followed by the tree below it, before the next subfolder; hidden folders are not entered. With
// SubDirs off only the folder's own files come.
TEST_F(AddFilesTest, SubfoldersDepthFirst) {
  const std::string a = dir("A");
  file("A/a1.mp3");
  file("A/B/b1.mp3");
  file("A/B/C/c1.mp3");
  file("A/D/d1.mp3");
  file("A/.H/h1.mp3");
  std::vector<std::string> expected = {a + "/a1.mp3"};
  for (const TSubfolder& subfolder : ListSubfolders(a)) {
    if (subfolder.Name == "B") {
      expected.push_back(a + "/B/b1.mp3");
      expected.push_back(a + "/B/C/c1.mp3");
    } else if (subfolder.Name == "D") {
      expected.push_back(a + "/D/d1.mp3");
    }
  }
  ASSERT_EQ(expected.size(), 4u);

  answer = {a};
  PlayerState.SubDirs = false;
  frmMain->AddFolder();
  EXPECT_EQ(rowPaths(), std::vector<std::string>({a + "/a1.mp3"}));

  grid().ClearRows();
  PlayerState.Count = 0;
  PlayerState.SubDirs = true;
  frmMain->AddFolder();
  EXPECT_EQ(rowPaths(), expected);
  EXPECT_EQ(PlayerState.LastAddDir, a);
}

// An empty folder adds no row of its own but becomes the start folder, and its subfolders are
// still walked.
TEST_F(AddFilesTest, EmptyFolderStillWalksItsSubfolders) {
  const std::string empty = dir("empty");
  file("empty/inner/f1.mp3");
  answer = {empty};
  for (bool subDirs : {false, true}) {
    PlayerState.SubDirs = subDirs;
    PlayerState.LastAddDir.clear();
    frmMain->AddFolder();
    EXPECT_EQ(grid().RowCount(), subDirs ? 1 : 0);
    EXPECT_EQ(PlayerState.LastAddDir, empty);
  }
  EXPECT_EQ(rowPaths(), std::vector<std::string>({empty + "/inner/f1.mp3"}));
}

// Links to folders are not followed, so a tree with links back to itself ends, each file once.
TEST_F(AddFilesTest, LoopingLinksEnd) {
  const std::string a = dir("A");
  file("A/a1.mp3");
  file("A/B/b1.mp3");
  file("outside/x1.mp3");
  fs::create_directory_symlink(a, a + "/self");
  fs::create_directory_symlink("..", a + "/B/up");
  fs::create_directory_symlink(folder.file("outside"), a + "/B/elsewhere");
  PlayerState.SubDirs = true;
  answer = {a};
  frmMain->AddFolder();
  EXPECT_EQ(rowPaths(), std::vector<std::string>({a + "/a1.mp3", a + "/B/b1.mp3"}));
  EXPECT_EQ(PlayerState.LastAddDir, a);
}

// A tag that cannot be read does not end the add: its row is completed with the file name, the
// later files are added, and the first error is raised once at the end.
TEST_F(AddFilesTest, BrokenTagIsShownOnceAndTheAddGoesOn) {
  PlayerState.ReadID3v2 = true;
  const std::string good = file("music/1.mp3");
  const std::string broken = folder.write("music/2.mp3", "ID3");
  const std::string alsoBroken = folder.write("music/3.mp3", "ID3");
  const std::string last = file("music/4.mp3");
  answer = {good, broken, alsoBroken, last};
  EXPECT_THROW(frmMain->AddFiles(), EReadError);
  EXPECT_EQ(PlayerState.Count, 4);
  EXPECT_EQ(rowPaths(), std::vector<std::string>({good, broken, alsoBroken, last}));
  EXPECT_EQ(grid().GetCellAnsi(pcTitle, 1), "2");
  EXPECT_EQ(PlayerState.LastAddDir, folder.file("music"));
}

// A folder that cannot be listed any more when the walk reaches it ends the add with the system's
// error; the rows before stay and the start folder stays.
TEST_F(AddFilesTest, VanishedSubfolderEndsTheAdd) {
  const std::string a = dir("A");
  file("A/B/b1.mp3");
  file("A/D/d1.mp3");
  PlayerState.SubDirs = true;
  answer = {a};
  // After the first row, the folder not walked yet goes.
  QTimer::singleShot(0, frmMain, [a] {
    const bool inB = grid().GetCellAnsi(pcPath, 0).find("/B/") != std::string::npos;
    fs::remove_all(a + (inB ? "/D" : "/B"));
  });
  EXPECT_THROW(frmMain->AddFolder(), EInOutError);
  EXPECT_EQ(grid().RowCount(), 1);
  EXPECT_EQ(PlayerState.LastAddDir, "");
}

// When the main window closes while files are added, the add stops at once after the row it had
// appended: no crash, no further row, nothing more changed.
TEST_F(AddFilesTest, ClosingTheWindowStopsTheAdd) {
  answer = {file("m/1.mp3"), file("m/2.mp3"), file("m/3.mp3")};
  QTimer::singleShot(0, frmMain, [] { frmMain->close(); });
  frmMain->AddFiles();
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_EQ(rowPaths(), std::vector<std::string>({answer[0]}));
  EXPECT_EQ(PlayerState.LastAddDir, "");
}

// The same for a folder walk: the close during the subfolders ends the walk at once.
TEST_F(AddFilesTest, ClosingTheWindowStopsTheFolderWalk) {
  const std::string a = dir("A");
  file("A/a1.mp3");
  file("A/B/b1.mp3");
  file("A/B/b2.mp3");
  file("A/D/d1.mp3");
  PlayerState.SubDirs = true;
  answer = {a};
  // Closed in the message loop's run after the second row, which is a subfolder's.
  QObject::connect(grid().model(), &QAbstractItemModel::rowsInserted, frmMain, [] {
    if (grid().RowCount() == 2) QTimer::singleShot(0, frmMain, [] { frmMain->close(); });
  });
  frmMain->AddFolder();
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_EQ(grid().RowCount(), 2);
  EXPECT_EQ(PlayerState.LastAddDir, "");
}
