/*
 * Draws each cell from the grid's own accessors instead of the model's data roles: background
 * first, then picture or text, then the focus frame on top. The tooltip code measures the text
 * against the same inner rectangle that painting uses, so a tooltip appears just for the texts
 * that painting cuts short.
 */
#include "ui/grid/GridCellDelegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/ImageList.h"
#include "ui/grid/GridView.h"

namespace {

// Room between a cell's border and its text.
constexpr int kTextMargin = 2;

// Narrows the cell at the left and right only: a cell 100 pixels wide leaves 96 for text.
QRect textRect(const QRect& cell) { return cell.adjusted(kTextMargin, 0, -kTextMargin, 0); }

}  // namespace

TGridCellDelegate::TGridCellDelegate(TGridView& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const int column = index.column();
  const int row = index.row();
  const TGridColumn* gridColumn = grid_.Column(column);
  // An index outside the grid's columns or rows paints nothing, not even a background.
  if (!gridColumn || row >= grid_.RowCount()) return;

  const QPalette::ColorGroup group =
      option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  const bool selected = option.state & QStyle::State_Selected;
  const QColor highlight = option.palette.color(group, QPalette::Highlight);
  QColor color = selected ? highlight : option.palette.color(group, QPalette::Base);
  // Runs before the fill and may replace color; the text colour and the focus frame below depend
  // on the outcome.
  if (grid_.OnCellColoring) grid_.OnCellColoring(column, row, color);
  painter->fillRect(option.rect, color);

  const Qt::Alignment alignment = gridColumn->Alignment() | Qt::AlignVCenter;
  if (const auto* imageColumn = dynamic_cast<const TImageColumn*>(gridColumn)) {
    if (const TImageList* images = imageColumn->ImageList()) {
      const QPixmap picture = images->Image(grid_.GetCellInteger(column, row));
      if (!picture.isNull()) {
        // The size is in device-independent units: a picture 32 pixels wide with a pixel ratio of
        // 2 takes 16 units of the cell.
        const QRect place = QStyle::alignedRect(
            option.direction, alignment, picture.deviceIndependentSize().toSize(), option.rect);
        painter->drawPixmap(place, picture);
      }
    }
  } else {
    const QRect area = textRect(option.rect);
    const QString text =
        option.fontMetrics.elidedText(grid_.GetCellText(column, row), Qt::ElideRight, area.width());
    // The highlighted text colour is chosen to be read on the highlight. A selected cell that was
    // given another background keeps the normal text colour.
    const bool highlighted = selected && color == highlight;
    painter->setPen(
        option.palette.color(group, highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(area, static_cast<int>(alignment), text);
  }

  // A full-row grid shows its focus by the highlight; the others frame the focused cell.
  if (option.state & QStyle::State_HasFocus && !(grid_.Options() & goSelectFullRow)) {
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(option);
    frame.rect = option.rect;
    // Some styles draw no focus frame unless State_KeyboardFocusChange is set, so it is set here
    // even when the focus came by mouse.
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    frame.backgroundColor = color;
    grid_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, &grid_);
  }
}

bool TGridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip)
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  const TGridColumn* column = grid_.Column(index.column());
  if (column && column->CellKind() == TCellKind::Text && index.row() < grid_.RowCount()) {
    const QString text = grid_.GetCellText(index.column(), index.row());
    if (option.fontMetrics.horizontalAdvance(text) > textRect(option.rect).width()) {
      QToolTip::showText(event->globalPos(), text, view, option.rect);
      return true;
    }
  }
  // Removes a tooltip left from another cell; returning true marks the event as handled.
  QToolTip::hideText();
  return true;
}
