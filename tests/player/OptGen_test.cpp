#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_OptGen.h"
#include "PlayerFixture.h"
#include "ProgramsOnPath.h"
#include "base/ProgramFolder.h"

namespace {

using Texts = std::vector<std::string>;

// The eight settings the window edits, as the running player holds them.
struct Settings {
  bool stayOnTop, minimizeToTray, usePlaylist, fastAdd, subDirs, id3v1, id3v2;
  int priority;
};

Settings runningSettings() {
  const TMediaPlayer& s = PlayerState;
  return {frmMain->FormStyle() == fsStayOnTop,
          frmMain->TrayIcon->MinimizeToTray(),
          s.UsePlaylist,
          s.FastAdd,
          s.SubDirs,
          s.ReadID3v1,
          s.ReadID3v2,
          s.ID3Priority};
}

void setRunning(const Settings& settings) {
  frmMain->SetFormStyle(settings.stayOnTop ? fsStayOnTop : fsNormal);
  frmMain->TrayIcon->SetMinimizeToTray(settings.minimizeToTray);
  TMediaPlayer& s = PlayerState;
  s.UsePlaylist = settings.usePlaylist;
  s.FastAdd = settings.fastAdd;
  s.SubDirs = settings.subDirs;
  s.ReadID3v1 = settings.id3v1;
  s.ReadID3v2 = settings.id3v2;
  s.ID3Priority = settings.priority;
}

Settings shownSettings() {
  const TfrmOptGen& w = *frmOptGen;
  return {w.cbSoT->isChecked(),     w.cbMtT->isChecked(),           w.cbUPL->isChecked(),
          w.cbFastAdd->isChecked(), w.cbSubDirs->isChecked(),       w.cbID3v1->isChecked(),
          w.cbID3v2->isChecked(),   w.coID3Priority->currentIndex()};
}

void setShown(const Settings& settings) {
  TfrmOptGen& w = *frmOptGen;
  w.cbSoT->setChecked(settings.stayOnTop);
  w.cbMtT->setChecked(settings.minimizeToTray);
  w.cbUPL->setChecked(settings.usePlaylist);
  w.cbFastAdd->setChecked(settings.fastAdd);
  w.cbSubDirs->setChecked(settings.subDirs);
  w.cbID3v1->setChecked(settings.id3v1);
  w.cbID3v2->setChecked(settings.id3v2);
  w.coID3Priority->setCurrentIndex(settings.priority);
}

bool operator==(const Settings& a, const Settings& b) {
  return a.stayOnTop == b.stayOnTop && a.minimizeToTray == b.minimizeToTray &&
         a.usePlaylist == b.usePlaylist && a.fastAdd == b.fastAdd && a.subDirs == b.subDirs &&
         a.id3v1 == b.id3v1 && a.id3v2 == b.id3v2 && a.priority == b.priority;
}

std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << "SoT " << s.stayOnTop << " MtT " << s.minimizeToTray << " UPL " << s.usePlaylist
             << " FastAdd " << s.fastAdd << " SubDirs " << s.subDirs << " v1 " << s.id3v1 << " v2 "
             << s.id3v2 << " priority " << s.priority;
}

bool staysOnTop() { return frmMain->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

const Settings kAllOn{true, true, true, true, true, true, true, 1};
const Settings kAllOff{false, false, false, false, false, false, false, 0};

class OptGenTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
  }
};

// The "regsvr32" of a test: a script on PATH that records each call's arguments, one per line,
// in a file of its own folder named after its process.
class FakeRegsvr32 {
 public:
  FakeRegsvr32() {
    programs.addScript(
        "regsvr32",
        "record=\"$(dirname \"$0\")/call-$$\"\n"
        "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$record.tmp\"\n"
        "mv \"$record.tmp\" \"$record\"\n");
  }

  // The arguments of every finished call, once there are count of them (empty after 20 s).
  std::vector<Texts> calls(size_t count) const {
    std::vector<Texts> found;
    const bool complete = QTest::qWaitFor(
        [&] {
          found.clear();
          for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("call-", 0) != 0 || name.find(".tmp") != std::string::npos) continue;
            std::ifstream in(entry.path());
            Texts arguments;
            for (std::string line; std::getline(in, line);) arguments.push_back(line);
            found.push_back(arguments);
          }
          return found.size() >= count;
        },
        20000);
    return complete ? found : std::vector<Texts>{};
  }

 private:
  ProgramsOnPath programs;
  const TempDir& folder = programs.folder;
};

// HKEY_LOCAL_MACHINE in a folder of the test's own while it lives.
class MachineRegistry {
 public:
  explicit MachineRegistry(const std::string& folder) {
    setenv("BRINDLE_MACHINE_REGISTRY", folder.c_str(), 1);
  }
  ~MachineRegistry() { unsetenv("BRINDLE_MACHINE_REGISTRY"); }
};

}  // namespace

// The window has its caption, fixed client area, controls with their captions and the priority
// list with "ID3v2" selected before the first opening.
TEST_F(OptGenTest, LayoutAndCaptions) {
  TfrmOptGen& w = *frmOptGen;
  EXPECT_EQ(w.windowTitle(), "Options - General");
  EXPECT_EQ(w.size(), QSize(352, 229));
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  const std::map<QAbstractButton*, QString> captions = {
      {w.cbSoT, "Stay on Top"},         {w.cbMtT, "Minimize to Tray"},
      {w.Button1, "Register Menu DLL"}, {w.Button2, "Unregister Menu DLL"},
      {w.cbUPL, "Use Playlist"},        {w.cbFastAdd, "Fast Add"},
      {w.cbSubDirs, "Include Subdirs"}, {w.cbID3v1, "Read ID3v1 Tags"},
      {w.cbID3v2, "Read ID3v2 Tags"},
  };
  for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), caption);
  EXPECT_EQ(w.gbGeneral->title(), "General");
  EXPECT_EQ(w.gbPlaylist->title(), "Playlist");
  EXPECT_EQ(w.gbID3->title(), "ID3");
  EXPECT_EQ(w.gbControl->title(), "");
  EXPECT_EQ(w.lbPriority->text(), "Priority:");
  ASSERT_EQ(w.coID3Priority->count(), 2);
  EXPECT_EQ(w.coID3Priority->itemText(0), "ID3v1");
  EXPECT_EQ(w.coID3Priority->itemText(1), "ID3v2");
  EXPECT_EQ(w.coID3Priority->currentIndex(), 1);
  EXPECT_FALSE(w.coID3Priority->isEditable());
  EXPECT_EQ(w.Button1->size(), QSize(113, 20));
  EXPECT_EQ(w.btSave->size(), QSize(28, 28));
  EXPECT_EQ(w.btCancel->size(), QSize(28, 28));
  EXPECT_FALSE(w.btSave->icon().isNull());
  EXPECT_FALSE(w.btCancel->icon().isNull());
  EXPECT_LT(w.btSave->x(), w.btCancel->x());
}

// Opening shows the running values, also after edits left unsaved, and disables the main window;
// a stored priority that names no item selects none.
TEST_F(OptGenTest, OpeningShowsTheRunningValues) {
  Settings unlisted = kAllOff;
  unlisted.priority = 7;
  Settings shownUnlisted = unlisted;
  shownUnlisted.priority = -1;
  const struct {
    Settings running, shown;
  } cases[] = {{kAllOn, kAllOn}, {kAllOff, kAllOff}, {unlisted, shownUnlisted}};
  for (const auto& c : cases) {
    setRunning(c.running);
    frmMain->General1->trigger();
    EXPECT_EQ(shownSettings(), c.shown);
    EXPECT_TRUE(frmOptGen->isVisible());
    EXPECT_FALSE(frmMain->isEnabled());
    setShown(c.running.stayOnTop ? kAllOff : kAllOn);  // edits that the cancel drops
    frmOptGen->btCancel->click();
  }
}

// Save applies every control at once (stay on top included), enables the main window and hides
// the options window; a priority with no item selected is stored as -1.
TEST_F(OptGenTest, SaveAppliesEachSetting) {
  for (const Settings& target : {kAllOn, kAllOff}) {
    setRunning(target.stayOnTop ? kAllOff : kAllOn);
    frmMain->General1->trigger();
    setShown(target);
    frmOptGen->btSave->click();
    EXPECT_EQ(runningSettings(), target);
    EXPECT_EQ(staysOnTop(), target.stayOnTop);
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_TRUE(frmMain->isEnabled());
    EXPECT_FALSE(frmOptGen->isVisible());
  }

  PlayerState.ID3Priority = 7;
  frmMain->General1->trigger();
  frmOptGen->btSave->click();
  EXPECT_EQ(PlayerState.ID3Priority, -1);
}

// Cancel and the close box apply nothing and give the main window back.
TEST_F(OptGenTest, CancelAndCloseBoxApplyNothing) {
  setRunning(kAllOff);
  for (const bool closeBox : {false, true}) {
    frmMain->General1->trigger();
    setShown(kAllOn);
    if (closeBox) {
      frmOptGen->close();
    } else {
      frmOptGen->btCancel->click();
    }
    EXPECT_EQ(runningSettings(), kAllOff) << "close box " << closeBox;
    EXPECT_FALSE(staysOnTop());
    EXPECT_TRUE(frmMain->isEnabled());
    EXPECT_FALSE(frmOptGen->isVisible());
  }
}

// Switching "Read ID3v2 Tags" off keeps the titles already listed until the row is refreshed;
// rows added afterwards are titled without ID3v2 tags.
TEST_F(OptGenTest, TagSwitchActsOnTheNextTitles) {
  const std::string tagged = BRINDLE_TEST_DATA "/id3v2-latin1.mp3";
  frmMain->AppendTrack(tagged);
  TGridView& grid = *frmMain->gvPlaylist;
  const std::string listed = grid.GetCellAnsi(pcTitle, 0);
  ASSERT_NE(listed, "id3v2-latin1");

  frmMain->General1->trigger();
  frmOptGen->cbID3v2->setChecked(false);
  frmOptGen->btSave->click();
  EXPECT_EQ(grid.GetCellAnsi(pcTitle, 0), listed);
  frmMain->AppendTrack(tagged);
  EXPECT_EQ(grid.GetCellAnsi(pcTitle, 1), "id3v2-latin1");

  grid.FocusCell(pcTitle, 0);
  frmMain->Refresh1->trigger();
  EXPECT_EQ(grid.GetCellAnsi(pcTitle, 0), "id3v2-latin1");
}

// Registering writes the program's full path as the key's default value and starts "regsvr32"
// with the exact library path as one parameter, also from a folder with blanks, quotation marks
// and backslashes; unregistering starts it with "/U" and leaves the value.
TEST_F(OptGenTest, RegisterAndUnregister) {
  for (const std::string name : {"My Player", "My \"Best\\\" Player\\"}) {
    SCOPED_TRACE(name);
    const std::string programFolder = folder.file(name);
    std::filesystem::create_directories(programFolder + "/dlls");
    SetProgramFolderForTesting(programFolder);
    const MachineRegistry registry(folder.file("registry"));
    const FakeRegsvr32 regsvr32;
    const std::string library = programFolder + "/dlls/cm.dll";
    const std::string value = folder.file("registry/SOFTWARE/Quillmoor/Brindle/@");

    frmMain->General1->trigger();
    frmOptGen->Button1->click();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(readFileBytes(value), ProgramFilePath());
    EXPECT_EQ(ProgramFilePath().rfind(programFolder + "/", 0), 0u);
    EXPECT_EQ(regsvr32.calls(1), (std::vector<Texts>{{library}}));

    frmOptGen->Button2->click();
    const std::vector<Texts> calls = regsvr32.calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0] == Texts({"/U", library}) || calls[1] == Texts({"/U", library}));
    EXPECT_EQ(readFileBytes(value), ProgramFilePath());
    EXPECT_TRUE(frmOptGen->isVisible());  // neither button closes the window
  }
}

// A registry that cannot be written shows the registry's error and starts nothing.
TEST_F(OptGenTest, UnwritableRegistryStartsNothing) {
  // A regular file where the machine folder's parent should be: no one, root included, can create
  // the key under it.
  const MachineRegistry registry(folder.write("not-a-folder", "") + "/registry");
  const FakeRegsvr32 regsvr32;

  frmMain->General1->trigger();
  // A real click: the error reaches the default error box as it does in the program.
  QTest::mouseClick(frmOptGen->Button1, Qt::LeftButton);
  EXPECT_EQ(errors, Texts{"Failed to set data for ''"});
  // The unregistration that follows is the only call that comes.
  frmOptGen->Button2->click();
  const std::vector<Texts> calls = regsvr32.calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].front(), "/U");
}
