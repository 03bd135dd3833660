#pragma once

// The columns of a TGridView. A column describes how its cells look and sort; the cells themselves
// live in the grid's model. A column is owned by its grid once added (TGridView::AddColumn); before
// that, its setters only store their values.

#include <QString>
#include <Qt>

class TGridView;
class TImageList;

// How a column's cells sort: by text, code unit by code unit, or by numeric value.
enum TSortType { stAlphabetic, stNumeric };
enum TSortKind { skAscending, skDescending };

// Column options: coCanSort lets a click on the column's header sort the rows by it.
enum TColumnOption : unsigned { coCanSort = 1u << 0 };
using TColumnOptions = unsigned;

// What a column's cells hold.
enum class TCellKind {
  Float,    // numeric columns: a double, written as text in the general decimal format
  Integer,  // image columns: an image index
  Text,     // textual columns: UTF-16 text
};

class TGridColumn {
 public:
  virtual ~TGridColumn() = default;
  TGridColumn(const TGridColumn&) = delete;
  TGridColumn& operator=(const TGridColumn&) = delete;

  TCellKind CellKind() const { return kind_; }
  // The column's position in its grid; -1 before it is added.
  int Index() const { return index_; }

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // Width in pixels; for an auto-sized column the width it had before it filled the grid.
  int Width() const { return width_; }
  void SetWidth(int pixels);
  // Horizontal alignment of the cells (Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight).
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // An auto-sized column takes the width the other visible columns leave free.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // The text a new row's cell is set from when the grid has goUseDefaultValues; empty = the kind's
  // zero value (0 or the empty text).
  QString DefaultValue() const { return defaultValue_; }
  void SetDefaultValue(const QString& text) { defaultValue_ = text; }
  TColumnOptions Options() const { return options_; }
  void SetOptions(TColumnOptions options) { options_ = options; }
  TSortType SortType() const { return sortType_; }
  void SetSortType(TSortType type) { sortType_ = type; }

  // Changing the direction of the column marked Sorted re-sorts the rows by it; setting the same
  // direction again does nothing.
  TSortKind SortKind() const { return sortKind_; }
  void SetSortKind(TSortKind kind);
  // Marking a column that was not marked clears the mark of every other column and sorts the rows
  // by this one in its SortKind; marking it again does nothing; clearing the mark sorts nothing.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);

 protected:
  explicit TGridColumn(TCellKind kind) : kind_(kind) {}
  // Lets the grid show a changed property.
  void layoutChanged();

 private:
  friend class TGridView;

  TCellKind kind_;
  TGridView* grid_ = nullptr;
  int index_ = -1;
  QString caption_;
  int width_ = 64;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool visible_ = true;
  bool autoSize_ = false;
  QString defaultValue_;
  TColumnOptions options_ = 0;
  TSortType sortType_ = stAlphabetic;
  TSortKind sortKind_ = skAscending;
  bool sorted_ = false;
};

// Numbers (floating-point cells); sorts numerically unless told otherwise.
class TNumericColumn : public TGridColumn {
 public:
  TNumericColumn() : TGridColumn(TCellKind::Float) { SetSortType(stNumeric); }
};

// Text (UTF-16 cells).
class TTextualColumn : public TGridColumn {
 public:
  TTextualColumn() : TGridColumn(TCellKind::Text) {}
};

// Image indexes (integer cells), each cell drawn as that picture of the image list; an index the
// list does not hold draws nothing.
class TImageColumn : public TGridColumn {
 public:
  TImageColumn() : TGridColumn(TCellKind::Integer) { SetSortType(stNumeric); }

  // Not owned; it must outlive the column. nullptr draws no pictures.
  const TImageList* ImageList() const { return imageList_; }
  void SetImageList(const TImageList* images);

 private:
  const TImageList* imageList_ = nullptr;
};
