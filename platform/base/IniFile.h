#pragma once

// The framework's INI file class over a settings file of profile strings.
//
// File layout, read the way the system's profile functions read it:
// - Lines end in LF or CR LF. A rewrite keeps every line's own ending; the lines it adds take the
//   ending of the file's first line (LF in a new file). A last line without an ending is read like
//   any other and gets one.
// - "[name]" starts a section; blanks around the line and around the name are ignored, and so is
//   text after the "]" (a line with "[" and no "]" names the section with the rest of the line).
// - "key=value" inside a section is a key: blanks (spaces, tabs) around the key and the value are
//   dropped, and one pair of matching quotes (' or ") around the whole value is removed. The value
//   runs to the end of the line: ";" after it is part of it.
// - Section and key names match regardless of ASCII case. The first section of a name and the first
//   key of a name in it count; later ones are never read or written, but kept.
// - Lines beginning with ";" are comments. Keys before any section and lines without "=" are not
//   keys. All of these are kept as they are on every rewrite.
// Any bytes are accepted: nothing in a file makes a read fail, except a time that does not parse.
//
// Reading finds every section and key in one pass over the file; a look-up then takes no pass, and
// a write inside a session changes only its own line, so a file of millions of lines stays quick.
//
// Writing: each Write* puts its key in place (or at the end of its section's keys, or in a new
// section at the end of the file) and at once replaces the whole file atomically (inside a write
// session: once at its UpdateFile, for all of its writes): the new content goes to a temporary
// file beside it, is flushed to the disk and renamed over the old file, so a crash, a kill or a
// full disk leaves either the old or the new file, never a mix (replaceFileAtomically: permission
// bits kept, symbolic links followed only where the kernel's protected-symlinks rule would). A
// value is cut at its first line break (a profile string is one line) and put in double quotes
// when its reading would change it otherwise (blanks at its ends, or matching quotes around it),
// so every value reads back as written.
//
// Names are the program's own fixed names; a name holding "=", "]", a line break or blanks at its
// ends, or beginning with "[" or ";", cannot be read back.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/DateTime.h"

class TIniFile {
 public:
  // Reads the file at fileName once, now. A missing file (or folder) reads as empty. A file that
  // exists but cannot be read (also one that is not a regular file, or one over 16 MB) reads as
  // empty too, and every write to it then fails, so that a rewrite never drops content it could
  // not see.
  explicit TIniFile(std::string fileName);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The key's value; defaultValue when the section or key is missing. An empty value is "".
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // The value as a 32-bit integer: decimal with an optional sign, or hexadecimal after "$", "0x"
  // or "0X" up to $FFFFFFFF, taken as 32-bit two's complement ("$FFFFFFFF" is -1). defaultValue
  // when the key is missing, empty, not such a number, or out of range.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // ReadInteger with defaultValue as 1 or 0: any non-zero number is true ("2" is true; "yes" and
  // "" give defaultValue).
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  // The value read by StrToTime; defaultValue when the key is missing or empty. Raises
  // EConvertError "'%s' is not a valid time" when the value is not a time.
  TDateTime ReadTime(const std::string& section, const std::string& key,
                     TDateTime defaultValue) const;

  // Outside a write session, each write goes to the disk before it returns. When the system refuses
  // it (missing or read-only folder, full disk, unreadable old file), raises EIniFileException
  // "Unable to write to %s" with FileName() in place of %s; the file and what this object reads
  // stay as they were.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Writes the value in decimal.
  void WriteInteger(const std::string& section, const std::string& key, int value);
  // Writes "1" or "0".
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Writes TimeToStr(value): the time of day in the locale's long time format.
  void WriteTime(const std::string& section, const std::string& key, TDateTime value);

  // A write session, for keys that belong together (all keys of a close, in any sections): after
  // BeginUpdate, writes change only what this object reads and cannot fail; UpdateFile ends the
  // session and replaces the file once with all of them, so the file holds all of them or none.
  // When the system refuses, UpdateFile raises the same EIniFileException as a single write, and
  // the file and what this object reads are as before BeginUpdate. An object destroyed inside a
  // session writes nothing. A second BeginUpdate inside a session, and UpdateFile outside one,
  // do nothing.
  void BeginUpdate();
  void UpdateFile();

 private:
  // A key's line: a line of the file as read (content_[begin, end), without its LF), or line
  // `begin` of the lines the writes added to its section.
  struct KeyLine {
    bool added;
    size_t begin, end;
  };
  // A key line of the file, for the look-up in keys_.
  struct IndexedKey {
    std::uint64_t hash;  // of its section's number and its name
    std::uint32_t section;
    std::uint32_t begin;
  };
  struct FoldedHash {
    size_t operator()(std::string_view name) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // What the writes changed, kept apart from the file as read: small, and copied whole when a
  // write session begins.
  struct Edits {
    std::map<size_t, std::pair<size_t, std::string>> replaced;  // begin -> end, new line
    std::map<size_t, std::vector<std::string>> added;  // section -> key lines after its keys
    std::vector<std::string> newSections;    // header lines (a blank line before where needed)
    std::map<std::string, size_t> sections;  // a new section's folded name -> its number
    std::map<std::pair<size_t, std::string>, size_t> keys;  // section, folded name -> line
    bool endsInText = false;  // the last line is not blank, so a new section needs one first
  };

  long findSection(const Edits& edits, const std::string& section) const;
  bool findKey(const Edits& edits, size_t section, const std::string& key, KeyLine* line) const;
  std::string_view lineText(const Edits& edits, size_t section, const KeyLine& line) const;
  void write(Edits& edits, const std::string& section, const std::string& key,
             const std::string& value) const;
  void save(const Edits& edits) const;

  std::string fileName_;
  // The file as read, its last line ended; never changed, so the views into it stay valid.
  std::string content_;
  bool crlf_ = false;  // the file's lines end in CR LF
  bool writable_ = true;
  // The first section of each name, found in one pass when the file is read: its number, and
  // where keys added to it go (after its last key line, or after its header).
  std::unordered_map<std::string_view, std::uint32_t, FoldedHash, FoldedEqual> sections_;
  std::vector<std::uint32_t> sectionEnds_;
  std::vector<IndexedKey> keys_;  // every key line of those sections, by hash and position
  Edits edits_;
  bool updating_ = false;  // inside a write session
  Edits editsBefore_;      // the edits when the session began
};
