#include "GridModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "Exceptions.h"
#include "Format.h"
#include "GridCellText.h"

namespace {

// Only a view into the text: the QString must stay alive and unchanged while the result is in use.
std::u16string_view units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

[[noreturn]] void raiseIndex(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

// A text cell's value for numeric sorting; texts that are not numbers sort first.
double sortValue(const QString& text) {
  try {
    return TextToFloat(text);
  } catch (const EConvertError&) {
    // TextToFloat returns finite values only, so minus infinity lies below every real number. It
    // also compares equal to itself, as the sort requires, which NaN would not.
    return -std::numeric_limits<double>::infinity();
  }
}

}  // namespace

TGridModel::TGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TGridModel::~TGridModel() = default;

TGridColumn* TGridModel::Column(int index) const {
  return index >= 0 && index < ColumnCount() ? columns_[static_cast<size_t>(index)].get() : nullptr;
}

// Takes ownership of column, which must not be null. A column added to a grid with rows gets a
// zero or empty cell for each of them, so that all vectors keep the same length.
void TGridModel::AddColumn(std::unique_ptr<TGridColumn> column) {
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
  if (!Updating()) beginInsertColumns(QModelIndex(), index, index);
  // Both vectors grow together, because one index is used for the column and for its cells.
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
  // One slot per column in each of the three vectors; only the one matching the column's kind is
  // read later.
  std::vector<int> integers(cells_.size(), 0);
  std::vector<QString> texts(cells_.size());
  if (useDefaults) {
    for (size_t c = 0; c < columns_.size(); ++c) {
      const QString value = columns_[c]->DefaultValue();
      // An empty default keeps the zero value; TextToFloat and TextToInteger would raise on it.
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
  // Qt wants the first and last new row, inclusive: 2 rows added to 3 are rows 3 to 4.
  if (!Updating()) beginInsertRows(QModelIndex(), rowCount_, rowCount_ + count - 1);
  const auto newSize = static_cast<size_t>(rowCount_ + count);
  for (size_t c = 0; c < cells_.size(); ++c) {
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
  // Checked before beginRemoveRows, so that a bad index raises without leaving a removal announced
  // but never finished.
  checkRow(row);
  if (!Updating()) beginRemoveRows(QModelIndex(), row, row);
  for (auto& cells : cells_)
    std::visit([row](auto& values) { values.erase(values.begin() + row); }, cells);
  --rowCount_;
  if (!Updating()) endRemoveRows();
}

void TGridModel::ExchangeRows(int first, int second) {
  // Both rows are checked before the first swap, otherwise a bad second index could leave some
  // columns exchanged and others not.
  checkRow(first);
  checkRow(second);
  for (auto& cells : cells_)
    std::visit([&](auto& values) { std::swap(values[size_t(first)], values[size_t(second)]); },
               cells);
  if (!Updating()) {
    const int last = ColumnCount() - 1;
    emit dataChanged(index(first, 0), index(first, last));
    emit dataChanged(index(second, 0), index(second, last));
  }
}

void TGridModel::Clear() {
  if (rowCount_ == 0) return;
  if (!Updating()) beginResetModel();
  // Swapping with an empty temporary gives the memory back, which clear() would keep as capacity.
  // The columns themselves stay.
  for (auto& cells : cells_)
    std::visit([](auto& values) { std::decay_t<decltype(values)>().swap(values); }, cells);
  rowCount_ = 0;
  if (!Updating()) endResetModel();
}

QString TGridModel::CellText(int column, int row) const {
  // Reading outside the grid raises EListError, unlike the setters, which ignore such a cell.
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
        // The conversion raises before the assignment, so a bad text leaves the old value and
        // sends no notification. Empty text counts as bad here, whereas an integer cell takes it
        // as 0.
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
          // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. The range is tested on the cut
          // value, because casting a double that does not fit an int is undefined.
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
        if constexpr (std::is_same_v<Value, double>) values[r] = value;
        if constexpr (std::is_same_v<Value, int>) values[r] = value;
        if constexpr (std::is_same_v<Value, QString>) values[r] = QString::number(value);
      },
      cells_[static_cast<size_t>(column)]);
  cellChanged(column, row);
}

std::vector<int> TGridModel::SortedOrder(int column, TSortKind kind) const {
  std::vector<int> order(static_cast<size_t>(rowCount_));
  for (int r = 0; r < rowCount_; ++r) order[size_t(r)] = r;
  const TGridColumn* key = Column(column);
  if (!key) return order;
  const auto sortBy = [&](const auto& values) {
    const auto before = [&](int a, int b) {
      return kind == skAscending ? values[size_t(a)] < values[size_t(b)]
                                 : values[size_t(b)] < values[size_t(a)];
    };
    std::stable_sort(order.begin(), order.end(), before);
  };
  const Cells& cells = cells_[static_cast<size_t>(column)];
  if (key->SortType() == stNumeric) {
    if (const auto* texts = std::get_if<std::vector<QString>>(&cells)) {
      std::vector<double> values(texts->size());
      std::transform(texts->begin(), texts->end(), values.begin(), sortValue);
      sortBy(values);
    } else {
      std::visit(
          [&](const auto& values) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(values)>, std::vector<QString>>)
              sortBy(values);
          },
          cells);
    }
  } else {
    std::vector<std::u16string_view> views(static_cast<size_t>(rowCount_));
    std::vector<QString> texts;  // the texts of number cells, kept alive for the views
    if (const auto* strings = std::get_if<std::vector<QString>>(&cells)) {
      std::transform(strings->begin(), strings->end(), views.begin(), units);
    } else {
      texts.reserve(static_cast<size_t>(rowCount_));
      for (int r = 0; r < rowCount_; ++r) texts.push_back(CellText(column, r));
      std::transform(texts.begin(), texts.end(), views.begin(), units);
    }
    sortBy(views);
  }
  return order;
}

// order must hold each row exactly once. Only its length is checked here; a repeated row would be
// read again after its value had been moved away.
void TGridModel::Reorder(const std::vector<int>& order) {
  if (static_cast<int>(order.size()) != rowCount_) return;
  // Has to come before the cells move, so that views can save what they tie to the old rows.
  if (!Updating()) emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  for (auto& cells : cells_) {
    std::visit(
        [&](auto& values) {
          std::decay_t<decltype(values)> sorted;
          sorted.reserve(values.size());
          // Values are moved rather than copied, and the new vector then takes the place of the
          // old one.
          for (const int oldRow : order) sorted.push_back(std::move(values[size_t(oldRow)]));
          values.swap(sorted);
        },
        cells);
  }
  if (!Updating()) {
    // The inverse of order, from old row to new: 1, 2, 0 becomes 2, 0, 1, so an index on old row 0
    // goes to row 2.
    std::vector<int> newRowOf(order.size());
    for (size_t newRow = 0; newRow < order.size(); ++newRow)
      newRowOf[size_t(order[newRow])] = static_cast<int>(newRow);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
      to.push_back(old.isValid() ? index(newRowOf[size_t(old.row())], old.column()) : old);
    // Selection and current cell are held as persistent indexes; without this step they would stay
    // at the old row numbers and point to other data.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
}

void TGridModel::BeginUpdate() {
  // Calls nest: only the outermost one starts the reset, and only the matching last EndUpdate
  // finishes it. Until then views must not rely on what they knew of the model.
  if (updateDepth_++ == 0) beginResetModel();
}

void TGridModel::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, which keeps the depth from going negative.
  if (updateDepth_ > 0 && --updateDepth_ == 0) endResetModel();
}

int TGridModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows; Qt expects this of table
  // models.
  return parent.isValid() ? 0 : rowCount_;
}

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  // Tested here without raising, so that CellText cannot throw an EListError into the view that
  // asked.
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
  if (orientation != Qt::Horizontal || !Column(section)) return {};
  if (role == Qt::DisplayRole) return Column(section)->Caption();
  return {};
}

bool TGridModel::isCell(int column, int row) const {
  return column >= 0 && column < ColumnCount() && row >= 0 && row < rowCount_;
}

void TGridModel::checkCell(int column, int row) const {
  // The column is checked first, so if both are wrong the message carries the column's index.
  if (column < 0 || column >= ColumnCount()) raiseIndex(column);
  checkRow(row);
}

void TGridModel::checkRow(int row) const {
  if (row < 0 || row >= rowCount_) raiseIndex(row);
}

void TGridModel::cellChanged(int column, int row) {
  if (!Updating()) emit dataChanged(index(row, column), index(row, column));
}
