#pragma once

// The store of a TGridView: its columns and their cells, column by column in contiguous vectors
// (doubles, ints or QStrings by the column's kind), never one object per cell. The grid's view
// reads it through Qt's model interface; the grid's own operations go through the typed calls
// below. Everything runs on the user-interface thread.

#include <QAbstractTableModel>
#include <memory>
#include <variant>
#include <vector>

#include "ui/grid/GridColumns.h"

class TGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TGridModel(QObject* parent = nullptr);
  ~TGridModel() override;

  int RowCount() const { return rowCount_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // The column at index; nullptr outside 0..ColumnCount()-1. Owned by the model.
  TGridColumn* Column(int index) const;
  // Appends a column (taking ownership) whose existing rows get the kind's zero value.
  void AddColumn(std::unique_ptr<TGridColumn> column);
  // Tells the view that a column's caption or alignment changed.
  void ColumnChanged(int index);

  // Appends count rows; with useDefaults each cell is set from its column's DefaultValue, which
  // raises EConvertError when that text does not convert (then no row is added).
  void AddRows(int count, bool useDefaults);
  // Removes row; raises EListError ("List index out of bounds (%d)") when it is not a row.
  void DeleteRow(int row);
  // Swaps the cells of two rows; raises EListError when either is not a row.
  void ExchangeRows(int first, int second);
  // Removes every row.
  void Clear();

  // The cell as text (see GridCellText.h for numbers). Raises EListError outside the grid.
  QString CellText(int column, int row) const;
  // Sets the cell from text, converting it by the column's kind; EConvertError when it does not
  // convert (the cell keeps its value). A column or row outside the grid is ignored.
  void SetCellText(int column, int row, const QString& text);
  // The cell as an integer: numbers truncated toward zero, texts converted as decimal integers
  // (EConvertError). Raises EListError outside the grid.
  int CellInteger(int column, int row) const;
  // Sets the cell to value (a text cell to its decimal digits). Outside the grid: ignored.
  void SetCellInteger(int column, int row, int value);

  // The stable order of the rows sorted by column: result[newRow] = oldRow. Texts compare code
  // unit by code unit; with stNumeric, values compare numerically and a text that is not a number
  // sorts before every number.
  std::vector<int> SortedOrder(int column, TSortKind kind) const;
  // Puts the rows into order (result of SortedOrder); the view's selection and current cell
  // follow their rows.
  void Reorder(const std::vector<int>& order);

  // Between BeginUpdate and EndUpdate (they nest) row and cell changes send no signals; the
  // outermost EndUpdate resets the views once. For bulk loads.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  using Cells = std::variant<std::vector<double>, std::vector<int>, std::vector<QString>>;

  bool isCell(int column, int row) const;
  void checkCell(int column, int row) const;
  void checkRow(int row) const;
  void cellChanged(int column, int row);

  std::vector<std::unique_ptr<TGridColumn>> columns_;
  std::vector<Cells> cells_;  // one per column, each holding rowCount_ values
  int rowCount_ = 0;
  int updateDepth_ = 0;
};
