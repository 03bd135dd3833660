/*
 * Stores a column's properties and passes changes on to the grid that owns it. The value is stored
 * first, so the grid reads the new one when it is called.
 */
#include "ui/grid/GridColumns.h"

#include "ui/grid/GridView.h"

void TGridColumn::layoutChanged() {
  if (grid_) grid_->columnLayoutChanged(*this);
}

void TGridColumn::SetCaption(const QString& caption) {
  caption_ = caption;
  layoutChanged();
}

void TGridColumn::SetWidth(int pixels) {
  width_ = pixels;
  layoutChanged();
}

void TGridColumn::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  layoutChanged();
}

void TGridColumn::SetVisible(bool visible) {
  visible_ = visible;
  layoutChanged();
}

void TGridColumn::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  layoutChanged();
}

void TGridColumn::SetSortKind(TSortKind kind) {
  if (kind == sortKind_) return;
  sortKind_ = kind;
  if (grid_) grid_->sortKindChanged(*this);
}

void TGridColumn::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Must precede the call: a nested SetSorted with the same value then returns at once.
  sorted_ = sorted;
  if (grid_) grid_->sortedChanged(*this);
}

void TImageColumn::SetImageList(const TImageList* images) {
  imageList_ = images;
  layoutChanged();
}
