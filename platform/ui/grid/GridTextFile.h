#pragma once

// A grid's rows as a separated text file: UTF-16LE with the byte-order mark FF FE, one line per
// row ending in CR LF, one field per column (hidden columns too) in column order, fields joined by
// the separator and quoted by QuoteField. File names are paths (bytes, handed to the system as
// they are). Cells travel as UTF-16 units, so a path cell's held bytes (GetCellPath) survive.

#include <QString>
#include <cstdint>
#include <limits>
#include <string>

class TGridView;

// The largest file LoadFromTextFile reads: 256 MB, far beyond any playlist.
constexpr std::int64_t kMaxTextFileBytes = std::int64_t(256) << 20;

// The text written for one field: every quotation mark doubled, and the whole enclosed in
// quotation marks when the text holds the separator or a quotation mark; nothing else changes
// (an empty text stays empty, blanks stay).
QString QuoteField(const QString& text, QChar separator);

class TCustomGridViewControl {
 public:
  TCustomGridViewControl() = delete;

  // Writes every row of grid to the file, replacing its content as a whole (the old content stays
  // until the new one is complete). A CR or LF inside a field is written as a blank, since a line
  // ends at them (a path cell holds a path's CR and LF as U+DC0D and U+DC0A, see PathToUtf16). A
  // file that cannot be created or written raises EInOutError ("File not found", "I/O error 13",
  // ...) and leaves the old file as it was.
  static void SaveToTextFile(const TGridView& grid, const std::string& fileName, QChar separator);

  // Removes every row of grid, then appends one row per line of the file. The file is UTF-16LE
  // after FF FE, UTF-16BE after FE FF, else 8-bit text with each byte taken as the character of
  // the same value; a trailing odd byte of a UTF-16 file is ignored. Bad bytes:
  // - a quotation mark opens a quoted field in which separators are text; an unclosed one runs to
  //   the end of the line; every CR is dropped and every LF ends a line, quoted or not;
  // - fields beyond the grid's columns are dropped; missing fields keep the new row's defaults;
  // - a field its cell cannot convert raises EConvertError and stops the read: the rows read
  //   before, and the row being filled, stay.
  // A file that cannot be opened or read raises EInOutError ("File not found" when it is
  // missing), and so does anything but a regular file of at most kMaxTextFileBytes, before a
  // byte is read (ReadFileBytes), and a file of more than maxRows rows ('Cannot open file "%s".
  // The file has more than %d rows'), counted as they are read; the grid is then empty.
  static void LoadFromTextFile(TGridView& grid, const std::string& fileName, QChar separator,
                               int maxRows = std::numeric_limits<int>::max());
};
