#include "ui/grid/GridView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "base/TextCodec.h"
#include "ui/grid/GridCellDelegate.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridScrollBar.h"

namespace {

// The column header, of a height fixed by the grid. The base class forgets its measured size at
// every change of any cell and measures every column title again the next time the view lays
// itself out, which it does after each appended row; a fixed height makes that measure moot.
class TGridHeader : public QHeaderView {
 public:
  explicit TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  QSize sizeHint() const override {
    if (minimumHeight() == maximumHeight()) return QSize(length(), maximumHeight());
    return QHeaderView::sizeHint();
  }
};

}  // namespace

TGridView::TGridView(QWidget* parent) : QTableView(parent), model_(new TGridModel(this)) {
  setHorizontalHeader(new TGridHeader(this));
  setVerticalScrollBar(new TGridScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new TGridScrollBar(Qt::Horizontal, this));
  setModel(model_);
  setItemDelegate(new TGridCellDelegate(*this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setMinimumSectionSize(0);

  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGridView::headerClicked);
  // The header flips its arrow by itself on a click; the sorted column alone decides it.
  connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &TGridView::updateSortIndicator);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int size) {
            TGridColumn* column = Column(section);
            if (column && column->Visible() && !column->AutoSize() && size > 0)
              column->width_ = size;
          });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TGridView::currentCellChanged);

  SetOptions(options_);
  SetRowSize(rowSize_);
  SetHeaderSize(headerSize_);
  SetHideScrollBar(hideScrollBar_);
}

TGridView::~TGridView() = default;

void TGridView::SetOptions(TGridOptions options) {
  options_ = options;
  setShowGrid(options & goGrid);
  horizontalHeader()->setVisible(options & goHeader);
  setSelectionMode(options & goSelectFullRow ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::NoSelection);
  viewport()->update();
}

void TGridView::SetRowSize(int pixels) {
  rowSize_ = pixels;
  verticalHeader()->setMinimumSectionSize(pixels);
  verticalHeader()->setDefaultSectionSize(pixels);
}

void TGridView::SetHeaderSize(int pixels) {
  headerSize_ = pixels;
  horizontalHeader()->setFixedHeight(pixels);
}

void TGridView::SetHideScrollBar(bool hide) {
  hideScrollBar_ = hide;
  const Qt::ScrollBarPolicy policy = hide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
}

void TGridView::SetGridLinesColor(const QColor& color) {
  gridLinesColor_ = color;
  setStyleSheet(color.isValid()
                    ? QStringLiteral("QTableView { gridline-color: %1; }").arg(color.name())
                    : QString());
}

TGridColumn* TGridView::AddColumn(std::unique_ptr<TGridColumn> column) {
  TGridColumn* added = column.get();
  added->grid_ = this;
  added->index_ = ColumnCount();
  if (added->Sorted()) {
    for (int c = 0; c < ColumnCount(); ++c) Column(c)->sorted_ = false;
  }
  model_->AddColumn(std::move(column));
  columnLayoutChanged(*added);
  updateSortIndicator();
  return added;
}

int TGridView::ColumnCount() const { return model_->ColumnCount(); }

TGridColumn* TGridView::Column(int index) const { return model_->Column(index); }

int TGridView::RowCount() const { return model_->RowCount(); }

template <class Change>
void TGridView::changeRows(Change&& change) {
  movingRows_ = true;
  try {
    change();
  } catch (...) {
    movingRows_ = false;
    throw;
  }
  movingRows_ = false;
  showFocus();
}

void TGridView::AddRows(int count) {
  const int first = RowCount();
  changeRows([&] {
    {
      // The vertical header's count signal makes the view lay out and repaint all it shows; rows
      // added at the end move no row on show, so only they and the scroll range need it.
      const QSignalBlocker quiet(verticalHeader());
      model_->AddRows(count, options_ & goUseDefaultValues);
    }
    if (RowCount() == first || model_->Updating()) return;
    // Noted before the focus may land on a new row and scroll to it.
    appendedFrom_ = appendedFrom_ < 0 ? first : std::min(appendedFrom_, first);
    // Once per pass of the message loop, as the view's own layout runs.
    if (!appendedTimer_.isActive()) appendedTimer_.start(0, this);
  });
}

void TGridView::showAppendedRows() {
  appendedTimer_.stop();
  if (appendedFrom_ < 0) return;
  const int first = appendedFrom_;
  appendedFrom_ = -1;
  // At the end of the list the last row sits on the bottom edge; a longer list moves the rows
  // above back onto a row boundary.
  const int rowsOffset = verticalHeader()->offset();
  const QSize area = viewport()->size();
  QScrollBar* bar = verticalScrollBar();
  // Rows appended below a list that already filled the view, while it is not scrolled to its end,
  // move only the end of the scroll range: all rows are of one height, so as many of them fit at
  // the bottom as before, and the rows in view stay where they are. The range must still be the
  // one the view's layout gave the rows before (nothing else changed it since). Any other append
  // takes the view's own layout, which measures and places every part of the view again.
  const bool onlyTheRangeGrows = verticalScrollMode() == ScrollPerItem && bar->isVisible() &&
                                 bar->maximum() > 0 && bar->maximum() == first - bar->pageStep() &&
                                 bar->value() < bar->maximum();
  if (onlyTheRangeGrows) {
    bar->setMaximum(RowCount() - bar->pageStep());
  } else {
    updateGeometries();
    if (verticalHeader()->offset() != rowsOffset || viewport()->size() != area) {
      viewport()->update();
      return;
    }
  }
  const int top = first < RowCount() ? rowViewportPosition(first) : area.height();
  if (top < area.height()) viewport()->update(0, std::max(top, 0), area.width(), area.height());
}

void TGridView::doItemsLayout() {
  // The full layout also covers the rows appended meanwhile.
  appendedTimer_.stop();
  appendedFrom_ = -1;
  QTableView::doItemsLayout();
}

void TGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // A hidden view may not have been laid out (before its first show its scroll range is empty),
  // so the scroll may do nothing now: it is made again once the view is shown.
  scrollOnShow_ = isVisible() ? QPersistentModelIndex() : QPersistentModelIndex(index);
  scrollOnShowHint_ = hint;
  showAppendedRows();  // the scroll range must reach the rows appended
  QTableView::scrollTo(index, hint);
}

bool TGridView::event(QEvent* event) {
  if (event->type() != QEvent::Show) return QTableView::event(event);
  // On its show the base class lays the view out and, when the current cell moved while it was
  // hidden, scrolls to that cell; the scroll asked for meanwhile is made after that.
  const QPersistentModelIndex asked = std::exchange(scrollOnShow_, QPersistentModelIndex());
  const bool handled = QTableView::event(event);
  if (asked.isValid()) scrollTo(asked, scrollOnShowHint_);
  return handled;
}

void TGridView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == appendedTimer_.timerId()) {
    showAppendedRows();
  } else {
    QTableView::timerEvent(event);
  }
}

void TGridView::DeleteRow(int row) {
  const bool selectNext =
      (options_ & goSelectFullRow) && row == focusRow_ && row >= 0 && RowSelected(row);
  changeRows([&] { model_->DeleteRow(row); });
  if (selectNext) SetRowSelected(focusRow_, true);
}

void TGridView::ExchangeRows(int first, int second) { model_->ExchangeRows(first, second); }

void TGridView::ClearRows() {
  changeRows([&] { model_->Clear(); });
}

QString TGridView::GetCellText(int column, int row) const { return model_->CellText(column, row); }

void TGridView::SetCellText(int column, int row, const QString& text) {
  model_->SetCellText(column, row, text);
}

std::string TGridView::GetCellAnsi(int column, int row) const {
  return QStringToAnsi(GetCellText(column, row));
}

void TGridView::SetCellAnsi(int column, int row, std::string_view text) {
  SetCellText(column, row, AnsiToQString(text));
}

std::string TGridView::GetCellPath(int column, int row) const {
  return QStringToPath(GetCellText(column, row));
}

void TGridView::SetCellPath(int column, int row, std::string_view path) {
  SetCellText(column, row, PathToQString(path));
}

int TGridView::GetCellInteger(int column, int row) const {
  return model_->CellInteger(column, row);
}

void TGridView::SetCellInteger(int column, int row, int value) {
  model_->SetCellInteger(column, row, value);
}

void TGridView::FocusCell(int column, int row) {
  if (column < 0 || column >= ColumnCount() || row < 0 || row >= RowCount()) return;
  focusColumn_ = column;
  focusRow_ = row;
  const QItemSelectionModel::SelectionFlags command =
      options_ & goSelectFullRow ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                 : QItemSelectionModel::NoUpdate;
  selectionModel()->setCurrentIndex(model_->index(row, column), command);
}

int TGridView::SelectedCount() const {
  return static_cast<int>(selectionModel()->selectedRows().size());
}

bool TGridView::RowSelected(int row) const {
  return row >= 0 && row < RowCount() && selectionModel()->isRowSelected(row);
}

void TGridView::SetRowSelected(int row, bool selected) {
  if (row < 0 || row >= RowCount() || ColumnCount() == 0) return;
  selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select
                                                            : QItemSelectionModel::Deselect) |
                                                      QItemSelectionModel::Rows);
}

void TGridView::ClearSelection() { selectionModel()->clearSelection(); }

void TGridView::ScrollRowIntoView(int row) {
  if (row < 0) {
    scrollOnShow_ = QPersistentModelIndex();
    scrollToTop();
  } else if (row < RowCount() && ColumnCount() > 0) {
    // The leftmost column on screen, so that only the rows scroll.
    const int column = columnAt(0) >= 0 ? columnAt(0) : 0;
    scrollTo(model_->index(row, column), QAbstractItemView::EnsureVisible);
  }
}

void TGridView::Refresh() { viewport()->update(); }

void TGridView::BeginUpdate() { model_->BeginUpdate(); }

void TGridView::EndUpdate() {
  model_->EndUpdate();
  if (!model_->Updating()) showFocus();
}

void TGridView::mousePressEvent(QMouseEvent* event) {
  pressedCell_ = indexAt(event->position().toPoint());
  releaseOfDoubleClick_ = false;
  QTableView::mousePressEvent(event);
}

void TGridView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex cell = indexAt(event->position().toPoint());
  const bool click = event->button() == Qt::LeftButton && !releaseOfDoubleClick_ &&
                     cell.isValid() && cell == pressedCell_;
  releaseOfDoubleClick_ = false;
  pressedCell_ = QPersistentModelIndex();
  QTableView::mouseReleaseEvent(event);
  if (click && OnCellClick) OnCellClick(cell.column(), cell.row());
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  releaseOfDoubleClick_ = true;
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

void TGridView::columnLayoutChanged(TGridColumn& column) {
  const int index = column.Index();
  QHeaderView* header = horizontalHeader();
  header->setSectionResizeMode(index,
                               column.AutoSize() ? QHeaderView::Stretch : QHeaderView::Interactive);
  if (!column.AutoSize()) header->resizeSection(index, column.Width());
  setColumnHidden(index, !column.Visible());
  model_->ColumnChanged(index);
  viewport()->update();
}

void TGridView::sortKindChanged(TGridColumn& column) {
  if (column.Sorted()) {
    sortRows(column);
  } else {
    updateSortIndicator();
  }
}

void TGridView::sortedChanged(TGridColumn& column) {
  if (!column.Sorted()) {
    updateSortIndicator();
    return;
  }
  for (int c = 0; c < ColumnCount(); ++c) {
    if (c != column.Index()) Column(c)->sorted_ = false;
  }
  sortRows(column);
}

void TGridView::headerClicked(int section) {
  TGridColumn* column = Column(section);
  if (!column || !(column->Options() & coCanSort)) return;
  if (column->Sorted()) {
    column->SetSortKind(column->SortKind() == skAscending ? skDescending : skAscending);
  } else {
    column->SetSorted(true);
  }
}

namespace {

// The new index of oldRow in a sort order (order[newRow] = oldRow); -1 when it is none.
int newIndexOf(const std::vector<int>& order, int oldRow) {
  const auto found = std::find(order.begin(), order.end(), oldRow);
  return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

}  // namespace

void TGridView::sortRows(TGridColumn& column) {
  const std::vector<int> order = model_->SortedOrder(column.Index(), column.SortKind());
  if (focusRow_ >= 0 && focusRow_ < RowCount()) focusRow_ = newIndexOf(order, focusRow_);
  changeRows([&] { model_->Reorder(order); });
  updateSortIndicator();
  if (!OnSortColumn) return;
  // RowAfterSort answers only during the event, which may raise.
  struct ClearOnExit {
    const std::vector<int>*& order;
    ~ClearOnExit() { order = nullptr; }
  } clearOnExit{sortOrder_};
  sortOrder_ = &order;
  OnSortColumn(column.Index());
}

int TGridView::RowAfterSort(int oldRow) const {
  return sortOrder_ ? newIndexOf(*sortOrder_, oldRow) : -1;
}

void TGridView::updateSortIndicator() {
  QHeaderView* header = horizontalHeader();
  for (int c = 0; c < ColumnCount(); ++c) {
    if (!Column(c)->Sorted()) continue;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(
        c, Column(c)->SortKind() == skAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    return;
  }
  header->setSortIndicatorShown(false);
}

void TGridView::currentCellChanged(const QModelIndex& current) {
  if (movingRows_ || !current.isValid()) return;
  focusColumn_ = current.column();
  focusRow_ = current.row();
}

void TGridView::showFocus() {
  if (model_->Updating()) return;
  const bool isCell =
      focusColumn_ >= 0 && focusColumn_ < ColumnCount() && focusRow_ >= 0 && focusRow_ < RowCount();
  const QModelIndex cell = isCell ? model_->index(focusRow_, focusColumn_) : QModelIndex();
  if (cell == selectionModel()->currentIndex()) return;
  movingRows_ = true;
  selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
  movingRows_ = false;
}
