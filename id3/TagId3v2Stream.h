#pragma once

// The tag stream: a memory stream that holds one ID3v2 tag's bytes during a read, with one frame
// window over the frame being read and one reader per kind of ID3v2.3 field. Every field reader
// stops at the window's end and at the end of the data, whatever the bytes or the window say, and
// malformed fields are never errors: they read as empty texts and 0 values. Also the byte helpers
// of the tag header.

#include <cstdint>
#include <string>

#include "base/DateTime.h"
#include "base/Streams.h"
#include "base/StringList.h"

// value holds four bytes in the order they stand in the file (as read into it from the file);
// replaces it by the synchsafe number they encode: the low 7 bits of each byte, the first byte
// most significant (0..268435455; the top bits are ignored).
void SynchsafeToInt(std::uint32_t& value);

// value holds four bytes in file order; replaces it by the big-endian number they encode.
void SwapLongBytes(std::uint32_t& value);

// Appends to list the pieces of text between "/" characters and returns how many it appended. The
// list is not cleared; an empty piece (before a leading "/" or between two in a row) is appended as
// an empty text, while the end after a final "/" appends nothing. Empty text or a null list: 0.
int SplitSlashList(const std::string& text, TStringList* list);

class TTagID3Stream : public TMemoryStream {
 public:
  // The frame window: from the position at BeginReadFrame to FrameEnd.
  std::int64_t FrameEnd() const { return frameEnd_; }
  bool ReadingFrame() const { return readingFrame_; }

  // Opens a window of size bytes at the position (which does not move). Raises Exception
  // "Already reading frame" when one is open, changing nothing.
  void BeginReadFrame(std::int32_t size);
  // Moves the position to FrameEnd (backwards too) and closes the window. Raises Exception
  // "Not reading frame" without an open window.
  void EndReadFrame();
  // FrameEnd minus the position while a window is open (negative past its end); 0 without one.
  std::int64_t BytesTillEndOfFrame();
  // Moves the position by BytesTillEndOfFrame.
  void SkipToEndOfFrame();

  // The field readers. Each reads inside the open window (nothing without one) and returns the
  // number of bytes it consumed.

  // The encoding byte: true exactly when it is 1. With no byte left: false, nothing consumed.
  bool ReadIsUnicode();
  // Three bytes, unchanged; with fewer left, empty text and nothing consumed.
  std::int64_t ReadLanguage(std::string& text);
  // Four bytes, first most significant, when exactly four are left; otherwise 0, nothing consumed.
  std::int64_t ReadNumber(std::uint32_t& value);
  // Bytes up to the first zero byte or the window's end; the zero byte is consumed but not kept.
  std::int64_t ReadAnsiString(std::string& text);
  // Two such texts; the second is read only when bytes are left after the first, else empty.
  std::int64_t ReadAnsiPair(std::string& first, std::string& second);
  // A UTF-16 text after its byte-order mark (FF FE little-endian, FE FF big-endian), in the
  // machine's byte order, up to a 00 00 unit on a 2-byte boundary or the window's end. Fewer than
  // 2 bytes left: empty, nothing consumed. Another mark: empty, the 2 mark bytes consumed. Without
  // a terminator everything to the window's end is consumed, an odd last byte included.
  std::int64_t ReadUnicodeString(std::u16string& text);
  // Two such texts, as ReadAnsiPair.
  std::int64_t ReadUnicodePair(std::u16string& first, std::u16string& second);
  // Eight ASCII digits YYYYMMDD: that day (8 consumed). Fewer than eight bytes left or a non-digit
  // among them: 0, nothing consumed. Eight digits of no valid date: 0, the 8 bytes consumed.
  std::int64_t ReadDate(TDateTime& date);

  // Writes the bytes from the position to the window's end into a new file named path and gives
  // true; the position stays. When a file, folder or link of that name exists it writes nothing
  // and gives false (the file is created exclusively, so two readers never write one file). Raises
  // EFCreateError when the file cannot be created and EWriteError when its bytes are refused; the
  // file is closed on every path.
  bool SaveRestToNewFile(const std::string& path);

  // Makes the data exactly the next count bytes of source from its position, with the position at
  // 0. Raises EReadError "Stream read error" when source holds fewer (checked before any memory is
  // taken) and EStreamError "Out of memory while expanding memory stream" when count bytes cannot
  // be held. A count of 0 or less gives empty data.
  void LoadFromFileStream(TFileStream& source, std::int32_t count);

 private:
  // The bytes the field readers may consume: from the position to the window's end, cut at the
  // end of the data; 0 without a window or outside the data.
  std::int64_t available();
  // The data at the position; only valid for available() bytes.
  const std::uint8_t* cursor() { return Memory() + Position(); }
  void advance(std::int64_t count) { Seek(count, soCurrent); }

  std::int64_t frameEnd_ = 0;
  bool readingFrame_ = false;
};
