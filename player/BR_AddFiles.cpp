// Growing the playlist from the file system: files chosen in the open dialog, or every file of a
// chosen folder and, with SubDirs on, of the folders below it. After every row the message loop
// runs once; a window closed meanwhile ends the add at once.

#include <QAction>
#include <set>
#include <vector>

#include "BR_Const.h"
#include "BR_Main.h"
#include "base/FileUtils.h"
#include "base/FolderListing.h"

namespace {

std::string pathInFolder(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

void TfrmMain::setUpAdding() {
  OpenDialog1.SetTitle("Open");
  OpenDialog1.SetFilter("MP3|*.mp3|WAV|*.wav|All|*.*");
  OpenDialog1.SetDefaultExt("*.mp3");
  OpenDialog1.SetOptions(ofAllowMultiSelect | ofEnableSizing);
  connect(Add1, &QAction::triggered, this, &TfrmMain::Add1Click);
  connect(AddDir1, &QAction::triggered, this, &TfrmMain::AddDir1Click);
}

void TfrmMain::Add1Click() { AddFiles(); }

void TfrmMain::AddDir1Click() { AddFolder(); }

void TfrmMain::AddFiles() {
  OpenDialog1.SetInitialDir(PlayerState.LastAddDir);
  if (!OpenDialog1.Execute()) return;
  if (!FileExists(OpenDialog1.FileName())) return;
  // Taken before the first row: an add started in between uses the dialog too.
  const std::vector<std::string> files = OpenDialog1.Files();
  const std::string folder = ExtractFileDir(OpenDialog1.FileName());
  TAddErrors errors;
  for (const std::string& file : files) {
    errors.appendTrack(*this, file);
    if (!letMessageLoopRun()) return;
  }
  PlayerState.LastAddDir = folder;
  errors.raiseFirst();
}

void TfrmMain::AddFolder() {
  const std::string& lastFolder = PlayerState.LastAddDir;
  std::string folder = FolderIdOf(lastFolder) ? lastFolder : std::string();
  if (!SelectDirectory("", lastFolder + "/", folder)) return;
  if (!FolderIdOf(folder)) return;
  TAddErrors errors;
  if (!appendFolderFiles(folder, errors)) return;
  if (PlayerState.SubDirs && !addSubfolders(folder, errors)) return;
  PlayerState.LastAddDir = folder;
  errors.raiseFirst();
}

// Depth first: each subfolder's own files, then the tree below it, before the next subfolder. The
// walk keeps a stack of levels instead of recursing, each level with the subfolder list it took
// before walking any of them.
bool TfrmMain::addSubfolders(const std::string& folder, TAddErrors& errors) {
  struct Level {
    std::string path;
    std::vector<TSubfolder> subfolders;
    size_t next = 0;
  };
  // Links to folders are not followed and no folder is entered twice, so a tree that leads back
  // into itself ends.
  std::set<TFolderId> entered;
  if (const auto id = FolderIdOf(folder)) entered.insert(*id);
  std::vector<Level> levels;
  levels.push_back({folder, ListSubfolders(folder)});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.subfolders.size()) {
      levels.pop_back();
      continue;
    }
    const TSubfolder& subfolder = level.subfolders[level.next++];
    if (subfolder.IsLink || !entered.insert(subfolder.Id).second) continue;
    const std::string path = pathInFolder(level.path, subfolder.Name);
    if (!appendFolderFiles(path, errors)) return false;
    levels.push_back({path, ListSubfolders(path)});
  }
  return true;
}

bool TfrmMain::appendFolderFiles(const std::string& folder, TAddErrors& errors) {
  for (const std::string& name : ListFolderFiles(folder)) {
    errors.appendTrack(*this, pathInFolder(folder, name));
    if (!letMessageLoopRun()) return false;
  }
  return true;
}

void TfrmMain::TAddErrors::appendTrack(TfrmMain& window, const std::string& path) {
  try {
    window.AppendTrack(path);
  } catch (...) {
    if (!first_) first_ = std::current_exception();
  }
}

void TfrmMain::TAddErrors::raiseFirst() const {
  if (first_) std::rethrow_exception(first_);
}
