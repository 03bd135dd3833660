/*
 * Writes a grid to a separated text file and reads one back. Saving builds all the bytes in memory
 * and hands them over in one call. Loading decodes the file to UTF-16 units, which LineReader
 * walks once, setting a cell as each field ends. The grid stays in one update for the whole load,
 * and a row too many leaves the reader as an exception that becomes an EInOutError.
 */
#include "ui/grid/GridTextFile.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "base/ByteOrder.h"
#include "base/FileBytes.h"
#include "base/Format.h"
#include "ui/grid/GridView.h"

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kByteOrderMark = 0xFEFF;

// The file's bytes as UTF-16 units, by its byte-order mark.
std::u16string decodeUnits(const std::string& bytes) {
  // Unsigned, so that the byte E9 becomes U+00E9 in 8-bit text instead of a negative value widened
  // to another character.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::u16string units;
  const bool little = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
  const bool big = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
  if (little || big) {
    units.reserve(bytes.size() / 2);
    // Starts behind the mark and needs both bytes of a unit: a file of 5 bytes gives one unit,
    // from bytes 2 and 3.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      units.push_back(little ? ReadLittleEndian<char16_t>(&bytes[i])
                             : ReadBigEndian<char16_t>(&bytes[i]));
    }
  } else {
    units.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) units.push_back(byte(i));
  }
  return units;
}

// Shows the grid once when the load ends, however it ends.
class GridUpdate {
 public:
  explicit GridUpdate(TGridView& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~GridUpdate() { grid_.EndUpdate(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;

 private:
  TGridView& grid_;
};

// Raised by LineReader before it would add the row after maxRows.
struct TooManyRows {};

// Fills the grid from the units, one row per line (see LoadFromTextFile).
class LineReader {
 public:
  LineReader(TGridView& grid, char16_t separator, int maxRows)
      : grid_(grid), separator_(separator), maxRows_(maxRows) {}

  void read(std::u16string_view units) {
    for (const char16_t unit : units) {
      if (unit == separator_) {
        if (quotes_ % 2 == 1) {
          field_.push_back(unit);
        } else {
          endField();
        }
      } else if (unit == kQuote) {
        ++quotes_;
        // An odd quotation mark opens a quoted stretch or is the second of a doubled pair. In
        // "a""b" the third mark finds the field filled and is kept, giving a"b. In """" the field
        // is still empty at the third mark, so the count alone tells it from an opening one,
        // giving a single mark.
        if (quotes_ % 2 == 1 && (!field_.empty() || quotes_ == 3)) field_.push_back(kQuote);
      } else if (unit == kCR) {
        // dropped everywhere
      } else if (unit == kLF) {
        endField();
        newLine_ = true;
      } else {
        field_.push_back(unit);
      }
    }
    // A last line without LF still gets its final field. After a closing LF the field is empty, so
    // no extra row appears.
    if (!field_.empty()) endField();
  }

 private:
  // Adds the row only when the first field of a line ends, not at the LF before it. A blank line
  // still makes a row, since its LF ends an empty field.
  void endField() {
    quotes_ = 0;
    if (newLine_) {
      newLine_ = false;
      // row_ is the last row added: with maxRows 2 and rows 0 and 1 in place, 1 + 1 >= 2 refuses
      // the third.
      if (row_ + 1 >= maxRows_) throw TooManyRows();
      grid_.AddRows(1);
      ++row_;
      column_ = -1;
    }
    ++column_;
    const QString text(reinterpret_cast<const QChar*>(field_.data()),
                       static_cast<qsizetype>(field_.size()));
    // The QString has its own copy of the units, so the buffer can be emptied for the next field.
    field_.clear();
    grid_.SetCellText(column_, row_, text);
  }

  TGridView& grid_;
  const char16_t separator_;
  const int maxRows_;
  std::u16string field_;
  int quotes_ = 0;
  int row_ = -1;
  int column_ = -1;
  bool newLine_ = true;
};

}  // namespace

QString QuoteField(const QString& text, QChar separator) {
  const bool hasQuote = text.contains(QChar(kQuote));
  if (!hasQuote && !text.contains(separator)) return text;
  QString quoted = text;
  // Doubled before the enclosing marks are added, which must stay single: a"b becomes "a""b".
  if (hasQuote) quoted.replace(QChar(kQuote), QStringLiteral("\"\""));
  return QChar(kQuote) + quoted + QChar(kQuote);
}

void TCustomGridViewControl::SaveToTextFile(const TGridView& grid, const std::string& fileName,
                                            QChar separator) {
  std::string bytes;
  bytes.reserve(2 + static_cast<size_t>(grid.RowCount()) * 128);
  AppendLittleEndian(bytes, kByteOrderMark, 2);
  const int columns = grid.ColumnCount();
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      QString text = grid.GetCellText(column, row);
      // A line ends at CR and LF; as blanks they cannot split the row when it is read back.
      if (text.contains(QChar(kCR)) || text.contains(QChar(kLF))) {
        text.replace(QChar(kCR), QChar(u' ')).replace(QChar(kLF), QChar(u' '));
      }
      const QString field = QuoteField(text, separator);
      for (const QChar unit : field) AppendLittleEndian(bytes, unit.unicode(), 2);
      if (column < columns - 1) {
        AppendLittleEndian(bytes, separator.unicode(), 2);
      } else {
        AppendLittleEndian(bytes, kCR, 2);
        AppendLittleEndian(bytes, kLF, 2);
      }
    }
  }
  ReplaceFileBytes(fileName, bytes);
}

void TCustomGridViewControl::LoadFromTextFile(TGridView& grid, const std::string& fileName,
                                              QChar separator, int maxRows) {
  // Begun before the rows are cleared, so that the clearing and the filling reach the view
  // together, also when reading the file throws.
  GridUpdate update(grid);
  grid.ClearRows();
  const std::u16string units = decodeUnits(ReadFileBytes(fileName, kMaxTextFileBytes));
  const EInOutError tooMany =
      OpenError(fileName, Format("The file has more than %d rows", maxRows), EFBIG);
  // Every line break ends a row: far too many of them are refused before a row is built.
  if (std::count(units.begin(), units.end(), kLF) > maxRows) throw tooMany;
  try {
    // Still checks the limit itself: a file with exactly maxRows line breaks and more text after
    // the last one passes the count above.
    LineReader(grid, separator.unicode(), maxRows).read(units);
  } catch (const TooManyRows&) {
    // Drops the rows built before the limit was met. A conversion error is not caught here, so its
    // rows stay.
    grid.ClearRows();
    throw tooMany;
  }
}
