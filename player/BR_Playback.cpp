// Playing the playlist: starting a row, play/pause, stop, previous/next under repeat and shuffle,
// the end-of-track advance, seeking and the time display.

#include <QAbstractButton>
#include <QAction>
#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

#include "BR_Const.h"
#include "BR_Main.h"
#include "BR_Progress.h"
#include "BR_TrackTime.h"
#include "base/FileUtils.h"
#include "base/TextCodec.h"

namespace {

// A chain of skipped rows ends after this many failed opens in a row even in a longer playlist:
// each failed open keeps the window busy for a moment.
constexpr int kMaxFailedOpens = 32;

// A row from 0 to count - 1, every row as likely as the others; the row just played may come
// again. The generator is seeded afresh from the high-resolution clock for every pick.
int randomRow(int count) {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
  std::mt19937 generator(seed);
  return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

enum class TStep { Prior, Next };

// The row that a previous or next step goes to from the current row under the repeat and shuffle
// rules, without playing it; nullopt where the step does nothing.
std::optional<int> chooseRow(const TMediaPlayer& state, TStep step) {
  if (state.Count == 0) return std::nullopt;
  if (state.Shuffle) {
    if (state.Count == 1) return std::nullopt;
    return randomRow(state.Count);
  }
  const bool next = step == TStep::Next;
  if (next ? state.Current < state.Count - 1 : state.Current > 0)
    return state.Current + (next ? 1 : -1);
  if (state.Repeat) return next ? 0 : state.Count - 1;
  return std::nullopt;
}

}  // namespace

void TfrmMain::setUpPlayback() {
  MediaPlayer->OnNotify = [this] { MediaPlayerNotify(); };
  timerTTime->OnTimer = [this] { timerTTimeTimer(); };
  tbFile->OnStopChanged = [this] { tbFileStopChanged(); };
  gvPlaylist->OnDblClick = [this] { gvPlaylistDblClick(); };
  gvPlaylist->OnCellClick = [this](int column, int row) { gvPlaylistCellClick(column, row); };
  connect(btPlay, &QAbstractButton::clicked, this, &TfrmMain::btPlayClick);
  connect(btStop, &QAbstractButton::clicked, this, &TfrmMain::btStopClick);
  connect(btPrior, &QAbstractButton::clicked, this, &TfrmMain::btPriorClick);
  connect(btNext, &QAbstractButton::clicked, this, &TfrmMain::btNextClick);
  connect(btShuffle, &QAbstractButton::clicked, this, &TfrmMain::btShuffleClick);
  connect(btRepeat, &QAbstractButton::clicked, this, &TfrmMain::btRepeatClick);
  connect(PlayPause1, &QAction::triggered, this, &TfrmMain::PlayPause1Click);
  connect(Stop1, &QAction::triggered, this, &TfrmMain::Stop1Click);
  connect(Prior1, &QAction::triggered, this, &TfrmMain::Prior1Click);
  connect(Next1, &QAction::triggered, this, &TfrmMain::Next1Click);
}

void TfrmMain::showPlaying(bool playing) {
  btPlay->SetGlyph(playing ? btPlay->GlyphDown() : btPlay->GlyphDisabled());
}

void TfrmMain::PlayIndex(int index) {
  // A row that fails to open is skipped for the row a next step chooses, as NextTrack would. The
  // chain ends once as many opens in a row have failed as the playlist has rows, or
  // kMaxFailedOpens: the last failed row stays current and nothing plays.
  const int maxFailedOpens = std::min(PlayerState.Count, kMaxFailedOpens);
  int failedOpens = 0;
  for (int row = index; startRow(row) == TRowStart::OpenFailed;) {
    PlayerState.Current = row;
    gvPlaylist->Refresh();
    if (++failedOpens >= maxFailedOpens) return;
    const std::optional<int> next = chooseRow(PlayerState, TStep::Next);
    if (!next) return;
    row = PlayerState.Current = *next;
  }
}

TfrmMain::TRowStart TfrmMain::startRow(int index) {
  if (index < 0 || index >= gvPlaylist->RowCount()) return TRowStart::NotStarted;
  const std::string path = gvPlaylist->GetCellPath(pcPath, index);
  // Only a regular file can be played: a pipe or a device would hold the window in GStreamer's
  // open.
  if (PathKindOf(path) != TPathKind::RegularFile) return TRowStart::NotStarted;
  try {
    openRow(index, path);
    MediaPlayer->Play();
    PlayerState.Started = true;
    PlayerState.Paused = false;
    PlayerState.Stopped = false;
    showPlaying(true);
    SetTrayText(gvPlaylist->GetCellAnsi(pcTitle, index));
    timerTTime->SetEnabled(true);
    showOpenedRow();
  } catch (const std::exception&) {
    // As a rule the file did not open: silently skipped by the caller.
    return TRowStart::OpenFailed;
  }
  return TRowStart::Started;
}

void TfrmMain::openRow(int row, const std::string& path) {
  timerTTime->SetEnabled(false);
  MediaPlayer->SetNotify(false);
  MediaPlayer->Close();
  MediaPlayer->SetFileName(path);
  MediaPlayer->Open();
  PlayerState.Current = row;
  lbFile->setText(AnsiToQString(gvPlaylist->GetCellAnsi(pcTitle, row)));
  lbFile->adjustSize();
  UpdateTimeDisplay();
}

void TfrmMain::showOpenedRow() {
  tbFile->SetMaximum(MediaPlayer->Length());
  gvPlaylist->ScrollRowIntoView(PlayerState.Current);
  gvPlaylist->Refresh();
  MediaPlayer->SetNotify(true);
}

void TfrmMain::PlayPause() {
  TMediaPlayer& state = PlayerState;
  if (!state.Started && state.Current == -1) {
    PlayIndex(gvPlaylist->FocusedRow());
  } else if (state.Started && !state.Paused && state.Stopped) {
    MediaPlayer->Play();
    state.Stopped = false;
    showPlaying(true);
    timerTTime->SetEnabled(true);
  } else if (state.Started && !state.Paused) {
    timerTTime->SetEnabled(false);
    MediaPlayer->Pause();
    state.Paused = true;
    showPlaying(false);
  } else if (state.Started) {
    MediaPlayer->Play();
    state.Paused = false;
    showPlaying(true);
    timerTTime->SetEnabled(true);
  } else if (state.Current >= 0 && state.Current < state.Count) {
    // A track opened at start-up and not played yet.
    MediaPlayer->Play();
    state.Stopped = false;
    state.Paused = false;
    state.Started = true;
    showPlaying(true);
    timerTTime->SetEnabled(true);
  }
}

void TfrmMain::StopPlayback() {
  timerTTime->SetEnabled(false);
  MediaPlayer->Stop();
  MediaPlayer->Rewind();
  PlayerState.Paused = false;
  PlayerState.Stopped = true;
  showPlaying(false);
  UpdateTimeDisplay();
}

// The chosen row is current before it is tried: a row whose file is missing stays current.
void TfrmMain::PriorTrack() {
  if (const std::optional<int> row = chooseRow(PlayerState, TStep::Prior))
    PlayIndex(PlayerState.Current = *row);
}

void TfrmMain::NextTrack() {
  if (const std::optional<int> row = chooseRow(PlayerState, TStep::Next))
    PlayIndex(PlayerState.Current = *row);
}

void TfrmMain::ToggleShuffle() {
  PlayerState.Shuffle = !PlayerState.Shuffle;
  btShuffle->SetGlyph(PlayerState.Shuffle ? btShuffle->GlyphDown() : btShuffle->GlyphDisabled());
}

void TfrmMain::ToggleRepeat() {
  PlayerState.Repeat = !PlayerState.Repeat;
  btRepeat->SetGlyph(PlayerState.Repeat ? btRepeat->GlyphDown() : btRepeat->GlyphDisabled());
}

void TfrmMain::UpdateTimeDisplay() {
  lbTime->setText(AnsiToQString(FormatTrackTime(MediaPlayer->Position()) + "/" +
                                FormatTrackTime(MediaPlayer->Length())));
  // A length that grew while the track plays (it was only estimated) takes the bar's end along.
  if (MediaPlayer->Length() > tbFile->Maximum()) tbFile->SetMaximum(MediaPlayer->Length());
  // The thumb the user holds is not moved under the mouse: the seek goes where it is let go.
  if (!tbFile->isSliderDown()) tbFile->SetPosition(MediaPlayer->Position());
  const int image =
      ProgressImageIndex(ProgressPercent(MediaPlayer->Position(), MediaPlayer->Length()));
  if (image == TrayIcon->IconIndex()) return;
  TrayIcon->SetIconIndex(image);
  TrayIcon->BackgroundIcon() = ImageList2.Image(image);
}

void TfrmMain::MediaPlayerNotify() {
  // A notice may belong to a play that a later command ended, or to a device closed since: only a
  // device standing at its end advances.
  if (MediaPlayer->DeviceID() != 0 && MediaPlayer->Position() == MediaPlayer->Length() &&
      PlayerState.Started && PlayerState.UsePlaylist)
    NextTrack();
  MediaPlayer->SetNotify(true);
}

void TfrmMain::tbFileStopChanged() {
  if (!PlayerState.Started || PlayerState.Paused || PlayerState.Stopped) return;
  const int length = MediaPlayer->Length();
  MediaPlayer->SetPosition(length > tbFile->Position() ? tbFile->Position() : length - 1);
  MediaPlayer->Play();
}

void TfrmMain::gvPlaylistDblClick() { PlayIndex(gvPlaylist->FocusedRow()); }

// The click has already focused the row, so the focused row is the clicked one.
void TfrmMain::gvPlaylistCellClick(int column, int /*row*/) {
  if (column == pcPlay)
    PlayIndex(gvPlaylist->FocusedRow());
  else if (column == pcDelete)
    RemoveRow(gvPlaylist->FocusedRow());
}

void TfrmMain::btPlayClick() { PlayPause(); }
void TfrmMain::btStopClick() { StopPlayback(); }
void TfrmMain::btPriorClick() { PriorTrack(); }
void TfrmMain::btNextClick() { NextTrack(); }
void TfrmMain::btShuffleClick() { ToggleShuffle(); }
void TfrmMain::btRepeatClick() { ToggleRepeat(); }
void TfrmMain::PlayPause1Click() { PlayPause(); }
void TfrmMain::Stop1Click() { StopPlayback(); }
void TfrmMain::Prior1Click() { PriorTrack(); }
void TfrmMain::Next1Click() { NextTrack(); }
void TfrmMain::timerTTimeTimer() { UpdateTimeDisplay(); }
