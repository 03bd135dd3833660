/*
 * Keeps the grid's cells column by column, each column as one vector of doubles, ints or texts,
 * and tells Qt's views what changed. columns_ and cells_ run in parallel, and each vector holds
 * rowCount_ entries, so the methods that add, remove or move rows change all the vectors alike.
 * Between BeginUpdate and EndUpdate the single notices are held back, and one model reset stands
 * for them. SortedOrder only computes an order of rows; Reorder applies one.
 */
#include "ui/grid/GridModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>

#include "base/Exceptions.h"
#include "ui/grid/GridCellText.h"

namespace {

// A view into the text's own buffer, without a copy: the text must stay alive and unchanged while
// the view is used.
std::u16string_view units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// Code unit by code unit; equal stretches are skipped four units at a time.
bool unitsBefore(std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  size_t i = 0;
  // A block that differs only ends this loop. Comparing x and y by size would depend on the
  // machine's byte order, so the loop below finds the unit: for "abcd" and "abxd" it starts again
  // at 0 and decides at index 2.
  for (; i + 4 <= common; i += 4) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) break;
  }
  for (; i < common; ++i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  // When one text is the start of the other, the shorter sorts first: "ab" before "abc".
  return a.size() < b.size();
}

// A text cell's value for numeric sorting; texts that are not numbers sort first.
double sortValue(const QString& text) {
  try {
    return TextToFloat(text);
  } catch (const EConvertError&) {
    // TextToFloat returns only finite values, so this stands below every number, and texts that
    // are not numbers count as equal and keep their order.
    return -std::numeric_limits<double>::infinity();
  }
}

}  // namespace

TGridModel::TGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TGridModel::~TGridModel() = default;

// Gives nullptr for an index outside the columns, which callers use as their range check.
TGridColumn* TGridModel::Column(int index) const {
  return index >= 0 && index < ColumnCount() ? columns_[static_cast<size_t>(index)].get() : nullptr;
}

void TGridModel::AddColumn(std::unique_ptr<TGridColumn> column) {
  // Sized for the rows that already exist, so that the new column matches the others. Those rows
  // get zero or empty text; DefaultValue plays no part here.
  Cells cells;
  switch (column->CellKind()) {
    case TCellKind::Float:
      cells = std::vector<double>(static_cast<size_t>(rowCount_), 0.0);
      break;
    case TCellKind::Integer:
      cells = std::vector<int>(static_cast<size_t>(rowCount_), 0);
      break;
    case TCellKind::Text:
      cells = std::vector<QString>(static_cast<size_t>(rowCount_));
      break;
  }
  const int index = ColumnCount();
  // Qt requires the begin call before the data changes and the end call after it, so both vectors
  // grow between the two.
  if (!Updating()) beginInsertColumns(QModelIndex(), index, index);
  columns_.push_back(std::move(column));
  cells_.push_back(std::move(cells));
  if (!Updating()) endInsertColumns();
}

void TGridModel::ColumnChanged(int index) {
  if (!Updating()) emit headerDataChanged(Qt::Horizontal, index, index);
}

void TGridModel::AddRows(int count, bool useDefaults) {
  if (count <= 0) return;
  // Convert every default first so that a bad one adds no row at all.
  std::vector<double> floats(cells_.size(), 0.0);
  std::vector<int> integers(cells_.size(), 0);
  std::vector<QString> texts(cells_.size());
  if (useDefaults) {
    for (size_t c = 0; c < columns_.size(); ++c) {
      const QString value = columns_[c]->DefaultValue();
      // An empty default keeps the zero value set above; the number conversions would raise on it.
      if (value.isEmpty()) continue;
      switch (columns_[c]->CellKind()) {
        case TCellKind::Float:
          floats[c] = TextToFloat(value);
          break;
        case TCellKind::Integer:
          integers[c] = TextToInteger(value);
          break;
        case TCellKind::Text:
          texts[c] = value;
          break;
      }
    }
  }
  // The last row is inclusive: adding 2 rows to 3 announces rows 3 to 4.
  if (!Updating()) beginInsertRows(QModelIndex(), rowCount_, rowCount_ + count - 1);
  const auto newSize = static_cast<size_t>(rowCount_ + count);
  for (size_t c = 0; c < cells_.size(); ++c) {
    // The lambda is compiled for each cell type, and if constexpr keeps only the resize whose fill
    // value has that type. Existing cells stay as they are.
    std::visit(
        [&](auto& values) {
          using Value = typename std::decay_t<decltype(values)>::value_type;
          if constexpr (std::is_same_v<Value, double>) values.resize(newSize, floats[c]);
          if constexpr (std::is_same_v<Value, int>) values.resize(newSize, integers[c]);
          if constexpr (std::is_same_v<Value, QString>) values.resize(newSize, texts[c]);
        },
        cells_[c]);
  }
  rowCount_ += count;
  if (!Updating()) endInsertRows();
}

void TGridModel::DeleteRow(int row) {
  // Checked before beginRemoveRows, so that a bad index cannot leave a begin call without its end.
  checkRow(row);
  if (!Updating()) beginRemoveRows(QModelIndex(), row, row);
  for (auto& cells : cells_)
    std::visit([row](auto& values) { values.erase(values.begin() + row); }, cells);
  --rowCount_;
  if (!Updating()) endRemoveRows();
}

void TGridModel::ExchangeRows(int first, int second) {
  checkRow(first);
  checkRow(second);
  for (auto& cells : cells_)
    std::visit([&](auto& values) { std::swap(values[size_t(first)], values[size_t(second)]); },
               cells);
  // The rows are reported as changed in content, not as moved: a selection or current cell stays
  // at its row number and does not follow the data.
  if (!Updating()) {
    const int last = ColumnCount() - 1;
    emit dataChanged(index(first, 0), index(first, last));
    emit dataChanged(index(second, 0), index(second, last));
  }
}

void TGridModel::Clear() {
  if (rowCount_ == 0) return;
  if (!Updating()) beginResetModel();
  // Swapping with an empty vector gives the memory back, which clear() need not do. The columns
  // themselves stay.
  for (auto& cells : cells_)
    std::visit([](auto& values) { std::decay_t<decltype(values)>().swap(values); }, cells);
  rowCount_ = 0;
  if (!Updating()) endResetModel();
}

QString TGridModel::CellText(int column, int row) const {
  // Reading outside the grid raises a list index error, whereas the setters ignore such a cell.
  checkCell(column, row);
  const auto r = static_cast<size_t>(row);
  return std::visit(
      [r](const auto& values) -> QString {
        using Value = typename std::decay_t<decltype(values)>::value_type;
        if constexpr (std::is_same_v<Value, double>) return FloatToText(values[r]);
        if constexpr (std::is_same_v<Value, int>) return QString::number(values[r]);
        if constexpr (std::is_same_v<Value, QString>) return values[r];
      },
      cells_[static_cast<size_t>(column)]);
}

void TGridModel::SetCellText(int column, int row, const QString& text) {
  if (!isCell(column, row)) return;
  const auto r = static_cast<size_t>(row);
  std::visit(
      [&](auto& values) {
        using Value = typename std::decay_t<decltype(values)>::value_type;
        // The conversion finishes before the assignment, so a text that raises leaves the old
        // value in place and sends no notice. An empty text raises here but stores 0 in an integer
        // cell.
        if constexpr (std::is_same_v<Value, double>) values[r] = TextToFloat(text);
        if constexpr (std::is_same_v<Value, int>)
          values[r] = text.isEmpty() ? 0 : TextToInteger(text);
        if constexpr (std::is_same_v<Value, QString>) values[r] = text;
      },
      cells_[static_cast<size_t>(column)]);
  cellChanged(column, row);
}

int TGridModel::CellInteger(int column, int row) const {
  checkCell(column, row);
  const auto r = static_cast<size_t>(row);
  return std::visit(
      [r](const auto& values) -> int {
        using Value = typename std::decay_t<decltype(values)>::value_type;
        if constexpr (std::is_same_v<Value, double>) {
          // Cuts towards zero, 2.9 to 2 and -2.9 to -2. The range is tested before the cast
          // because casting a double that does not fit an int is undefined.
          const double value = std::trunc(values[r]);
          if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return TextToInteger(FloatToText(values[r]));  // raises with the cell's text
          return static_cast<int>(value);
        }
        if constexpr (std::is_same_v<Value, int>) return values[r];
        if constexpr (std::is_same_v<Value, QString>) return TextToInteger(values[r]);
      },
      cells_[static_cast<size_t>(column)]);
}

void TGridModel::SetCellInteger(int column, int row, int value) {
  if (!isCell(column, row)) return;
  const auto r = static_cast<size_t>(row);
  std::visit(
      [&](auto& values) {
        using Value = typename std::decay_t<decltype(values)>::value_type;
        // A double holds each 32-bit int exactly, so nothing is lost.
        if constexpr (std::is_same_v<Value, double>) values[r] = value;
        if constexpr (std::is_same_v<Value, int>) values[r] = value;
        if constexpr (std::is_same_v<Value, QString>) values[r] = QString::number(value);
      },
      cells_[static_cast<size_t>(column)]);
  cellChanged(column, row);
}

std::vector<int> TGridModel::SortedOrder(int column, TSortKind kind) const {
  // Keys travel with their rows' indexes, so that the sort reads them in order.
  const auto sortBy = [&](auto&& keyOf, auto&& less) {
    using Key = std::decay_t<decltype(keyOf(0))>;
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(static_cast<size_t>(rowCount_));
    for (int r = 0; r < rowCount_; ++r) keyed.emplace_back(keyOf(size_t(r)), r);
    // Rows with equal keys keep their present order in both directions, because descending swaps
    // the arguments instead of reversing the result: keys 2, 1, 2 sorted descending give rows 0,
    // 2, 1.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      return kind == skAscending ? less(a.first, b.first) : less(b.first, a.first);
    });
    // Each entry is the present row number that belongs at that position, the form Reorder
    // expects.
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
  };
  const auto byValue = [](double a, double b) { return a < b; };

  const TGridColumn* key = Column(column);
  // Without such a column the rows keep their order: 0, 1, 2 and so on.
  if (!key) {
    std::vector<int> order(static_cast<size_t>(rowCount_));
    std::iota(order.begin(), order.end(), 0);
    return order;
  }
  const Cells& cells = cells_[static_cast<size_t>(column)];
  // Null when the column holds numbers; both sort types below branch on it.
  const auto* texts = std::get_if<std::vector<QString>>(&cells);
  if (key->SortType() == stNumeric) {
    if (texts) return sortBy([&](size_t r) { return sortValue((*texts)[r]); }, byValue);
    return std::visit(
        [&](const auto& values) {
          using Value = typename std::decay_t<decltype(values)>::value_type;
          if constexpr (std::is_same_v<Value, QString>) {
            return std::vector<int>();  // handled above
          } else {
            return sortBy([&](size_t r) { return double(values[r]); }, byValue);
          }
        },
        cells);
  }
  // The keys are views of the stored texts, so no text is copied.
  if (texts) return sortBy([&](size_t r) { return units((*texts)[r]); }, unitsBefore);
  std::vector<QString> numberTexts;  // the texts of number cells, alive while they are compared
  numberTexts.reserve(static_cast<size_t>(rowCount_));
  for (int r = 0; r < rowCount_; ++r) numberTexts.push_back(CellText(column, r));
  // Numbers compared as text go by their digits: 10 comes before 9.
  return sortBy([&](size_t r) { return units(numberTexts[r]); }, unitsBefore);
}

void TGridModel::Reorder(const std::vector<int>& order) {
  // Only the length is checked. The caller must name each row exactly once, since the cells are
  // moved out and a repeated row would find its text already gone.
  if (static_cast<int>(order.size()) != rowCount_) return;
  if (!Updating()) emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  for (auto& cells : cells_) {
    std::visit(
        [&](auto& values) {
          std::decay_t<decltype(values)> sorted;
          sorted.reserve(values.size());
          for (const int oldRow : order) sorted.push_back(std::move(values[size_t(oldRow)]));
          values.swap(sorted);
        },
        cells);
  }
  if (!Updating()) {
    // Turns the order round, from old row by new position to new row by old position: order 2, 0,
    // 1 gives 1, 2, 0, so old row 0 is now row 1.
    std::vector<int> newRowOf(order.size());
    for (size_t newRow = 0; newRow < order.size(); ++newRow)
      newRowOf[size_t(order[newRow])] = static_cast<int>(newRow);
    // Persistent indexes, which views use for the selection and the current cell, are pointed at
    // the new rows so that they follow their data. Inside an update the reset drops them anyway.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
      to.push_back(old.isValid() ? index(newRowOf[size_t(old.row())], old.column()) : old);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
}

void TGridModel::BeginUpdate() {
  // Only the outermost call starts the reset; nested calls just raise the depth.
  if (updateDepth_++ == 0) beginResetModel();
}

void TGridModel::EndUpdate() {
  // The reset ends with the call that brings the depth back to 0. A call without a matching
  // BeginUpdate does nothing.
  if (updateDepth_ > 0 && --updateDepth_ == 0) endResetModel();
}

int TGridModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows; Qt expects this of table models.
  return parent.isValid() ? 0 : rowCount_;
}

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  // Tested first because CellText raises on a bad cell, while a view should get an empty value.
  if (!index.isValid() || !isCell(index.column(), index.row())) return {};
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.column(), index.row());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Column(index.column())->Alignment() | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers get no text, nor does a section without a column.
  if (orientation != Qt::Horizontal || !Column(section)) return {};
  if (role == Qt::DisplayRole) return Column(section)->Caption();
  return {};
}

// The quiet test, for the setters and data(); checkCell is its raising counterpart for the
// readers.
bool TGridModel::isCell(int column, int row) const {
  return column >= 0 && column < ColumnCount() && row >= 0 && row < rowCount_;
}

void TGridModel::checkCell(int column, int row) const {
  // The column is tested first, so when both are wrong the error carries the column.
  if (column < 0 || column >= ColumnCount()) RaiseListIndexError(column);
  checkRow(row);
}

void TGridModel::checkRow(int row) const {
  if (row < 0 || row >= rowCount_) RaiseListIndexError(row);
}

void TGridModel::cellChanged(int column, int row) {
  // During an update the pending reset makes the views read the cells again, so no single notice
  // is needed.
  if (!Updating()) emit dataChanged(index(row, column), index(row, column));
}
