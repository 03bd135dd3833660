#pragma once

// The report grid of the playlist and the search results: a QTableView over a TGridModel, with
// typed columns, cell access as text and integer, row operations, a focused cell and row selection
// marks, sorting by column, and the framework's events. Everything runs on the user-interface
// thread.
//
// Indexes are 0-based. The focused cell is a (column, row) pair that the grid keeps by itself: it
// starts at (0, 0), moves when the user clicks or uses the keys and by FocusCell, follows its row
// when the rows are sorted, and stays where it is when rows are added, deleted or cleared, so it
// may name a row that does not exist.

#include <QBasicTimer>
#include <QColor>
#include <QTableView>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid/GridColumns.h"

class TGridModel;

enum TGridOption : unsigned {
  goGrid = 1u << 0,              // grid lines
  goHeader = 1u << 1,            // the column header
  goSelectFullRow = 1u << 2,     // clicks and keys select the focused row (one row at a time)
  goUseDefaultValues = 1u << 3,  // new rows take each column's DefaultValue
};
using TGridOptions = unsigned;

class TGridView : public QTableView {
  Q_OBJECT

 public:
  explicit TGridView(QWidget* parent = nullptr);
  ~TGridView() override;

  // Without goSelectFullRow clicks and keys move only the focus; selection marks come from
  // SetRowSelected alone. Default: goGrid | goHeader.
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  // Row height and header height in pixels (default 16 and 18).
  int RowSize() const { return rowSize_; }
  void SetRowSize(int pixels);
  int HeaderSize() const { return headerSize_; }
  void SetHeaderSize(int pixels);
  // True: scroll bars show only when needed (the default); false: always shown.
  bool HideScrollBar() const { return hideScrollBar_; }
  void SetHideScrollBar(bool hide);
  // Colour of the grid lines; invalid = the style's.
  QColor GridLinesColor() const { return gridLinesColor_; }
  void SetGridLinesColor(const QColor& color);

  // Appends a column and returns it; the grid owns it. A column added marked Sorted takes the mark
  // from the others without sorting.
  TGridColumn* AddColumn(std::unique_ptr<TGridColumn> column);
  template <class Column>
  Column* AddColumn() {
    return static_cast<Column*>(AddColumn(std::make_unique<Column>()));
  }
  int ColumnCount() const;
  // nullptr outside 0..ColumnCount()-1.
  TGridColumn* Column(int index) const;

  int RowCount() const;
  // Appends count rows at the end; with goUseDefaultValues their cells are set from the column
  // defaults (EConvertError for a default that does not convert), else 0 and empty texts.
  void AddRows(int count = 1);
  // Removes row; the rows below move up. EListError when row is not a row. When it was the
  // focused, selected row of a full-row grid, the row that takes its place is selected.
  void DeleteRow(int row);
  // Swaps the cells of two rows (all columns); focus and selection marks stay on their indexes.
  // EListError when either is not a row.
  void ExchangeRows(int first, int second);
  // Removes every row and every selection mark.
  void ClearRows();

  // A cell as text: numbers in the general decimal format ("1", "2.5"), image indexes in decimal.
  // EListError ("List index out of bounds (%d)") outside the grid.
  QString GetCellText(int column, int row) const;
  // Sets a cell from text: a numeric cell takes a decimal number, an image cell the empty text
  // (0) or a decimal integer, both raising EConvertError ("'abc' is not a valid floating point
  // value", "'x' is not a valid integer value") and keeping the cell otherwise; a text cell takes
  // any text. A column or row outside the grid is ignored.
  void SetCellText(int column, int row, const QString& text);
  // The same with 8-bit text (UTF-8; see TextCodec.h).
  std::string GetCellAnsi(int column, int row) const;
  void SetCellAnsi(int column, int row, std::string_view text);
  // The same for a text cell that holds a path: the path comes back byte for byte, also when it
  // is not valid UTF-8 (see PathToUtf16 in TextCodec.h).
  std::string GetCellPath(int column, int row) const;
  void SetCellPath(int column, int row, std::string_view path);
  // A cell as an integer (numbers truncated, texts converted, EConvertError when they are not
  // integers); EListError outside the grid.
  int GetCellInteger(int column, int row) const;
  // Sets a cell to value; outside the grid: ignored.
  void SetCellInteger(int column, int row, int value);

  int FocusedColumn() const { return focusColumn_; }
  int FocusedRow() const { return focusRow_; }
  // Moves the focus to the cell; a full-row grid also makes its row the only selected row.
  // Ignored outside the grid.
  void FocusCell(int column, int row);
  // The number of rows with a selection mark (0 when none).
  int SelectedCount() const;
  bool RowSelected(int row) const;
  // Sets or clears the selection mark of one row; ignored when row is not a row.
  void SetRowSelected(int row, bool selected);
  // Clears every selection mark; the focus stays.
  void ClearSelection();

  // Scrolls only when row lies outside the visible rows, so that it becomes visible; a negative
  // row scrolls to the top; a row beyond the last does nothing. Asked while the grid is hidden
  // (before its first show, or with its window in the tray), the scroll is made again when the grid
  // is next shown, unless the row was removed or the rows replaced meanwhile.
  void ScrollRowIntoView(int row);
  // Redraws the grid.
  void Refresh();

  // The view's own layout, which also shows rows appended since; scrolling first brings the
  // scroll range up to date with them. A scroll of the hidden view is kept for its next show.
  void doItemsLayout() override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // Between BeginUpdate and EndUpdate (they nest) row and cell changes are not shown; the
  // outermost EndUpdate redraws once. For bulk loads.
  void BeginUpdate();
  void EndUpdate();

  // Asked for every cell the grid paints: color comes in as the colour the grid means to use (the
  // highlight for a selected row, the base colour otherwise) and is painted as it goes out.
  std::function<void(int column, int row, QColor& color)> OnCellColoring;
  // After the rows were sorted by column.
  std::function<void(int column)> OnSortColumn;
  // While OnSortColumn runs: the row where the row that stood at oldRow before the sort stands
  // now. -1 when oldRow was no row, and outside OnSortColumn.
  int RowAfterSort(int oldRow) const;
  // A left click that pressed and released on one cell, after the press moved the focus there
  // (not raised for the release of a double click).
  std::function<void(int column, int row)> OnCellClick;
  // A double click anywhere in the cells' area.
  std::function<void()> OnDblClick;

 protected:
  void timerEvent(QTimerEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class TGridColumn;

  // Called by the columns when their properties change.
  void columnLayoutChanged(TGridColumn& column);
  void sortKindChanged(TGridColumn& column);
  void sortedChanged(TGridColumn& column);

  void headerClicked(int section);
  void sortRows(TGridColumn& column);
  void updateSortIndicator();
  void currentCellChanged(const QModelIndex& current);
  // Makes the view's current cell the focused cell (none when it names no cell).
  void showFocus();
  template <class Change>
  void changeRows(Change&& change);
  // Brings the scroll range up to date after rows were appended and repaints the viewport from
  // the first of them down.
  void showAppendedRows();

  TGridModel* model_;  // child of this view
  TGridOptions options_ = goGrid | goHeader;
  int rowSize_ = 16;
  int headerSize_ = 18;
  bool hideScrollBar_ = true;
  QColor gridLinesColor_;
  int focusColumn_ = 0;
  int focusRow_ = 0;
  bool movingRows_ = false;  // the view's current cell moves with rows and is not the focus
  const std::vector<int>* sortOrder_ = nullptr;  // the order of the sort OnSortColumn reports
  int appendedFrom_ = -1;  // the first row appended and not yet shown; -1 when none
  QBasicTimer appendedTimer_;
  // The last scroll asked for while the view was hidden; invalid when none.
  QPersistentModelIndex scrollOnShow_;
  ScrollHint scrollOnShowHint_ = EnsureVisible;
  QPersistentModelIndex pressedCell_;
  bool releaseOfDoubleClick_ = false;
};
