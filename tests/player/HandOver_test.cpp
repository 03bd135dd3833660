#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_HandOver.h"
#include "BR_Main.h"
#include "BR_Program.h"
#include "PlayerFixture.h"
#include "TempDir.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/WindowMessages.h"

namespace {

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  }
  TempDir runtime;
};

TMessage message(WPARAM length, ATOM atom) { return {0x465, length, atom, 0}; }

}  // namespace

// The handed-over text loses its first blank only, and is read within the length given.
TEST_F(HandOverTest, TextOfTheAtomLessItsFirstBlank) {
  const std::string longest(4095, 'p');  // the longest Linux path
  const struct {
    std::string name;
    WPARAM length;
    std::string text;
  } cases[] = {
      {" /music/a.mp3", 13, "/music/a.mp3"},
      {" a.mp3 b.mp3", 12, "a.mp3 b.mp3"},
      {"  two blanks", 12, " two blanks"},
      {"no blank", 8, "no blank"},
      {" ", 1, ""},
      {" /music/a.mp3", 4, "/mu"},                // never more than wParam characters
      {" /music/a.mp3", 100000, "/music/a.mp3"},  // a huge wParam reads what the atom holds
      {" " + longest, 4096, longest},
  };
  for (const auto& c : cases) {
    const ATOM atom = GlobalAddAtomA(c.name.c_str());
    ASSERT_NE(atom, 0);
    EXPECT_EQ(HandedOverText(message(c.length, atom)), c.text) << c.name;
    GlobalDeleteAtom(atom);
  }
}

// Atom 0 and an atom nobody added hand over nothing.
TEST_F(HandOverTest, NoTextForAMissingAtom) {
  EXPECT_EQ(HandedOverText(message(10, 0)), "");
  EXPECT_EQ(HandedOverText(message(10, 0xC123)), "");
}

namespace {

class HandOverWindowTest : public PlayerFixture {};

// Sends the message from another thread, as a second start does from its process, while this
// thread serves the window; true when the window handled it in time.
bool sendFromAnotherThread(WPARAM length, ATOM atom) {
  std::atomic<bool> done = false;
  std::thread sender([&] {
    HWND window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr);
    if (window) SendMessageA(window, WM_ACTIVATEQMBR, length, atom);
    done = true;
  });
  QDeadlineTimer deadline(10000);
  while (!done && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  sender.join();
  return done;
}

bool handOver(const std::string& text) {
  const ATOM atom = GlobalAddAtomA((" " + text).c_str());
  const bool handled = sendFromAnotherThread(text.size() + 1, atom);
  GlobalDeleteAtom(atom);
  return handled;
}

}  // namespace

// The running window appends what a second start hands over as one row, without playing it;
// an empty text or atom 0 appends nothing.
TEST_F(HandOverWindowTest, HandedOverTextBecomesOneRow) {
  startPlayer();
  const ATOM atom = GlobalAddAtomA(" /music/a.mp3 /music/b.mp3");
  sendFromAnotherThread(26, atom);
  GlobalDeleteAtom(atom);
  ASSERT_EQ(PlayerState.Count, 1);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcPath, 0), "/music/a.mp3 /music/b.mp3");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcTitle, 0), "b");
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_TRUE(PlayerState.Modified);

  const ATOM blank = GlobalAddAtomA(" ");
  sendFromAnotherThread(1, blank);
  GlobalDeleteAtom(blank);
  sendFromAnotherThread(5, 0);
  EXPECT_EQ(PlayerState.Count, 1);
}

// A handed-over path that is not UTF-8 reaches its row byte for byte.
TEST_F(HandOverWindowTest, HandedOverPathKeepsItsBytes) {
  startPlayer();
  ASSERT_TRUE(handOver("/music/caf\xE9.mp3"));
  ASSERT_EQ(PlayerState.Count, 1);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellPath(pcPath, 0), "/music/caf\xE9.mp3");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellText(pcTitle, 0), QString::fromUtf16(u"caf\u00E9"));
}

// A named pipe handed over becomes a row at once, named after the file, with no length and no tag
// (it is never opened), and the window goes on serving the next second start.
TEST_F(HandOverWindowTest, HandedOverPipeDoesNotHoldTheWindow) {
  startPlayer();
  PlayerState.FastAdd = false;
  PlayerState.ReadID3v1 = true;
  PlayerState.ReadID3v2 = true;
  const std::string pipe = folder.file("pipe.mp3");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_TRUE(handOver(pipe));
  ASSERT_TRUE(handOver("/music/next.mp3"));
  ASSERT_EQ(PlayerState.Count, 2);
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcTitle, 0), "pipe");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcLength, 0), "00:00");
  EXPECT_EQ(frmMain->gvPlaylist->GetCellAnsi(pcPath, 1), "/music/next.mp3");
  EXPECT_TRUE(errors.empty());
}
