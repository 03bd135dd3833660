// One key released in the search window's box and one in the main window's type-ahead box, on a
// playlist of 100,000 rows with titles of mixed ASCII and accented letters, in milliseconds per
// key until the shown window has repainted what changed. A key must not lag a frame: the goal is
// under 16 ms for both.
//
// The windows are shown on DISPLAY's X server (see README.md). Every key switches the system beep
// off; the bell of that display is given back as it was found.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Search.h"
#include "BR_SystemBeep.h"
#include "TempDir.h"
#include "base/ProgramFolder.h"
#include "ui/MessageBox.h"

namespace {

constexpr int kRowCount = 100000;

const std::vector<std::string> kArtists = {
    "Édith Piaf",      "Sigur Rós",   "Björk",     "Motörhead",       "Beyoncé",     "Mötley Crüe",
    "Queen",           "The Beatles", "Daft Punk", "Françoise Hardy", "Céline Dion", "Los Lobos",
    "Ennio Morricone", "Zaz",         "Røyksopp",  "Ane Brun",        "Mañá",        "Nena",
    "Die Ärzte",       "Miles Davis",
};
const std::vector<std::string> kSongs = {
    "La Vie en Rose",
    "Hoppípolla",
    "Jóga",
    "Ace of Spades",
    "Déjà Vu",
    "Kickstart My Heart",
    "Bohemian Rhapsody",
    "Here Comes the Sun",
    "Around the World",
    "Tous les garçons et les filles",
    "My Heart Will Go On",
    "La Bamba",
    "Il buono, il brutto",
    "Je veux",
    "Eple",
    "Do You Remember",
    "Corazón espinado",
    "99 Luftballons",
    "Schrei nach Liebe",
    "So What",
    "Señorita",
    "Ça plane pour moi",
    "Für Elise",
    "Ölümüne Sevda",
};

// Shows window on the display and waits (at most seconds) until the X server has exposed it.
void showAndWait(QWidget& window) {
  window.show();
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 5000 &&
         !(window.windowHandle() != nullptr && window.windowHandle()->isExposed()))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QCoreApplication::processEvents();
}

// A first instance's windows over a program folder of its own, the playlist filled.
class Player {
 public:
  Player() {
    for (const char* side : {"data", "playlists", "runtime"})
      std::filesystem::create_directories(folder_ + "/" + side);
    std::filesystem::permissions(folder_ + "/runtime", std::filesystem::perms::owner_all);
    SetProgramFolderForTesting(folder_);
    setenv("XDG_RUNTIME_DIR", (folder_ + "/runtime").c_str(), 1);
    RememberSystemBeep();
    SetMessageBoxHook([](TMessageBoxKind, const std::string&) { return int(mrNo); });
    CreateForms();
    TGridView& grid = *frmMain->gvPlaylist;
    grid.BeginUpdate();
    grid.AddRows(kRowCount);
    for (int row = 0; row < kRowCount; ++row) {
      const size_t artist = size_t(row) % kArtists.size();
      const size_t song = size_t(row) / kArtists.size() % kSongs.size();
      grid.SetCellInteger(pcNumber, row, row + 1);
      grid.SetCellAnsi(pcTitle, row, kArtists[artist] + " - " + kSongs[song]);
      grid.SetCellPath(pcPath, row, "/music/track" + std::to_string(row) + ".mp3");
    }
    grid.EndUpdate();
    PlayerState.Count = kRowCount;
    for (QWidget* window : {static_cast<QWidget*>(frmMain), static_cast<QWidget*>(frmSearch)})
      showAndWait(*window);
  }
  ~Player() {
    RestoreSystemBeep();
    DestroyForms();
    SetMessageBoxHook(nullptr);
    SetProgramFolderForTesting("");
  }

 private:
  TempDir dir_;
  const std::string folder_ = dir_.path();
};

// Types text into box, then releases its last key once per iteration, as the user's last
// keystroke, and lets the message loop paint what the key changed.
void releaseKeys(benchmark::State& state, QLineEdit* box, const QString& text) {
  box->window()->activateWindow();
  box->setFocus();
  box->setText(text);
  QCoreApplication::processEvents();
  const QChar last = text.back();
  for (auto _ : state) {
    QKeyEvent release(QEvent::KeyRelease, last.toUpper().unicode(), {}, QString(last));
    QCoreApplication::sendEvent(box, &release);
    QCoreApplication::processEvents();
  }
}

const char* const kTexts[] = {"zzq", "rós", "Hear", "e"};

// Search window: the whole playlist is searched and the results listed, so a text that most titles
// contain ("e") costs the most.
void BM_SearchWindowKey(benchmark::State& state) {
  Player player;
  const QString text = QString::fromUtf8(kTexts[state.range(0)]);
  releaseKeys(state, frmSearch->edSearch, text);
  state.SetLabel(text.toStdString() + ": " + std::to_string(frmSearch->gvResults->RowCount()) +
                 " results");
}
BENCHMARK(BM_SearchWindowKey)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Type-ahead box: the pass stops at the first match, so a text no title begins with costs the
// most.
void BM_TypeAheadKey(benchmark::State& state) {
  Player player;
  const QString text = QString::fromUtf8(kTexts[state.range(0)]);
  releaseKeys(state, frmMain->edSearch, text);
  const TGridView& playlist = *frmMain->gvPlaylist;
  state.SetLabel(text.toStdString() + (playlist.SelectedCount() == 0
                                           ? ": no title begins so"
                                           : ": row " + std::to_string(playlist.FocusedRow())));
}
BENCHMARK(BM_TypeAheadKey)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
