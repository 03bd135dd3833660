#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Search.h"
#include "PlayerFixture.h"
#include "PrivateDisplay.h"
#include "base/TextCodec.h"
#include "winapi/SystemParameters.h"

namespace {

const std::vector<std::string> kTitles = {
    "Mango Tree", "The Mango", "Blue Moon", "Blue Monday", "Édith Piaf - Hymne à l'amour",
};

class SearchTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
    PlayerState.UsePlaylist = false;
    fillPlaylist();
  }

  // The rows of kTitles, in order, and no track open.
  void fillPlaylist() {
    playlist().ClearRows();
    for (const std::string& title : kTitles) addRow(title);
    PlayerState.Current = -1;
    frmMain->MediaPlayer->Close();
    frmMain->MediaPlayer->SetFileName("");
  }

  static TGridView& playlist() { return *frmMain->gvPlaylist; }
  static TGridView& results() { return *frmSearch->gvResults; }

  // A row for a real one-second file, so that playing it shows in the media player.
  void addRow(const std::string& title) {
    const int row = playlist().RowCount();
    const std::string path =
        WriteWavFile(folder.file("track" + std::to_string(row) + ".wav"), 1000, 8000);
    playlist().AddRows(1);
    playlist().SetCellInteger(pcNumber, row, row + 1);
    playlist().SetCellAnsi(pcTitle, row, title);
    playlist().SetCellAnsi(pcLength, row, "00:01");
    playlist().SetCellAnsi(pcPath, row, path);
    PlayerState.Count = playlist().RowCount();
  }

  // The title of the track the media player has open; empty when none.
  static std::string playing() {
    const std::string path = frmMain->MediaPlayer->FileName();
    for (int row = 0; row < playlist().RowCount(); ++row) {
      if (playlist().GetCellAnsi(pcPath, row) == path) return playlist().GetCellAnsi(pcTitle, row);
    }
    return "";
  }

  // The rows that carry the selection mark.
  static std::vector<int> selectedRows(const TGridView& grid) {
    std::vector<int> rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
      if (grid.RowSelected(row)) rows.push_back(row);
    }
    return rows;
  }

  // Types text into the box as the user does: every key pressed and released. Qt's key codes of
  // Latin-1 letters are their capitals' code points.
  static void type(QLineEdit* box, const QString& text) {
    box->clear();
    for (const QChar c : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), {});
  }

  // The listed results as "title=ID".
  static std::vector<std::string> listed() {
    std::vector<std::string> rows;
    for (int row = 0; row < results().RowCount(); ++row) {
      rows.push_back(results().GetCellAnsi(rcFile, row) + "=" +
                     std::to_string(results().GetCellInteger(rcID, row)));
    }
    return rows;
  }

  static void openSearch() {
    frmMain->Search1->trigger();
    ASSERT_TRUE(frmSearch->isVisible());
    ASSERT_FALSE(frmMain->isEnabled());
  }

  static void searchFor(const QString& text) {
    openSearch();
    type(frmSearch->edSearch, text);
  }

  static void pressEnter(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }

  static void expectClosed() {
    EXPECT_FALSE(frmSearch->isVisible());
    EXPECT_TRUE(frmMain->isEnabled());
  }
};

}  // namespace

// Every key released in the main box selects the first row whose title begins with the text, in
// any letter case, and clears the selection when none does.
TEST_F(SearchTest, TypeAheadSelectsTheFirstRowBeginningWithTheText) {
  const struct {
    QString text;
    std::vector<int> selected;
  } cases[] = {
      {"man", {0}},
      {"zz", {}},
      {"MAN", {0}},
      {"the m", {1}},
      {"blue mo", {2}},  // "Blue Monday" below begins so too
      {"Mango Tree, the long version", {}},
      {"édith", {4}},
      {"ÉDITH PIAF", {4}},
      {"e", {}},  // "É" is no "e"
  };
  for (const auto& c : cases) {
    type(frmMain->edSearch, c.text);
    EXPECT_EQ(selectedRows(playlist()), c.selected) << c.text.toStdString();
    if (!c.selected.empty()) {
      EXPECT_EQ(playlist().FocusedRow(), c.selected[0]);
    }
    EXPECT_EQ(frmMain->edSearch->text(), c.text);
  }
}

// Enter plays the selected row; with no row selected it plays nothing.
TEST_F(SearchTest, TypeAheadEnterPlaysTheSelectedRow) {
  type(frmMain->edSearch, "zz");
  pressEnter(frmMain->edSearch);
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_EQ(playing(), "");

  type(frmMain->edSearch, "the");
  pressEnter(frmMain->edSearch);
  EXPECT_EQ(PlayerState.Current, 1);
  EXPECT_EQ(playing(), "The Mango");
}

// A key that changes no text, an arrow, starts again at row 0 and selects the first match anew,
// after the user had selected another row.
TEST_F(SearchTest, TypeAheadArrowKeySelectsTheFirstMatchAgain) {
  type(frmMain->edSearch, "blue");
  EXPECT_EQ(selectedRows(playlist()), std::vector<int>{2});
  playlist().FocusCell(pcNumber, 3);
  QTest::keyClick(frmMain->edSearch, Qt::Key_Left);
  EXPECT_EQ(selectedRows(playlist()), std::vector<int>{2});
}

// A row the user clicked plays on Enter in the box, with nothing typed.
TEST_F(SearchTest, TypeAheadEnterPlaysAClickedRow) {
  const QRect cell = playlist().visualRect(playlist().model()->index(3, pcTitle));
  QTest::mouseClick(playlist().viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(selectedRows(playlist()), std::vector<int>{3});
  pressEnter(frmMain->edSearch);
  EXPECT_EQ(playing(), "Blue Monday");
}

// On an empty playlist every key selects nothing and Enter plays nothing.
TEST_F(SearchTest, TypeAheadOnAnEmptyPlaylist) {
  playlist().ClearRows();
  PlayerState.Count = 0;
  type(frmMain->edSearch, "m");
  EXPECT_EQ(playlist().SelectedCount(), 0);
  pressEnter(frmMain->edSearch);
  EXPECT_EQ(PlayerState.Current, -1);
  EXPECT_TRUE(errors.empty());
}

// The search window lists every row whose title contains the text, in playlist order with its
// row index, and marks the first; Enter plays it and closes the window.
TEST_F(SearchTest, SearchWindowListsContainingRowsAndPlaysTheMarkedOne) {
  searchFor("ANG");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Mango Tree=0", "The Mango=1"}));
  EXPECT_EQ(selectedRows(results()), std::vector<int>{0});
  EXPECT_FALSE(results().Column(rcID)->Visible());
  pressEnter(frmSearch->edSearch);
  expectClosed();
  EXPECT_EQ(playing(), "Mango Tree");
}

// With no title containing the text the list is empty, and Enter plays nothing and closes.
TEST_F(SearchTest, SearchWindowWithoutMatchPlaysNothing) {
  searchFor("zz");
  EXPECT_TRUE(listed().empty());
  pressEnter(frmSearch->edSearch);
  expectClosed();
  EXPECT_EQ(playing(), "");
}

// Emptying the box keeps the last results, and a reopened window shows its text and results as
// they were left, nothing searched again.
TEST_F(SearchTest, SearchWindowKeepsItsResults) {
  searchFor("blue");
  const std::vector<std::string> forBlue = listed();
  EXPECT_EQ(forBlue, (std::vector<std::string>{"Blue Moon=2", "Blue Monday=3"}));
  for (int i = 0; i < 4; ++i) QTest::keyClick(frmSearch->edSearch, Qt::Key_Backspace);
  EXPECT_EQ(frmSearch->edSearch->text(), "");
  EXPECT_EQ(listed(), forBlue);

  QTest::mouseClick(frmSearch->btClose, Qt::LeftButton);
  expectClosed();
  frmMain->RemoveRow(2);
  openSearch();
  EXPECT_EQ(frmSearch->edSearch->text(), "");
  EXPECT_EQ(listed(), forBlue);
}

// Enter plays the track the user chose even when the playlist changed since the search: the row
// the result names if it still holds that title, else the first row that does, else nothing.
TEST_F(SearchTest, SearchWindowPlaysTheChosenTrackAfterThePlaylistChanged) {
  const struct {
    const char* what;
    QString text;
    int resultRow;              // the result focused before Enter
    void (*change)(TfrmMain&);  // what happens to the playlist meanwhile
    const char* played;         // "" for nothing
  } cases[] = {
      {"a row above removed", "ANG", 1, [](TfrmMain& main) { main.RemoveRow(0); }, "The Mango"},
      {"sorted", "blue", 0, [](TfrmMain& main) { main.File2Click(); }, "Blue Moon"},
      {"title gone", "ANG", 0,
       [](TfrmMain& main) {
         main.RemoveRow(1);
         main.RemoveRow(0);
       },
       ""},
      {"unchanged", "moon", 0, [](TfrmMain&) {}, "Blue Moon"},
  };
  for (const auto& c : cases) {
    fillPlaylist();
    searchFor(c.text);
    results().FocusCell(rcFile, c.resultRow);
    QTest::mouseClick(frmSearch->btClose, Qt::LeftButton);
    c.change(*frmMain);
    openSearch();
    pressEnter(frmSearch->edSearch);
    expectClosed();
    EXPECT_EQ(playing(), c.played) << c.what;
  }
  EXPECT_TRUE(errors.empty());
}

// Of two rows with the same title the one the result names plays, while it still holds it.
TEST_F(SearchTest, SearchWindowPrefersTheStoredRowOfADuplicateTitle) {
  addRow("Mango Tree");
  searchFor("tree");
  ASSERT_EQ(listed(), (std::vector<std::string>{"Mango Tree=0", "Mango Tree=5"}));
  results().FocusCell(rcFile, 1);
  pressEnter(frmSearch->edSearch);
  EXPECT_EQ(PlayerState.Current, 5);
}

// Enter with the focus on a result row that is no longer listed plays nothing and closes, without
// an error box.
TEST_F(SearchTest, SearchWindowFocusBeyondTheListPlaysNothing) {
  searchFor("o");
  ASSERT_GE(results().RowCount(), 4);
  results().FocusCell(rcFile, 3);
  type(frmSearch->edSearch, "ANG");
  ASSERT_EQ(results().RowCount(), 2);
  EXPECT_EQ(results().FocusedRow(), 3);
  pressEnter(frmSearch->edSearch);
  expectClosed();
  EXPECT_EQ(playing(), "");
  EXPECT_TRUE(errors.empty());
}

// The window closes by its close box too, and its groups follow a resize while the controls in
// them keep their places and sizes.
TEST_F(SearchTest, SearchWindowLayout) {
  openSearch();
  EXPECT_EQ(frmSearch->windowTitle(), "Search");
  EXPECT_EQ(results().Column(rcFile)->Caption(), "File");
  EXPECT_TRUE(results().Column(rcFile)->Sorted());
  EXPECT_EQ(results().Column(rcFile)->SortKind(), skDescending);
  EXPECT_FALSE(results().Options() & goSelectFullRow);
  const QRect grid = results().geometry();
  const QRect close = frmSearch->btClose->geometry();
  frmSearch->resize(frmSearch->width() + 60, frmSearch->height() + 80);
  EXPECT_EQ(frmSearch->gbSearch->height(), 49);
  EXPECT_EQ(frmSearch->gbControl->height(), 48);
  EXPECT_EQ(frmSearch->gbControl->geometry().bottom(), frmSearch->height() - 1);
  EXPECT_EQ(frmSearch->gbResults->width(), frmSearch->width());
  EXPECT_EQ(results().geometry(), grid);
  EXPECT_EQ(frmSearch->btClose->geometry(), close);
  frmSearch->close();
  expectClosed();
}

// Any key released in either box, Enter included, switches the system beep off.
TEST_F(SearchTest, EveryKeyReleaseSwitchesTheBeepOff) {
  PrivateDisplay display;
  if (!display.available()) GTEST_SKIP() << "no Xvfb";
  openSearch();
  const struct {
    QLineEdit* box;
    Qt::Key key;
  } cases[] = {{frmSearch->edSearch, Qt::Key_A},      {frmSearch->edSearch, Qt::Key_Shift},
               {frmSearch->edSearch, Qt::Key_Return}, {frmMain->edSearch, Qt::Key_B},
               {frmMain->edSearch, Qt::Key_Down},     {frmMain->edSearch, Qt::Key_Return}};
  for (const auto& c : cases) {
    SystemParametersInfoA(SPI_SETBEEP, TRUE, nullptr, SPIF_SENDCHANGE);
    ASSERT_EQ(SystemBeepOn(), TRUE);
    QTest::keyClick(c.box, c.key);
    EXPECT_EQ(SystemBeepOn(), FALSE) << c.key;
  }
}
