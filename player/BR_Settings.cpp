// Reading and writing the settings file's sections "Brindle", "ID3" and "Wake".

#include "BR_Settings.h"

#include "BR_Const.h"
#include "BR_Main.h"
#include "base/IniFile.h"
#include "base/ProgramFolder.h"

std::string SettingsFilePath() { return ProgramFolder() + "/data/qmbr.ini"; }

// Each read names the value to use when its key is absent, so a missing key needs no special case.
// Section and key names must match those in SaveSettings: a setting handled in only one of the two
// methods does not survive a restart.
void TfrmMain::LoadSettings() {
  const TIniFile ini(SettingsFilePath());
  TMediaPlayer& state = PlayerState;

  SetFormStyle(ini.ReadBool("Brindle", "SoT", false) ? fsStayOnTop : fsNormal);
  TrayIcon->SetMinimizeToTray(ini.ReadBool("Brindle", "MtT", true));
  state.Shuffle = ini.ReadBool("Brindle", "Shuffle", false);
  state.Repeat = ini.ReadBool("Brindle", "Repeat", true);
  state.Sound = ini.ReadBool("Brindle", "Sound", true);
  state.UsePlaylist = ini.ReadBool("Brindle", "Playlist", true);
  state.FastAdd = ini.ReadBool("Brindle", "FastAdd", false);
  state.SubDirs = ini.ReadBool("Brindle", "SubDirs", false);
  state.LastAddDir = ini.ReadString("Brindle", "LastAddDir", "");
  // Unlike LastAddDir, which starts empty, this falls back to a folder beside the program, and the
  // open and save dialogs start there.
  state.LastSaveDir = ini.ReadString("Brindle", "LastSaveDir", ProgramFolder() + "/playlists");

  state.ReadID3v1 = ini.ReadBool("ID3", "ID3v1", true);
  state.ReadID3v2 = ini.ReadBool("ID3", "ID3v2", true);
  state.ID3Priority = ini.ReadInteger("ID3", "Priority", 1);

  state.WakeTime = ini.ReadTime("Wake", "Time", 0.0);  // midnight, in any locale
  state.WakeOption = ini.ReadInteger("Wake", "Option", 1);

  // A mode that is off keeps the button's layout picture, its off look.
  if (state.Shuffle) btShuffle->SetGlyph(btShuffle->GlyphDown());
  // Repeat and Sound default to true and Shuffle to false, so with none of these keys stored, two
  // buttons get their pressed picture and btShuffle keeps its own.
  if (state.Repeat) btRepeat->SetGlyph(btRepeat->GlyphDown());
  // Only the picture is set here. The mixer is muted in takeVolumeFromMaster, which reads
  // PlayerState.Sound, so the settings must be loaded before it runs.
  if (state.Sound) btSound->SetGlyph(btSound->GlyphDown());
}

// The close writes these keys with its others in one replace of the file (FormClose).
void TfrmMain::SaveSettings(TIniFile& ini) {
  const TMediaPlayer& state = PlayerState;

  // Stay-on-top and minimize-to-tray have no copy in PlayerState; the window and the tray icon
  // hold them. A form style other than fsStayOnTop is stored as false and comes back as fsNormal.
  ini.WriteBool("Brindle", "SoT", FormStyle() == fsStayOnTop);
  ini.WriteBool("Brindle", "MtT", TrayIcon->MinimizeToTray());
  ini.WriteBool("Brindle", "Shuffle", state.Shuffle);
  ini.WriteBool("Brindle", "Repeat", state.Repeat);
  ini.WriteBool("Brindle", "Sound", state.Sound);
  ini.WriteBool("Brindle", "Playlist", state.UsePlaylist);
  ini.WriteBool("Brindle", "FastAdd", state.FastAdd);
  ini.WriteBool("Brindle", "SubDirs", state.SubDirs);
  ini.WriteString("Brindle", "LastAddDir", state.LastAddDir);
  ini.WriteString("Brindle", "LastSaveDir", state.LastSaveDir);

  ini.WriteBool("ID3", "ID3v1", state.ReadID3v1);
  ini.WriteBool("ID3", "ID3v2", state.ReadID3v2);
  ini.WriteInteger("ID3", "Priority", state.ID3Priority);

  ini.WriteTime("Wake", "Time", state.WakeTime);
  ini.WriteInteger("Wake", "Option", state.WakeOption);
}
