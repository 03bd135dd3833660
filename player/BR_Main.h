#pragma once

// The main window: playlist, playback panel, menus and the start-up and close sequences.
// Everything here runs on the user-interface thread.

#include <QMainWindow>
#include <QMenu>
#include <exception>
#include <memory>

#include "BR_PlaylistColumns.h"
#include "TagId3v1.h"
#include "TagId3v2.h"
#include "media/MediaPlayer.h"
#include "ui/FileDialogs.h"
#include "ui/ImageList.h"
#include "ui/TextTrayIcon.h"
#include "ui/Timer.h"
#include "ui/VirtualKeys.h"
#include "ui/WindowClassRegistration.h"
#include "ui_frmMain.h"
#include "winapi/WinTypes.h"

// The main window's form style: fsStayOnTop keeps it above other windows.
enum TFormStyle { fsNormal, fsStayOnTop };

class TIniFile;

class TfrmMain : public QMainWindow, public Ui::frmMain {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The create event: runs the start-up sequence; an error in a step is shown in the error box and
  // ends the sequence, the window is still created.
  void FormCreate();
  // The start-up sequence, steps in order; an error leaves at the failing step.
  void InitPlayer();
  // The close sequence; an error leaves it and the close is abandoned. Steps 1 and 2 write the
  // settings file in one replace, so a close that fails leaves the file as it was.
  void FormClose();
  // Step 2 and 3 of the close sequence: the settings into settings, which is then written, and
  // the system beep back on.
  void ClosePlayer(TIniFile& settings);

  // The settings file's sections "Brindle", "ID3" and "Wake" into the state record and the
  // controls, and back. Loading raises EConvertError for a stored time that does not parse;
  // saving raises EIniFileException when the file cannot be written.
  void LoadSettings();
  void SaveSettings(TIniFile& settings);

  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);

  // The message of a second start (WParam the text's length, LParam the atom holding it): appends
  // the handed-over text as one row and scrolls it into view; nothing plays.
  void WMACTIVATEQMBR(TMessage& message);

  // Menu handlers.
  void Exit1Click();
  void About1Click();
  void Kopieren1Click();
  // Fills the options window from the running settings and shows it (BR_OptGen.cpp).
  void General1Click();

  // The playlist at start and close (BR_LastPlaylist.cpp).
  // Reopens the playlist the settings file names in [Playlist] "LastPL" and opens its track
  // "LastID" without playing it, when that row's file exists. False only for "LastPL" "none";
  // errors of the playlist file and of the media device go on to the caller.
  bool LoadLastPlaylist();
  // Close step 1: the save question for a changed playlist, then [Playlist] "LastPL" and "LastID"
  // for the next start, into settings. A failed save goes on to the caller, which abandons the
  // close.
  void SavePlaylistState(TIniFile& settings);

  // Playlist rows, titles and lengths (BR_Playlist.cpp).
  // Appends a row numbered Count + 1 with the path's title, its length ("--:--" with FastAdd) and
  // the path, and sets Modified. An error of a tag reader still completes the row, titled by the
  // file name, and then goes on to the caller; a caller that adds many files catches it, goes on
  // with the next file and shows the error once at the end.
  void AppendTrack(const std::string& path);
  // The display title: "Artist - Title" from the switched-on tag readers in ID3Priority's order,
  // else the file name without extension. Errors of a tag reader reach the caller.
  std::string ReadTitle(const std::string& path);
  // The length as FormatTrackTime gives it. isCurrentRow: of the track open in MediaPlayer
  // (EMCIDeviceError when none is open); otherwise measured by MediaLength, "00:00" on any error.
  std::string ReadLength(const std::string& path, bool isCurrentRow);
  void RenumberPlaylist();
  // Removes row (nothing when it is no row); Current keeps naming the loaded track, -1 once its
  // row is gone.
  void RemoveRow(int row);
  void gvPlaylistCellColoring(int column, int row, QColor& color);
  void gvPlaylistSortColumn(int column);
  void Remove1Click();
  void Refresh1Click();
  void RefreshAll1Click();
  void RefreshAll2Click();
  void MoveUp1Click();
  void MoveDown1Click();
  void File2Click();
  void Length1Click();
  void Path1Click();

  // Playlist file commands (BR_PlaylistFile.cpp).
  void New1Click();
  void Open1Click();
  void Save1Click();
  void Saveas1Click();
  void NewPlaylist();
  // Replaces the rows by the file's; no row is current. An error (EInOutError, EConvertError)
  // goes on to the caller after the rows read so far are kept in an untitled, modified playlist.
  void LoadPlaylist(const std::string& fileName);
  // Writes the rows to the file and names the playlist after it; EInOutError before anything
  // changes when it cannot be written.
  void SavePlaylistTo(const std::string& fileName);
  void SavePlaylistAs();
  void ConfirmSavePlaylist();

  // Adding files and folders (BR_AddFiles.cpp).
  void Add1Click();
  void AddDir1Click();
  void AddFiles();
  void AddFolder();

  // Playback control (BR_Playback.cpp).
  void PlayIndex(int index);
  void PlayPause();
  void StopPlayback();
  void PriorTrack();
  void NextTrack();
  void ToggleShuffle();
  void ToggleRepeat();
  void UpdateTimeDisplay();
  void MediaPlayerNotify();
  void tbFileStopChanged();
  void gvPlaylistDblClick();
  void gvPlaylistCellClick(int column, int row);
  void btPlayClick();
  void btStopClick();
  void btPriorClick();
  void btNextClick();
  void btShuffleClick();
  void btRepeatClick();
  void PlayPause1Click();
  void Stop1Click();
  void Prior1Click();
  void Next1Click();
  void timerTTimeTimer();

  // Master volume and mute (BR_Sound.cpp). Errors of the mixer reach the caller.
  void ToggleSound();
  void sdSoundChange();
  void btSoundClick();

  // Keyboard shortcuts (BR_ShortcutKeys.cpp). FormKeyDown previews every key of the window and its
  // controls: Key is its virtual-key code (left unchanged), Shift its shift states.
  void FormKeyDown(WORD& Key, TShiftState Shift);
  void Shortcuts1Click();

  // Tray icon (BR_Tray.cpp).
  void SetTrayText(const std::string& text);
  void timerTrayTextTimer();
  void TrayIconDblClick();
  void Open2Click();
  void Exit2Click();

  // Search (BR_SearchBox.cpp): the type-ahead box and the search window's opener.
  void edSearchKeyUp(WORD& Key);
  void Search1Click();

  // Wake alarm (BR_WakeAlarm.cpp). Arming and disarming always switch WakeArmed, timerWake and
  // imClock together; arming also sets imClock's hint to the alarm time, disarming gives the wake
  // window's btWake its plain clock.
  void Wake1Click();
  void ArmWake();
  void DisarmWake();
  void timerWakeTimer();

  // Pop-up menus and components without a place on the window.
  QMenu* pmPlaylist;
  // The tray icon's menu has no widget parent, so that disabling the window while a secondary
  // window is shown leaves it usable.
  std::unique_ptr<QMenu> pmTray;
  QMenu* pmFile;
  TImageList ImageList1{16, 16};
  TImageList ImageList2{16, 16};
  TTimer* timerTTime;
  TTimer* timerTrayText;
  TTimer* timerWake;
  // Declared after pmTray and ImageList2: the icon goes before the menu and images it shows.
  std::unique_ptr<TTextTrayIcon> TrayIcon;
  // The component that plays the tracks, and the one that only measures lengths.
  TMediaPlayerComponent* MediaPlayer;
  TMediaPlayerComponent* MediaLength;
  TOpenDialog OpenDialog1;  // audio files to add
  TOpenDialog OpenDialog2;  // a playlist to open
  TSaveDialog SaveDialog1;  // a playlist file to save to
  TTagId3v1 ID3v1;
  TTagID3v2 ID3v2;
  // The text scroll's start offset, and its bound on the left at its negative.
  int TrayScrollStart = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TFormStyle formStyle_ = fsNormal;
  bool settingsWriteFailed_ = false;  // the last close failed to write the settings file
  // Makes the window findable by a second start; created last, once the window is complete.
  std::unique_ptr<TWindowClassRegistration> windowClass_;

  void setUpWindow();
  void setUpPictures();
  void setUpPopupMenus();
  void setUpMenuPictures();
  void setUpTimers();
  void setUpComponents();
  void connectHandlers();
  // The playlist grid and its commands (BR_Playlist.cpp), the playlist file dialogs and commands
  // (BR_PlaylistFile.cpp).
  void setUpPlaylist();
  void setUpPlaylistFile();
  // The untitled playlist: no rows, the default path, not modified, no track; the plain caption.
  void setUntitledPlaylist();

  // Start-up step 5: the playlist or audio file of the first parameter, else the last playlist,
  // else the untitled one (BR_LastPlaylist.cpp).
  void loadStartPlaylist();
  // Step 5 has run, so the playlist state is this start's choice: without it the close keeps the
  // stored last playlist.
  bool startPlaylistChosen_ = false;

  // Lets the message loop handle every waiting message once. False when the window was closed or
  // destroyed meanwhile: the caller must then stop at once and touch the window no more.
  bool letMessageLoopRun();
  bool closed_ = false;  // the close went through; long loops stop

  // Adding files and folders (BR_AddFiles.cpp).
  void setUpAdding();
  // The first tag error of an add: the add goes on with the next file and shows it once at its end.
  class TAddErrors {
   public:
    // Appends the row; a tag error is kept (the first only) and not raised.
    void appendTrack(TfrmMain& window, const std::string& path);
    // Raises the kept error, if any.
    void raiseFirst() const;

   private:
    std::exception_ptr first_;
  };
  // Appends every file of folder; false when the window closed meanwhile.
  bool appendFolderFiles(const std::string& folder, TAddErrors& errors);
  // Appends the files of every folder below folder; false when the window closed meanwhile.
  bool addSubfolders(const std::string& folder, TAddErrors& errors);

  // Playback control (BR_Playback.cpp).
  enum class TRowStart { NotStarted, Started, OpenFailed };
  void setUpPlayback();
  // Steps 1 to 9 of starting a row; an error in them gives OpenFailed and changes nothing more.
  TRowStart startRow(int index);
  // What starting a row and reopening the last track share: openRow opens path on MediaPlayer
  // (its error goes on to the caller), makes row current and shows its title and time;
  // showOpenedRow sets the seek bar to the track, scrolls the row into view in the current-row
  // colour and arms the end-of-track notice.
  void openRow(int row, const std::string& path);
  void showOpenedRow();
  void showPlaying(bool playing);

  // Tray icon (BR_Tray.cpp).
  void setUpTray();

  // Master volume and mute (BR_Sound.cpp); takeVolumeFromMaster is start-up step 3.
  void setUpSound();
  void takeVolumeFromMaster();

  // Keyboard shortcuts (BR_ShortcutKeys.cpp).
  void setUpShortcuts();
  void volumeUp();
  void volumeDown();

  void setUpSearch();
  void setUpWake();
};
