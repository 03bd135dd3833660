// The "File" menu's playlist commands: New, Open, Save and Save as, the save question, and the
// caption that names the playlist file.

#include "BR_Const.h"
#include "BR_Main.h"
#include "BR_PathNames.h"
#include "base/FileUtils.h"
#include "base/TextCodec.h"
#include "ui/MessageBox.h"
#include "ui/grid/GridTextFile.h"

namespace {

constexpr char kPlaylistFilter[] = "Brindle Playlist|*.brl|All|*.*";
constexpr char kPlaylistExtension[] = "*.brl";
constexpr QChar kFieldSeparator = u',';
// Far beyond any playlist, and small enough that opening a file of tiny rows stays quick.
constexpr int kMaxPlaylistRows = 1000000;
constexpr char kSaveQuestion[] = "Playlist has been changed. Save?";

QString namedCaption(const std::string& playlistFile) {
  return AnsiToQString(std::string(kProgramCaption) + " - " +
                       FileNameWithoutExtension(playlistFile));
}

}  // namespace

void TfrmMain::setUpPlaylistFile() {
  OpenDialog2.SetTitle("Open");
  OpenDialog2.SetFilter(kPlaylistFilter);
  OpenDialog2.SetDefaultExt(kPlaylistExtension);
  OpenDialog2.SetOptions(ofPathMustExist | ofFileMustExist | ofNoReadOnlyReturn | ofEnableSizing);
  SaveDialog1.SetTitle("Save as ...");
  SaveDialog1.SetFilter(kPlaylistFilter);
  SaveDialog1.SetDefaultExt(kPlaylistExtension);
  SaveDialog1.SetOptions(ofOverwritePrompt | ofNoReadOnlyReturn | ofEnableSizing);

  connect(New1, &QAction::triggered, this, &TfrmMain::New1Click);
  connect(Open1, &QAction::triggered, this, &TfrmMain::Open1Click);
  connect(Save1, &QAction::triggered, this, &TfrmMain::Save1Click);
  connect(Saveas1, &QAction::triggered, this, &TfrmMain::Saveas1Click);
}

void TfrmMain::New1Click() { NewPlaylist(); }

void TfrmMain::Open1Click() {
  OpenDialog2.SetInitialDir(PlayerState.LastSaveDir);
  if (!OpenDialog2.Execute()) return;
  LoadPlaylist(OpenDialog2.FileName());
  PlayerState.LastSaveDir = ExtractFileDir(OpenDialog2.FileName());
}

void TfrmMain::Save1Click() {
  if (PlayerState.Untitled) {
    SavePlaylistAs();
  } else {
    SavePlaylistTo(PlayerState.PlaylistFile);
  }
}

void TfrmMain::Saveas1Click() { SavePlaylistAs(); }

// A failed save inside the question leaves here with the playlist as it was.
void TfrmMain::NewPlaylist() {
  ConfirmSavePlaylist();
  setUntitledPlaylist();
}

void TfrmMain::setUntitledPlaylist() {
  gvPlaylist->ClearRows();
  PlayerState.PlaylistFile = DefaultPlaylistPath();
  PlayerState.Untitled = true;
  PlayerState.Modified = false;
  PlayerState.Count = 0;
  PlayerState.Current = -1;
  setWindowTitle(kProgramCaption);
}

void TfrmMain::LoadPlaylist(const std::string& fileName) {
  gvPlaylist->ClearRows();
  try {
    TCustomGridViewControl::LoadFromTextFile(*gvPlaylist, fileName, kFieldSeparator,
                                             kMaxPlaylistRows);
  } catch (...) {
    // The rows read so far stay, but they are neither the file that failed nor the playlist
    // before it: the playlist names no file, so the next Save asks where to write them.
    PlayerState.Count = gvPlaylist->RowCount();
    PlayerState.Current = -1;
    PlayerState.PlaylistFile = DefaultPlaylistPath();
    PlayerState.Untitled = true;
    PlayerState.Modified = true;
    setWindowTitle(kProgramCaption);
    throw;
  }
  PlayerState.Count = gvPlaylist->RowCount();
  PlayerState.Current = -1;
  PlayerState.PlaylistFile = fileName;
  PlayerState.Untitled = false;
  PlayerState.Modified = false;
  setWindowTitle(namedCaption(fileName));
}

// The writer raises before anything changes when the file cannot be written.
void TfrmMain::SavePlaylistTo(const std::string& fileName) {
  TCustomGridViewControl::SaveToTextFile(*gvPlaylist, fileName, kFieldSeparator);
  PlayerState.PlaylistFile = fileName;
  PlayerState.Untitled = false;
  PlayerState.Modified = false;
  setWindowTitle(namedCaption(fileName));
}

void TfrmMain::SavePlaylistAs() {
  if (gvPlaylist->RowCount() == 0) return;
  SaveDialog1.SetInitialDir(PlayerState.LastSaveDir);
  if (!SaveDialog1.Execute()) return;
  SavePlaylistTo(SaveDialog1.FileName());
  PlayerState.LastSaveDir = ExtractFileDir(SaveDialog1.FileName());
}

// The answer never cancels the caller, not even a cancelled save dialog.
void TfrmMain::ConfirmSavePlaylist() {
  if (!PlayerState.Modified) return;
  if (ConfirmYesNo(kSaveQuestion) != mrYes) return;
  if (PlayerState.Untitled) {
    SavePlaylistAs();
  } else {
    SavePlaylistTo(PlayerState.PlaylistFile);
  }
}
