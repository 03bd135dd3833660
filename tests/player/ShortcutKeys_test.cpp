// The main window's key preview and Ctrl shortcuts, through real key events sent to its controls,
// and the shortcuts window. Mixer 0 is the fixture's detached one.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_About.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Search.h"
#include "BR_Shortcuts.h"
#include "PlayerFixture.h"
#include "ui/FileDialogs.h"

namespace {

constexpr auto kCtrl = Qt::ControlModifier;

QWidget* grid() { return frmMain->gvPlaylist; }
QWidget* searchBox() { return frmMain->edSearch; }
std::string caption() { return frmMain->gbCPlaying->title().toStdString(); }

// Three rows of short tracks, the second one playing.
class ShortcutKeysTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
    PlayerState.FastAdd = true;
    PlayerState.Repeat = false;
    PlayerState.Shuffle = false;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
      frmMain->AppendTrack(WriteWavFile(folder.file(name), 2000, 8000));
    frmMain->PlayIndex(1);
    SetFileDialogHook([this](const TFileDialogSettings& dialog) {
      dialogs.push_back(dialog);
      return std::vector<std::string>{};  // the user cancels
    });
  }

  void TearDown() override {
    SetFileDialogHook(nullptr);
    PlayerFixture::TearDown();
  }

  std::vector<TFileDialogSettings> dialogs;
};

// What the shortcuts change, written out so that a test compares all of it at once.
struct Observed {
  bool sound, shuffle, repeat, paused, stopped, untitled, sliderEnabled, mainEnabled, searchShown;
  int current, rows, position;
  std::string dialogs;  // the file dialogs shown: "O" open, "S" save
  size_t questions, errorBoxes;

  std::string text() const {
    std::ostringstream out;
    out << "sound " << sound << " shuffle " << shuffle << " repeat " << repeat << " paused "
        << paused << " stopped " << stopped << " untitled " << untitled << " slider enabled "
        << sliderEnabled << " main enabled " << mainEnabled << " search shown " << searchShown
        << " current " << current << " rows " << rows << " position " << position << " dialogs '"
        << dialogs << "' questions " << questions << " errors " << errorBoxes;
    return out.str();
  }
};

struct Shortcut {
  const char* name;
  QWidget* (*target)();
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  void (*change)(Observed&);  // what the shortcut changes in the state before it
};

void PrintTo(const Shortcut& shortcut, std::ostream* out) { *out << shortcut.name; }

class EachShortcut : public ShortcutKeysTest, public ::testing::WithParamInterface<Shortcut> {
 protected:
  Observed observe() const {
    std::string shown;
    for (const TFileDialogSettings& dialog : dialogs)
      shown += dialog.Kind == TFileDialogKind::Open ? "O" : "S";
    return {PlayerState.Sound,
            PlayerState.Shuffle,
            PlayerState.Repeat,
            PlayerState.Paused,
            PlayerState.Stopped,
            PlayerState.Untitled,
            frmMain->sdSound->isEnabledTo(frmMain),  // its own state, not the window's
            frmMain->isEnabled(),
            frmSearch->isVisible(),
            PlayerState.Current,
            frmMain->gvPlaylist->RowCount(),
            frmMain->sdSound->Position(),
            shown,
            confirmations.size(),
            errors.size()};
  }
};

void volumeUp(Observed& s) { s.position += 1000; }
void volumeDown(Observed& s) { s.position -= 1000; }
void paused(Observed& s) { s.paused = true; }
void stopped(Observed& s) { s.stopped = true; }

const Shortcut kShortcuts[] = {
    {"J", grid, Qt::Key_J, kCtrl,
     [](Observed& s) {
       s.searchShown = true;
       s.mainEnabled = false;
     }},
    {"N", searchBox, Qt::Key_N, kCtrl,
     [](Observed& s) {
       s.questions = 1;  // the save question, answered No
       s.rows = 0;
       s.current = -1;
       s.untitled = true;
     }},
    {"O", grid, Qt::Key_O, kCtrl, [](Observed& s) { s.dialogs = "O"; }},
    {"M", grid, Qt::Key_M, kCtrl,
     [](Observed& s) {
       s.sound = false;
       s.sliderEnabled = false;
     }},
    {"S", searchBox, Qt::Key_S, kCtrl, [](Observed& s) { s.dialogs = "S"; }},
    {"KeypadPlus", grid, Qt::Key_Plus, kCtrl | Qt::KeypadModifier, volumeUp},
    {"Plus", grid, Qt::Key_Plus, kCtrl | Qt::ShiftModifier, volumeUp},
    {"Equals", searchBox, Qt::Key_Equal, kCtrl, volumeUp},
    {"KeypadMinus", grid, Qt::Key_Minus, kCtrl | Qt::KeypadModifier, volumeDown},
    {"Minus", searchBox, Qt::Key_Minus, kCtrl, volumeDown},
    {"P", grid, Qt::Key_P, kCtrl, paused},
    {"ShiftP", searchBox, Qt::Key_P, kCtrl | Qt::ShiftModifier, paused},
    {"Up", grid, Qt::Key_Up, kCtrl, paused},
    {"H", grid, Qt::Key_H, kCtrl, stopped},
    {"Down", searchBox, Qt::Key_Down, kCtrl, stopped},
    {"Left", grid, Qt::Key_Left, kCtrl, [](Observed& s) { s.current = 0; }},
    {"Right", searchBox, Qt::Key_Right, kCtrl, [](Observed& s) { s.current = 2; }},
    {"U", searchBox, Qt::Key_U, kCtrl, [](Observed& s) { s.shuffle = true; }},
    {"R", grid, Qt::Key_R, kCtrl, [](Observed& s) { s.repeat = true; }},
    // A key without a virtual-key code (code 0) runs nothing.
    {"MediaPlay", grid, Qt::Key_MediaPlay, kCtrl, [](Observed&) {}},
};

}  // namespace

// Each Ctrl shortcut, pressed once in the grid or the search box, runs its operation once and
// nothing else; Ctrl with a multimedia key runs nothing.
TEST_P(EachShortcut, RunsItsOperation) {
  frmMain->sdSound->SetPosition(30000);
  Observed expected = observe();
  GetParam().change(expected);
  QTest::keyClick(GetParam().target(), GetParam().key, GetParam().modifiers);
  EXPECT_EQ(observe().text(), expected.text());
}

INSTANTIATE_TEST_SUITE_P(CtrlKeys, EachShortcut, ::testing::ValuesIn(kShortcuts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every key shows its code in the "Currently Playing" caption, with or without Ctrl, in any
// control; without Ctrl nothing else happens, and the key still reaches the control.
TEST_F(ShortcutKeysTest, CaptionShowsTheKeyCode) {
  QTest::keyClick(grid(), Qt::Key_Control);
  EXPECT_EQ(caption(), "17");
  QTest::keyClick(searchBox(), Qt::Key_A);
  EXPECT_EQ(caption(), "65");
  EXPECT_EQ(frmMain->edSearch->text(), "a");
  QTest::keyClick(grid(), Qt::Key_P);
  EXPECT_EQ(caption(), "80");
  EXPECT_FALSE(PlayerState.Paused);
  QTest::keyClick(grid(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(caption(), "107");
  EXPECT_EQ(frmMain->sdSound->Position(), 0);
  QTest::keyClick(grid(), Qt::Key_VolumeUp, kCtrl);  // a multimedia key has no code
  EXPECT_EQ(caption(), "0");
}

// The volume keys stop at the slider's ends: a step that does not move it raises no change.
TEST_F(ShortcutKeysTest, VolumeKeysAtTheEnds) {
  QSignalSpy changes(frmMain->sdSound, &QSlider::valueChanged);
  frmMain->sdSound->SetPosition(64500);
  QTest::keyClick(grid(), Qt::Key_Plus, kCtrl);
  EXPECT_EQ(frmMain->sdSound->Position(), 65000);
  QTest::keyClick(grid(), Qt::Key_Plus, kCtrl | Qt::KeypadModifier);
  EXPECT_EQ(changes.count(), 2);
  frmMain->sdSound->SetPosition(500);
  QTest::keyClick(grid(), Qt::Key_Minus, kCtrl);
  EXPECT_EQ(frmMain->sdSound->Position(), 0);
  QTest::keyClick(grid(), Qt::Key_Minus, kCtrl | Qt::KeypadModifier);
  EXPECT_EQ(changes.count(), 4);
}

// Ctrl+O cancelled asks nothing and leaves the playlist, the caption and LastSaveDir as they were.
TEST_F(ShortcutKeysTest, OpenCancelledChangesNothing) {
  const std::string lastSaveDir = PlayerState.LastSaveDir;
  const QString title = frmMain->windowTitle();
  QTest::keyClick(grid(), Qt::Key_O, kCtrl);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(frmMain->gvPlaylist->RowCount(), 3);
  EXPECT_TRUE(PlayerState.Modified);
  EXPECT_EQ(frmMain->windowTitle(), title);
  EXPECT_EQ(PlayerState.LastSaveDir, lastSaveDir);
}

// Ctrl+S on a playlist that has a file writes it there without a dialog.
TEST_F(ShortcutKeysTest, SaveWritesANamedPlaylist) {
  const std::string file = folder.file("playlists/Mine.brl");
  frmMain->SavePlaylistTo(file);
  frmMain->AppendTrack(folder.file("d.wav"));
  QTest::keyClick(searchBox(), Qt::Key_S, kCtrl);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_FALSE(PlayerState.Modified);
  frmMain->LoadPlaylist(file);
  EXPECT_EQ(frmMain->gvPlaylist->RowCount(), 4);
}

// A held key runs its shortcut at every repeat.
TEST_F(ShortcutKeysTest, HeldKeyRepeats) {
  frmMain->PlayIndex(0);
  for (const bool repeat : {false, true}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, kCtrl, QString(), repeat);
    QSpontaneKeyEvent::setSpontaneous(&press);
    qApp->notify(grid(), &press);  // as the system's key messages arrive
  }
  EXPECT_EQ(PlayerState.Current, 2);
}

// While a secondary window is shown neither the shortcuts nor the caption work, also for keys
// pressed in that window; once it is closed they work again.
TEST_F(ShortcutKeysTest, NothingWhileASecondaryWindowIsShown) {
  const struct {
    QAction* opener;
    TDialogForm* window;
  } windows[] = {{frmMain->About1, frmAbout},
                 {frmMain->Shortcuts1, frmShortcuts},
                 {frmMain->Search1, frmSearch}};
  for (const auto& entry : windows) {
    SCOPED_TRACE(entry.window->windowTitle().toStdString());
    QTest::keyClick(grid(), Qt::Key_Z);
    entry.opener->trigger();
    ASSERT_FALSE(frmMain->isEnabled());
    QTest::keyClick(grid(), Qt::Key_U, kCtrl);
    QTest::keyClick(searchBox(), Qt::Key_R, kCtrl);
    QTest::keyClick(entry.window, Qt::Key_U, kCtrl);
    EXPECT_EQ(caption(), "90");
    EXPECT_FALSE(PlayerState.Shuffle);
    EXPECT_FALSE(PlayerState.Repeat);

    entry.window->close();
    ASSERT_TRUE(frmMain->isEnabled());
    QTest::keyClick(grid(), Qt::Key_U, kCtrl);
    EXPECT_TRUE(PlayerState.Shuffle);
    frmMain->ToggleShuffle();
  }
}

// "?" > "Shortcuts" shows the list in the dialog pattern: the keys bold, every text in the serif
// face at 13 pixels, in place; its close box enables the main window again.
TEST_F(ShortcutKeysTest, ShortcutsWindow) {
  frmMain->Shortcuts1->trigger();
  EXPECT_TRUE(frmShortcuts->isVisible());
  EXPECT_FALSE(frmMain->isEnabled());
  EXPECT_EQ(frmShortcuts->windowTitle(), "Shortcuts");
  EXPECT_EQ(frmShortcuts->size(), QSize(286, 176));

  const struct {
    const char* text;
    int x;
    int y;
    bool bold;
  } labels[] = {{"Ctrl +", 8, 8, true},           {"P", 16, 32, true},
                {"Play/Pause", 64, 32, false},    {"N", 152, 32, true},
                {"New", 200, 32, false},          {"Up", 16, 48, true},
                {"Play/Pause", 64, 48, false},    {"O", 152, 48, true},
                {"Open", 200, 48, false},         {"H", 16, 64, true},
                {"Stop", 64, 64, false},          {"S", 152, 64, true},
                {"Save", 200, 64, false},         {"Down", 16, 80, true},
                {"Stop", 64, 80, false},          {"M", 152, 80, true},
                {"Sound on/off", 200, 80, false}, {"Left", 16, 96, true},
                {"Previous", 64, 96, false},      {"+", 152, 96, true},
                {"Volume up", 200, 96, false},    {"Right", 16, 112, true},
                {"Next", 64, 112, false},         {"-", 152, 112, true},
                {"Volume down", 200, 112, false}, {"U", 16, 128, true},
                {"Shuffle", 64, 128, false},      {"J", 152, 128, true},
                {"Search", 200, 128, false},      {"R", 16, 144, true},
                {"Repeat", 64, 144, false}};
  const QList<QLabel*> shown = frmShortcuts->findChildren<QLabel*>();
  EXPECT_EQ(shown.size(), int(std::size(labels)));
  for (const auto& expected : labels) {
    SCOPED_TRACE(std::string(expected.text) + " at " + std::to_string(expected.y));
    const QLabel* found = nullptr;
    for (const QLabel* label : shown)
      if (label->pos() == QPoint(expected.x, expected.y)) found = label;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text().toStdString(), expected.text);
    EXPECT_EQ(found->font().family(), "Liberation Serif");
    EXPECT_EQ(found->font().pixelSize(), 13);
    EXPECT_EQ(found->font().bold(), expected.bold);
  }

  frmShortcuts->close();
  EXPECT_FALSE(frmShortcuts->isVisible());
  EXPECT_TRUE(frmMain->isEnabled());
}
