// TEMPORARY: the few playlist operations the playback branch calls, so that it links and its tests
// run. The playlist branch brings the real ones; drop this file when merging it.

#include <sys/stat.h>

#include "BR_Const.h"
#include "BR_Main.h"
#include "BR_TrackTime.h"
#include "Exceptions.h"

void TfrmMain::AppendTrack(const std::string& path) {
  ++PlayerState.Count;
  gvPlaylist->AddRows(1);
  const int row = PlayerState.Count - 1;
  gvPlaylist->SetCellInteger(0, row, PlayerState.Count);
  gvPlaylist->SetCellAnsi(1, row, ReadTitle(path));
  gvPlaylist->SetCellAnsi(2, row, PlayerState.FastAdd ? "--:--" : ReadLength(path, false));
  gvPlaylist->SetCellAnsi(5, row, path);
  PlayerState.Modified = true;
}

std::string TfrmMain::ReadTitle(const std::string& path) {
  // The ID3v2 reader fails on a file too short for its header.
  struct stat info;
  if (PlayerState.ReadID3v2 && stat(path.c_str(), &info) == 0 && info.st_size < 10)
    throw EReadError("Stream read error");
  if (PlayerState.ReadID3v1) {
    ID3v1.SetFileName(path);
    if (ID3v1.HasTag()) return ID3v1.Artist() + " - " + ID3v1.SongName();
  }
  std::string name = path.substr(path.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string TfrmMain::ReadLength(const std::string& path, bool isCurrentRow) {
  if (isCurrentRow) return FormatTrackTime(MediaPlayer->Length());
  try {
    MediaLength->Close();
    MediaLength->SetFileName(path);
    MediaLength->Open();
    const int length = MediaLength->Length();
    MediaLength->Close();
    return FormatTrackTime(length);
  } catch (const std::exception&) {
    return "00:00";
  }
}

void TfrmMain::RenumberPlaylist() {
  for (int row = 0; row < gvPlaylist->RowCount(); ++row)
    gvPlaylist->SetCellInteger(0, row, row + 1);
}

void TfrmMain::RemoveRow(int row) {
  if (row < 0 || row >= gvPlaylist->RowCount()) return;
  --PlayerState.Count;
  if (PlayerState.Current >= PlayerState.Count) PlayerState.Current = -1;
  PlayerState.Modified = true;
  gvPlaylist->DeleteRow(row);
  RenumberPlaylist();
  if (row < PlayerState.Current) --PlayerState.Current;
}
