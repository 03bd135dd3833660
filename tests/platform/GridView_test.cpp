#include "ui/grid/GridView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <utility>
#include <vector>

#include "PlaylistGrid.h"
#include "base/Exceptions.h"
#include "ui/ImageList.h"

namespace {

class GridViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddPlaylistColumns(grid);
    grid.resize(415, 207);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  // Appends a row with a title, a length and a path, as the player does.
  void addRow(const QString& title, const QString& length = "00:00", const QString& path = {}) {
    grid.AddRows(1);
    const int row = grid.RowCount() - 1;
    grid.SetCellInteger(0, row, row + 1);
    grid.SetCellText(1, row, title);
    grid.SetCellText(2, row, length);
    grid.SetCellText(5, row, path.isEmpty() ? "/music/" + title : path);
  }

  std::vector<QString> column(int index) const {
    std::vector<QString> texts;
    for (int row = 0; row < grid.RowCount(); ++row) texts.push_back(grid.GetCellText(index, row));
    return texts;
  }

  // What the player's Sort menu does: reverse the direction, then mark the column.
  void sortCommand(int index) {
    TGridColumn* sorted = grid.Column(index);
    sorted->SetSortKind(sorted->SortKind() == skAscending ? skDescending : skAscending);
    sorted->SetSorted(true);
  }

  void clickHeader(int index) {
    QHeaderView* header = grid.horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(index) + header->sectionSize(index) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }

  QPoint cellCentre(int column, int row) const {
    return grid.visualRect(grid.model()->index(row, column)).center();
  }

  TGridView grid;
};

using Texts = std::vector<QString>;

}  // namespace

// Columns show their captions, widths and visibility, and the auto-sized title fills the rest.
TEST_F(GridViewTest, ColumnsLayOutAsConfigured) {
  EXPECT_EQ(grid.ColumnCount(), 6);
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "File");
  EXPECT_EQ(grid.columnWidth(0), 30);
  EXPECT_EQ(grid.columnWidth(2), 40);
  EXPECT_TRUE(grid.isColumnHidden(5));
  EXPECT_EQ(grid.columnWidth(1), grid.viewport()->width() - 30 - 40 - 30 - 30);
  EXPECT_EQ(grid.horizontalHeader()->height(), 18);
  addRow("a");
  EXPECT_EQ(grid.rowHeight(0), 16);
  grid.Column(5)->SetVisible(true);
  EXPECT_FALSE(grid.isColumnHidden(5));
  EXPECT_EQ(grid.columnWidth(5), 80);
}

// New rows take the column defaults with goUseDefaultValues and zero values without it.
TEST_F(GridViewTest, NewRowsTakeDefaults) {
  grid.AddRows(2);
  EXPECT_EQ(grid.RowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const Texts expected = {"0", "", "", "0", "1", ""};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.GetCellText(c, row), expected[size_t(c)]);
  }
  grid.SetOptions(grid.Options() & ~goUseDefaultValues);
  grid.AddRows(1);
  EXPECT_EQ(grid.GetCellText(4, 2), "0");
}

struct Conversion {
  int column;
  QString text;
  QString stored;  // empty: EConvertError with message
  std::string message;
};

// Number and image cells convert text as the framework does, and a failed conversion keeps the
// cell and names the text.
TEST_F(GridViewTest, CellsConvertText) {
  const Conversion cases[] = {
      {0, "1", "1", ""},
      {0, "2.5", "2.5", ""},
      {0, " 3 ", "3", ""},
      {0, "-0", "0", ""},
      {0, "+7.", "7", ""},
      {0, ".5", "0.5", ""},
      {0, "1e20", "1E20", ""},
      {0, "1E15", "1E15", ""},
      {0, "123456789012345", "123456789012345", ""},
      {0, "0.1", "0.1", ""},
      {0, "1.5e-7", "1.5E-7", ""},
      {0, "0.00001", "0.00001", ""},
      {0, "0.000012", "0.000012", ""},
      {0, "0.333333333333333333", "0.333333333333333", ""},
      {0, "", "", "'' is not a valid floating point value"},
      {0, "abc", "", "'abc' is not a valid floating point value"},
      {0, "1,5", "", "'1,5' is not a valid floating point value"},
      {0, "0x10", "", "'0x10' is not a valid floating point value"},
      {0, "nan", "", "'nan' is not a valid floating point value"},
      {0, "inf", "", "'inf' is not a valid floating point value"},
      {0, "1e400", "", "'1e400' is not a valid floating point value"},
      {0, "1e", "", "'1e' is not a valid floating point value"},
      {0, ".", "", "'.' is not a valid floating point value"},
      {3, "", "0", ""},
      {3, "7", "7", ""},
      {3, "-3", "-3", ""},
      {3, "2147483647", "2147483647", ""},
      {3, "-2147483648", "-2147483648", ""},
      {3, "x", "", "'x' is not a valid integer value"},
      {3, "1.0", "", "'1.0' is not a valid integer value"},
      {3, "2147483648", "", "'2147483648' is not a valid integer value"},
      {3, "5 ", "", "'5 ' is not a valid integer value"},
      {3, "$10", "", "'$10' is not a valid integer value"},
      {1, "any \"text\", at all", "any \"text\", at all", ""},
      // long fields are quoted by their first 100 characters
      {0, QString(150, 'x'), "",
       "'" + std::string(100, 'x') + "...' is not a valid floating point value"},
      {3, QString(100, 'x'), "", "'" + std::string(100, 'x') + "' is not a valid integer value"},
      {3, QString::fromUtf16(u"\U0001F3B5").repeated(101), "",
       "'" + QString::fromUtf16(u"\U0001F3B5").repeated(100).toStdString() +
           "...' is not a valid integer value"},
  };
  grid.AddRows(1);
  for (const Conversion& c : cases) {
    grid.SetCellText(c.column, 0, "9");
    if (c.message.empty()) {
      grid.SetCellText(c.column, 0, c.text);
      EXPECT_EQ(grid.GetCellText(c.column, 0), c.stored) << c.text.toStdString();
    } else {
      try {
        grid.SetCellText(c.column, 0, c.text);
        ADD_FAILURE() << "no error for " << c.text.toStdString();
      } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message, c.message);
      }
      EXPECT_EQ(grid.GetCellText(c.column, 0), "9");
    }
  }
}

// Writes outside the grid are ignored and reads outside it raise the list index error.
TEST_F(GridViewTest, AccessOutsideTheGrid) {
  addRow("a");
  grid.SetCellText(6, 0, "x");
  grid.SetCellText(0, 1, "x");
  grid.SetCellText(-1, 0, "x");
  grid.SetCellInteger(0, 5, 3);
  EXPECT_EQ(grid.RowCount(), 1);
  try {
    grid.GetCellText(1, 5);
    ADD_FAILURE();
  } catch (const EListError& error) {
    EXPECT_EQ(error.Message, "List index out of bounds (5)");
  }
  EXPECT_THROW(grid.GetCellInteger(6, 0), EListError);
  EXPECT_THROW(grid.DeleteRow(1), EListError);
  EXPECT_THROW(grid.ExchangeRows(0, -1), EListError);
  EXPECT_EQ(grid.GetCellText(1, 0), "a");
}

// Integer and 8-bit accessors convert by the cell's kind.
TEST_F(GridViewTest, IntegerAndAnsiAccess) {
  addRow("12");
  grid.SetCellInteger(0, 0, 5);
  EXPECT_EQ(grid.GetCellText(0, 0), "5");
  EXPECT_EQ(grid.GetCellInteger(1, 0), 12);
  grid.SetCellText(0, 0, "2.7");
  EXPECT_EQ(grid.GetCellInteger(0, 0), 2);
  grid.SetCellText(1, 0, "x");
  EXPECT_THROW(grid.GetCellInteger(1, 0), EConvertError);
  grid.SetCellInteger(2, 0, -4);
  EXPECT_EQ(grid.GetCellText(2, 0), "-4");
  grid.SetCellAnsi(1, 0, "Caf\xE9");  // not UTF-8: Windows-1252
  EXPECT_EQ(grid.GetCellText(1, 0), QString::fromUtf16(u"Caf\u00E9"));
  EXPECT_EQ(grid.GetCellAnsi(1, 0), "Caf\xC3\xA9");
  // A path cell gives back the bytes it was given.
  grid.SetCellPath(1, 0, "/m/Caf\xE9.wav");
  EXPECT_EQ(grid.GetCellText(1, 0), QString::fromUtf16(u"/m/Caf\xDCE9.wav"));
  EXPECT_EQ(grid.GetCellPath(1, 0), "/m/Caf\xE9.wav");
}

// Delete moves the later rows up; exchange swaps all six cells of two rows.
TEST_F(GridViewTest, DeleteAndExchangeRows) {
  for (const char* title : {"a", "b", "c", "d"}) addRow(title);
  grid.SetCellText(3, 2, "5");
  grid.ExchangeRows(0, 2);
  EXPECT_EQ(column(1), (Texts{"c", "b", "a", "d"}));
  EXPECT_EQ(column(0), (Texts{"3", "2", "1", "4"}));
  EXPECT_EQ(column(3), (Texts{"5", "0", "0", "0"}));
  EXPECT_EQ(column(5), (Texts{"/music/c", "/music/b", "/music/a", "/music/d"}));
  grid.DeleteRow(1);
  EXPECT_EQ(column(1), (Texts{"c", "a", "d"}));
  grid.DeleteRow(2);
  EXPECT_EQ(column(1), (Texts{"c", "a"}));
  grid.ClearRows();
  EXPECT_EQ(grid.RowCount(), 0);
}

// Focusing a cell selects its row alone; the focus stays on its index when rows are deleted,
// cleared and added, and the row that takes a deleted selected row's place is selected.
TEST_F(GridViewTest, FocusAndSelection) {
  for (const char* title : {"a", "b", "c", "d", "e"}) addRow(title);
  EXPECT_EQ(grid.FocusedRow(), 0);
  EXPECT_EQ(grid.SelectedCount(), 0);
  grid.FocusCell(0, 3);
  EXPECT_EQ(grid.FocusedRow(), 3);
  EXPECT_EQ(grid.SelectedCount(), 1);
  EXPECT_TRUE(grid.RowSelected(3));
  grid.FocusCell(0, 1);
  EXPECT_EQ(grid.SelectedCount(), 1);
  EXPECT_TRUE(grid.RowSelected(1));
  grid.FocusCell(0, 9);  // not a row
  EXPECT_EQ(grid.FocusedRow(), 1);

  grid.DeleteRow(1);
  EXPECT_EQ(grid.FocusedRow(), 1);
  EXPECT_TRUE(grid.RowSelected(1));
  EXPECT_EQ(grid.GetCellText(1, 1), "c");
  grid.DeleteRow(0);
  EXPECT_EQ(grid.FocusedRow(), 1);

  grid.ClearSelection();
  EXPECT_EQ(grid.SelectedCount(), 0);
  EXPECT_EQ(grid.FocusedRow(), 1);

  grid.FocusCell(0, 2);
  grid.ClearRows();
  EXPECT_EQ(grid.SelectedCount(), 0);
  EXPECT_EQ(grid.FocusedRow(), 2);
  addRow("x");
  EXPECT_EQ(grid.FocusedRow(), 2);
  EXPECT_THROW(grid.GetCellText(1, grid.FocusedRow()), EListError);
  grid.SetRowSelected(0, true);
  EXPECT_EQ(grid.SelectedCount(), 1);
  grid.SetRowSelected(0, false);
  EXPECT_EQ(grid.SelectedCount(), 0);
}

// A click focuses and selects the row in a full-row grid and only focuses in the other; the cell
// click event sees the focus already moved, and a double click raises its event once.
TEST_F(GridViewTest, ClicksFocusAndRaiseEvents) {
  for (const char* title : {"a", "b", "c"}) addRow(title);
  std::vector<std::pair<int, int>> clicks;
  int focusAtClick = -1, doubleClicks = 0;
  grid.OnCellClick = [&](int column, int row) {
    clicks.emplace_back(column, row);
    focusAtClick = grid.FocusedRow();
  };
  grid.OnDblClick = [&] { ++doubleClicks; };

  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(4, 2));
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{4, 2}}));
  EXPECT_EQ(focusAtClick, 2);
  EXPECT_TRUE(grid.RowSelected(2));

  clicks.clear();
  // The events of a double click as the window system sends them.
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(grid.FocusedRow(), 1);

  grid.SetOptions(goGrid | goHeader);  // the search results' grid
  grid.ClearSelection();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  EXPECT_EQ(grid.FocusedRow(), 0);
  EXPECT_EQ(grid.SelectedCount(), 0);
}

// "File" twice sorts descending, then ascending, each time once and before the event is raised.
TEST_F(GridViewTest, SortCommandOnTheMarkedColumn) {
  for (const char* title : {"b", "a", "c"}) addRow(title);
  std::vector<Texts> seen;
  grid.OnSortColumn = [&](int index) {
    EXPECT_EQ(index, 1);
    seen.push_back(column(1));
  };
  sortCommand(1);
  EXPECT_EQ(column(1), (Texts{"c", "b", "a"}));
  EXPECT_EQ(column(0), (Texts{"3", "1", "2"}));  // the grid moves numbers; the player renumbers
  sortCommand(1);
  EXPECT_EQ(column(1), (Texts{"a", "b", "c"}));
  EXPECT_EQ(seen, (std::vector<Texts>{{"c", "b", "a"}, {"a", "b", "c"}}));

  grid.Column(1)->SetSorted(true);            // already marked
  grid.Column(2)->SetSortKind(skDescending);  // not marked
  EXPECT_EQ(seen.size(), 2u);
}

// During the sort event every row before the sort maps to where it stands now, equal texts
// included; outside the event, and for indexes that were no rows, the answer is -1.
TEST_F(GridViewTest, RowAfterSortFollowsEachRow) {
  for (const char* title : {"b", "a", "b", "c"}) addRow(title, "00:00", QString("/p/") + title);
  grid.SetCellText(5, 2, "/p/b2");
  std::vector<int> moved;
  grid.OnSortColumn = [&](int) {
    for (int oldRow = -1; oldRow <= 4; ++oldRow) moved.push_back(grid.RowAfterSort(oldRow));
  };
  sortCommand(1);  // descending: c, b, b, a
  EXPECT_EQ(column(5), (Texts{"/p/c", "/p/b", "/p/b2", "/p/a"}));
  EXPECT_EQ(moved, (std::vector<int>{-1, 1, 3, 2, 0, -1}));
  EXPECT_EQ(grid.RowAfterSort(0), -1);
}

// Lengths sort as text: "--:--" after every digit descending, "100:00" between "09:59" and
// "10:00"; marking "Length" takes the mark from "File".
TEST_F(GridViewTest, SortLengthsAsText) {
  const Texts lengths = {"09:59", "--:--", "100:00", "03:25", "10:00"};
  for (const QString& length : lengths) addRow("t" + length, length);
  int events = 0;
  grid.OnSortColumn = [&](int index) {
    EXPECT_EQ(index, 2);
    ++events;
  };
  sortCommand(2);
  EXPECT_EQ(column(2), (Texts{"10:00", "100:00", "09:59", "03:25", "--:--"}));
  EXPECT_FALSE(grid.Column(1)->Sorted());
  EXPECT_TRUE(grid.Column(2)->Sorted());
  sortCommand(2);
  EXPECT_EQ(column(2), (Texts{"--:--", "03:25", "09:59", "100:00", "10:00"}));
  EXPECT_EQ(events, 2);
}

// Texts compare by UTF-16 code unit (case first, no locale, surrogates below U+E000..U+FFFF),
// equal texts keep their order, and the focus follows its row.
TEST_F(GridViewTest, SortComparesCodeUnitsStably) {
  const Texts titles = {"b",
                        "a",
                        "B",
                        QString::fromUtf16(u"\uFFFD"),
                        QString::fromUtf16(u"\U0001F3B5"),
                        QString::fromUtf16(u"\u00E9"),
                        "a"};
  for (int i = 0; i < int(titles.size()); ++i)
    addRow(titles[size_t(i)], "00:00", QString("/p%1").arg(i));
  grid.FocusCell(0, 2);  // "B"
  sortCommand(1);
  sortCommand(1);  // ascending
  EXPECT_EQ(column(1), (Texts{"B", "a", "a", "b", QString::fromUtf16(u"\u00E9"),
                              QString::fromUtf16(u"\U0001F3B5"), QString::fromUtf16(u"\uFFFD")}));
  EXPECT_EQ(grid.GetCellText(5, 1), "/p1");
  EXPECT_EQ(grid.GetCellText(5, 2), "/p6");
  EXPECT_EQ(grid.FocusedRow(), 0);
  EXPECT_TRUE(grid.RowSelected(0));
}

// A header click sorts a sortable column by its stored direction when it is not marked, else
// reversed; headers of columns that cannot sort do nothing.
TEST_F(GridViewTest, HeaderClicksSort) {
  addRow("b", "02:00");
  addRow("a", "03:00");
  addRow("c", "01:00");
  std::vector<int> events;
  grid.OnSortColumn = [&](int index) { events.push_back(index); };

  clickHeader(1);  // marked, ascending: reversed
  EXPECT_EQ(column(1), (Texts{"c", "b", "a"}));
  EXPECT_EQ(grid.Column(1)->SortKind(), skDescending);
  clickHeader(1);
  EXPECT_EQ(column(1), (Texts{"a", "b", "c"}));

  clickHeader(2);  // not marked: its stored direction
  EXPECT_EQ(column(2), (Texts{"01:00", "02:00", "03:00"}));
  EXPECT_EQ(grid.Column(2)->SortKind(), skAscending);
  EXPECT_TRUE(grid.Column(2)->Sorted());
  EXPECT_FALSE(grid.Column(1)->Sorted());
  EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 2);

  clickHeader(0);
  EXPECT_EQ(events, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 2);
}

// A numeric column sorts by value.
TEST(GridViewSort, NumericColumnSortsByValue) {
  TGridView results;
  results.AddColumn<TTextualColumn>();
  auto* id = results.AddColumn<TNumericColumn>();
  for (const int value : {10, 9, 100, -1}) {
    results.AddRows(1);
    results.SetCellInteger(1, results.RowCount() - 1, value);
  }
  id->SetSorted(true);
  std::vector<int> ids;
  for (int row = 0; row < results.RowCount(); ++row) ids.push_back(results.GetCellInteger(1, row));
  EXPECT_EQ(ids, (std::vector<int>{-1, 9, 10, 100}));
}

// The colouring event is asked for every painted cell with the grid's colour, and its answer is
// what the cell shows.
TEST_F(GridViewTest, ColouringIsAskedPerCell) {
  for (const char* title : {"a", "b", "c"}) addRow(title);
  grid.FocusCell(0, 2);
  const QColor paleGreen(0xC0, 0xDC, 0xC0);
  std::set<std::pair<int, int>> asked;
  QColor selectedColour, otherColour;
  grid.OnCellColoring = [&](int column, int row, QColor& colour) {
    asked.emplace(column, row);
    if (row == 2) selectedColour = colour;
    if (row == 0) otherColour = colour;
    if (row == 1) colour = paleGreen;
  };
  const QImage image = grid.viewport()->grab().toImage();
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(asked.count({c, row})) << c << "," << row;
  }
  EXPECT_FALSE(asked.count({5, 0}));  // hidden
  EXPECT_EQ(selectedColour, grid.palette().color(QPalette::Inactive, QPalette::Highlight));
  EXPECT_EQ(otherColour, grid.palette().color(QPalette::Inactive, QPalette::Base));
  const QPoint inRow1 = grid.visualRect(grid.model()->index(1, 3)).topLeft() + QPoint(1, 1);
  EXPECT_EQ(image.pixelColor(inRow1 * image.devicePixelRatio()), paleGreen);
}

// Scrolling into view moves only for rows outside the visible ones; a negative row goes to the top.
TEST_F(GridViewTest, ScrollRowIntoView) {
  for (int i = 0; i < 100; ++i) addRow(QString::number(i));
  QScrollBar* bar = grid.verticalScrollBar();
  grid.ScrollRowIntoView(3);
  EXPECT_EQ(bar->value(), 0);
  grid.ScrollRowIntoView(60);
  const int top = grid.rowAt(0), bottom = grid.rowAt(grid.viewport()->height() - 1);
  EXPECT_TRUE(top <= 60 && 60 <= bottom) << top << ".." << bottom;
  const int value = bar->value();
  grid.ScrollRowIntoView(top + 1);
  EXPECT_EQ(bar->value(), value);
  grid.ScrollRowIntoView(-1);
  EXPECT_EQ(bar->value(), 0);
  grid.ScrollRowIntoView(500);
  EXPECT_EQ(bar->value(), 0);
}

// A scroll asked for while the grid is hidden, before its first show or after a hide, is made when
// it is shown; rows replaced or a scroll to the top asked meanwhile cancel it, and a hide and show
// alone keep the place the user scrolled to.
TEST(GridViewHidden, ScrollIsMadeWhenShown) {
  const struct {
    const char* what;
    bool shownBefore;
    bool rowsReplaced;
    bool topAsked;
    bool rowInView;
  } cases[] = {
      {"before the first show", false, false, false, true},
      {"after a hide", true, false, false, true},
      {"rows replaced meanwhile", false, true, false, false},
      {"the top asked meanwhile", true, false, true, false},
  };
  constexpr int kRow = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGridView grid;
    AddPlaylistColumns(grid);
    grid.resize(415, 207);
    const auto addRows = [&] {
      for (int i = 0; i < 100; ++i) {
        grid.AddRows(1);
        grid.SetCellText(pcTitle, i, QString::number(i));
      }
    };
    const auto rowInView = [&](int row) {
      const int top = grid.rowViewportPosition(row);
      return top >= 0 && top + grid.rowHeight(row) <= grid.viewport()->height();
    };
    const auto show = [&] {
      grid.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    };
    addRows();
    if (c.shownBefore) {
      show();
      grid.hide();
    }
    grid.ScrollRowIntoView(kRow);
    if (c.rowsReplaced) {
      grid.ClearRows();
      addRows();
    }
    if (c.topAsked) grid.ScrollRowIntoView(-1);
    show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowInView(kRow), c.rowInView);
    EXPECT_EQ(grid.verticalScrollBar()->value() == 0, !c.rowInView);

    grid.verticalScrollBar()->setValue(0);  // as the user scrolls
    grid.hide();
    show();
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
  }
}

// Rows appended one at a time, with the message loop running after each, reach the screen as they
// land in view: after every row the window shows what a fresh paint of the grid shows (cells, grid
// lines, scroll bar), and the scroll range is the one a full layout gives.
TEST_F(GridViewTest, AppendedRowsReachTheScreen) {
  grid.SetGridLinesColor(Qt::darkGray);
  QScrollBar* bar = grid.verticalScrollBar();
  // A layout queued in one pass of the loop is painted in the next.
  const auto runMessageLoop = [] {
    for (int pass = 0; pass < 2; ++pass) QCoreApplication::processEvents();
  };
  const auto onScreen = [&] { return grid.screen()->grabWindow(grid.winId()).toImage(); };
  runMessageLoop();
  // The scroll range and the rows' place in the view, as a full layout leaves them.
  const auto layout = [&] {
    return std::vector<int>{bar->minimum(), bar->maximum(), bar->pageStep(), bar->value(),
                            grid.verticalHeader()->offset()};
  };
  const auto appendAndCompare = [&](int i) {
    addRow("Track " + QString::number(i));
    runMessageLoop();
    ASSERT_EQ(onScreen(), grid.grab().toImage()) << "after row " << i;
    const std::vector<int> appended = layout();
    grid.doItemsLayout();
    ASSERT_EQ(layout(), appended) << "after row " << i;
    runMessageLoop();  // the full layout's repaint, so that the next row starts from a true screen
  };
  for (int i = 0; i < 40; ++i) appendAndCompare(i);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(bar->maximum(), 0);
  // Scrolled part of the way down, the rows in view stay where they are.
  bar->setValue(bar->maximum() / 2);
  runMessageLoop();
  for (int i = 40; i < 45; ++i) appendAndCompare(i);
  // At the end of the list, a row appended below moves the handle up.
  grid.ScrollRowIntoView(grid.RowCount() - 1);
  runMessageLoop();
  addRow("Last");
  runMessageLoop();
  EXPECT_EQ(onScreen(), grid.grab().toImage());
}

// Image cells draw their picture from the image list.
TEST(GridViewImages, ImageColumnDrawsItsPicture) {
  TImageList icons(16, 16);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  icons.Add(red);
  TGridView grid;
  auto* icon = grid.AddColumn<TImageColumn>();
  icon->SetWidth(30);
  icon->SetAlignment(Qt::AlignHCenter);
  icon->SetImageList(&icons);
  grid.AddRows(2);
  grid.SetCellInteger(0, 0, 5);  // no such picture; row 0 also bears the focus frame
  grid.resize(100, 100);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  const QImage image = grid.viewport()->grab().toImage();
  const auto centre = [&](int row) {
    return grid.visualRect(grid.model()->index(row, 0)).center() * image.devicePixelRatio();
  };
  EXPECT_EQ(image.pixelColor(centre(1)), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(centre(0)).hue(), QColor(Qt::red).hue());
}
