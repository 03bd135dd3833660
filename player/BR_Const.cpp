#include "BR_Const.h"

#include "base/ProgramFolder.h"

TMediaPlayer PlayerState = InitialPlayerState();

std::string DefaultPlaylistPath() { return ProgramFolder() + "/playlists/Playlist.brl"; }

TMediaPlayer InitialPlayerState() {
  TMediaPlayer state;
  state.PlaylistFile = DefaultPlaylistPath();
  state.Untitled = true;
  return state;
}
