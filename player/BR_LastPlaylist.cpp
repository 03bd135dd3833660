// The playlist at start and close: the playlist or audio file named on the command line, the last
// playlist with its loaded track reopened, and what the close remembers of them.

#include "BR_Const.h"
#include "BR_Main.h"
#include "BR_Program.h"
#include "BR_Settings.h"
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/ProgramParameters.h"

namespace {
constexpr char kSection[] = "Playlist";
constexpr char kNoPlaylist[] = "none";
constexpr char kPlaylistExtension[] = ".brl";
}  // namespace

// Only the first parameter counts. An error leaves the start-up sequence: a playlist that fails to
// load is not followed by the audio file.
void TfrmMain::loadStartPlaylist() {
  startPlaylistChosen_ = true;
  const std::string parameter = CommandLinePath(ParamStr(1));
  if (ExtractFileExt(parameter) == kPlaylistExtension) {
    LoadPlaylist(parameter);
  } else if (!parameter.empty()) {
    LoadLastPlaylist();
    AppendTrack(parameter);
    PlayIndex(PlayerState.Count - 1);
  } else if (!LoadLastPlaylist()) {
    setUntitledPlaylist();
  }
}

bool TfrmMain::LoadLastPlaylist() {
  const TIniFile ini(SettingsFilePath());
  const std::string lastPlaylist = ini.ReadString(kSection, "LastPL", kNoPlaylist);
  if (lastPlaylist == kNoPlaylist) return false;
  LoadPlaylist(lastPlaylist);
  const int lastId = ini.ReadInteger(kSection, "LastID", 0);
  if (lastId < 0 || lastId >= PlayerState.Count) return true;
  // Opened, not played: Play then starts it from its beginning. Only a regular file, as for
  // playing: a pipe or device in its place opens no track.
  const std::string path = gvPlaylist->GetCellPath(pcPath, lastId);
  if (PathKindOf(path) == TPathKind::RegularFile) {
    openRow(lastId, path);
    showOpenedRow();
  }
  return true;
}

// The flags count as they are after the question: a playlist just saved under a new name is
// titled and unchanged. A changed playlist the user chose not to save leaves the section alone.
void TfrmMain::SavePlaylistState(TIniFile& ini) {
  ConfirmSavePlaylist();
  const TMediaPlayer& state = PlayerState;
  if (state.Untitled) {
    // A start-up that stopped before choosing its playlist has not replaced the last one.
    if (startPlaylistChosen_) ini.WriteString(kSection, "LastPL", kNoPlaylist);
  } else if (!state.Modified) {
    ini.WriteString(kSection, "LastPL", state.PlaylistFile);
    ini.WriteInteger(kSection, "LastID", state.Current);
  }
}
