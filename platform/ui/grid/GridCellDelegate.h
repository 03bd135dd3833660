#pragma once

// Paints the cells of a TGridView: the background colour the grid's OnCellColoring settles on,
// then the cell's text (elided at the right when it does not fit) or its image-list picture, in
// the column's alignment. A text that does not fit shows whole as a tooltip.

#include <QStyledItemDelegate>

class TGridView;

class TGridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // grid must outlive the delegate (it is the delegate's parent).
  explicit TGridCellDelegate(TGridView& grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  TGridView& grid_;
};
