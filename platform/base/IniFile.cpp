/*
 * Keeps a settings file as the bytes read once, plus a separate set of edits laid over them. The
 * constructor indexes sections and keys as views and offsets into content_; a look-up tries that
 * index first and then what the writes added. Reads run through findSection, findKey, lineText and
 * parseLine, writes put whole lines into an Edits, and save merges the two into the new file. One
 * numbering joins them: sections below sectionEnds_.size() are in the file, higher numbers belong
 * to newSections.
 */
#include "base/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "base/AsciiText.h"
#include "base/AtomicFile.h"
#include "base/Exceptions.h"
#include "base/FileBytes.h"
#include "base/IntegerText.h"

namespace {

// Far beyond any settings file the program writes; a larger file is not read.
constexpr std::int64_t kMaxSettingsFileSize = std::int64_t(16) << 20;

enum class LineKind { Other, Section, Key };

struct Line {
  LineKind kind = LineKind::Other;
  std::string_view name;   // Section and Key
  std::string_view value;  // Key: trimmed and unquoted
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool isBlankLine(std::string_view raw) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return trimmed(raw).empty();
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// The size check keeps a lone quote from pairing with itself, which would make parseLine's size()
// - 2 wrap around.
bool quotedWhole(std::string_view text) {
  return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

// The views returned point into raw, so they last only as long as its bytes. A line that is
// neither a section nor a key gives Other with empty views.
Line parseLine(std::string_view raw) {
  // A CR is not a blank to trimmed, so it has to go first; left in place it would end up in the
  // value and hide a closing quote.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  const std::string_view text = trimmed(raw);
  if (text.empty() || text.front() == ';') return {};
  if (text.front() == '[') {
    const size_t close = text.find(']');
    // For "[ab]" close is 3 and the length 2. Without a "]" npos is passed on, and substr takes
    // the rest of the line.
    const size_t length = close == std::string_view::npos ? close : close - 1;
    return {LineKind::Section, trimmed(text.substr(1, length)), {}};
  }
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view value = trimmed(text.substr(equals + 1));
  if (quotedWhole(value)) value = value.substr(1, value.size() - 2);
  return {LineKind::Key, trimmed(text.substr(0, equals)), value};
}

// A value as stored on its line: one line only, quoted when its reading would change it.
std::string storedValue(const std::string& value) {
  const std::string line = value.substr(0, value.find_first_of("\r\n"));
  const bool blankEnds = !line.empty() && (isBlank(line.front()) || isBlank(line.back()));
  // The value 'a' in its own quotes is stored as "'a'", because parseLine removes just the outer
  // pair. A value with a quote at one end only reads back unchanged and is stored bare.
  return blankEnds || quotedWhole(line) ? "\"" + line + "\"" : line;
}

// FNV-1a over the name with ASCII letters folded, so that names of any case meet.
std::uint64_t foldedHash(std::string_view name, std::uint64_t hash = 14695981039346656037ull) {
  for (const char c : name)
    hash = (hash ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
  return hash;
}

// The section number alters the hash's start value, so one key name used in many sections spreads
// over keys_ instead of forming a long run of equal hashes. Collisions remain possible, and
// findKey checks section and name itself.
std::uint64_t keyHash(size_t section, std::string_view name) {
  return foldedHash(name, 14695981039346656037ull ^ (section * 0x9E3779B97F4A7C15ull));
}

}  // namespace

// Must fold case the same way as FoldedEqual: names that compare equal need equal hashes, or
// sections_ would miss them.
size_t TIniFile::FoldedHash::operator()(std::string_view name) const {
  return static_cast<size_t>(foldedHash(name));
}

bool TIniFile::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  try {
    content_ = ReadFileBytes(fileName_, kMaxSettingsFileSize);
  } catch (const EInOutError& error) {
    // A missing file is written afresh; anything else in its place (a folder, a pipe, a file
    // that cannot be read or is far too large) is left alone.
    writable_ = error.ErrorCode == ENOENT || error.ErrorCode == ENOTDIR;
    return;
  }
  // The code below looks at content_.back(), which needs at least one byte.
  if (content_.empty()) return;

  const size_t firstBreak = content_.find('\n');
  // In "a=1\r\n" the first LF is at 4 and the CR at 3. The test for a position above 0 keeps the
  // index from running before the start when the file begins with an LF.
  crlf_ = firstBreak != std::string::npos && firstBreak > 0 && content_[firstBreak - 1] == '\r';
  // An unterminated last line gets the file's own ending when the file is rewritten.
  if (content_.back() != '\n') content_ += crlf_ && content_.back() != '\r' ? "\r\n" : "\n";

  constexpr std::uint32_t kNotRead = UINT32_MAX;  // before any section, or in a later one of a name
  std::uint32_t current = kNotRead;
  size_t lastLine = 0;
  for (size_t begin = 0; begin < content_.size();) {
    // Never npos, since the content now ends in an LF; findKey relies on the same.
    const size_t end = content_.find('\n', begin);
    const Line line = parseLine(std::string_view(content_).substr(begin, end - begin));
    if (line.kind == LineKind::Section) {
      const auto number = static_cast<std::uint32_t>(sectionEnds_.size());
      // try_emplace does nothing for a name already seen, and current then becomes kNotRead so
      // that the keys below are skipped. sectionEnds_ grows only for a new name, which keeps its
      // index equal to the section number.
      current = sections_.try_emplace(line.name, number).second ? number : kNotRead;
      if (current != kNotRead) sectionEnds_.push_back(static_cast<std::uint32_t>(end + 1));
    } else if (line.kind == LineKind::Key && current != kNotRead) {
      // Moves the place for added keys behind this one. In "[a]\nx=1\n\n[b]\n" it is 4 after the
      // header and 8 after x, so a new key lands before the blank line.
      sectionEnds_[current] = static_cast<std::uint32_t>(end + 1);
      keys_.push_back({keyHash(current, line.name), current, static_cast<std::uint32_t>(begin)});
    }
    lastLine = begin;
    begin = end + 1;
  }
  // findKey's binary search needs the order by hash; the offset settles ties, as std::sort alone
  // would leave duplicate keys in no fixed order.
  std::sort(keys_.begin(), keys_.end(), [](const IndexedKey& a, const IndexedKey& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.begin < b.begin;
  });
  const size_t lastLength = content_.size() - 1 - lastLine;
  edits_.endsInText = !isBlankLine(std::string_view(content_).substr(lastLine, lastLength));
}

// Returns the section's number, or -1 when neither the file nor the edits have it.
long TIniFile::findSection(const Edits& edits, const std::string& section) const {
  const auto inFile = sections_.find(section);
  if (inFile != sections_.end()) return static_cast<long>(inFile->second);
  const auto added = edits.sections.find(AsciiLower(section));
  return added == edits.sections.end() ? -1 : static_cast<long>(added->second);
}

// Sets *line only when it returns true. A key of the file is matched by its original text even
// after a write has replaced its line; lineText then supplies the newer text.
bool TIniFile::findKey(const Edits& edits, size_t section, const std::string& key,
                       KeyLine* line) const {
  if (section < sectionEnds_.size()) {
    const std::uint64_t hash = keyHash(section, key);
    auto it = std::lower_bound(keys_.begin(), keys_.end(), hash,
                               [](const IndexedKey& k, std::uint64_t h) { return k.hash < h; });
    // Equal hashes in the order of the file: the first whose name matches is the first key.
    for (; it != keys_.end() && it->hash == hash; ++it) {
      const size_t end = content_.find('\n', it->begin);
      const std::string_view text = std::string_view(content_).substr(it->begin, end - it->begin);
      if (it->section == section && FoldedEqual()(parseLine(text).name, key)) {
        *line = {false, it->begin, end};
        return true;
      }
    }
  }
  const auto added = edits.keys.find({section, AsciiLower(key)});
  if (added == edits.keys.end()) return false;
  *line = {true, added->second, 0};
  return true;
}

// The view points into edits or content_, so it must be used before those edits change. For an
// added line, begin is an index into its section's vector and not a file offset.
std::string_view TIniFile::lineText(const Edits& edits, size_t section, const KeyLine& line) const {
  if (line.added) return edits.added.at(section)[line.begin];
  const auto replaced = edits.replaced.find(line.begin);
  if (replaced != edits.replaced.end()) return replaced->second.second;
  return std::string_view(content_).substr(line.begin, line.end - line.begin);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const long number = findSection(edits_, section);
  KeyLine line;
  if (number < 0 || !findKey(edits_, size_t(number), key, &line)) return defaultValue;
  // Written lines are kept in file form, quotes and CR included, so they pass through the same
  // parsing as lines from the file.
  return std::string(parseLine(lineText(edits_, size_t(number), line)).value);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  // A missing key reads as empty text, which StrToIntDef rejects, so missing, empty and malformed
  // values all end in defaultValue.
  return StrToIntDef(ReadString(section, key, std::string()), defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

TDateTime TIniFile::ReadTime(const std::string& section, const std::string& key,
                             TDateTime defaultValue) const {
  const std::string text = ReadString(section, key, std::string());
  return text.empty() ? defaultValue : StrToTime(text);
}

// Changes only the Edits passed in, which lets WriteString try a write on a copy. Key lines are
// stored without their LF, while header strings in newSections carry theirs.
void TIniFile::write(Edits& edits, const std::string& section, const std::string& key,
                     const std::string& value) const {
  const std::string ending = crlf_ ? "\r" : "";
  std::string line = key + "=" + storedValue(value) + ending;
  long number = findSection(edits, section);
  if (number < 0) {
    // Numbers go on from those of the file: with three sections read and one already added, the
    // next is 4. It must be taken before the push_back below.
    number = static_cast<long>(sectionEnds_.size() + edits.newSections.size());
    const std::string header = "[" + section + "]" + ending;
    edits.newSections.push_back((edits.endsInText ? ending + "\n" : "") + header + "\n");
    // Found again under the name it reads as, unless an earlier section has that name.
    const std::string_view name = parseLine(header).name;
    if (sections_.count(name) == 0)
      edits.sections.try_emplace(AsciiLower(std::string(name)), number);
  }
  const size_t index = static_cast<size_t>(number);
  KeyLine found;
  if (findKey(edits, index, key, &found)) {
    if (found.added) {
      edits.added[index][found.begin] = std::move(line);
    } else {
      // Keyed by the old line's offset, so another write to the same key overwrites this
      // replacement instead of adding a second one.
      edits.replaced[found.begin] = {found.end, std::move(line)};
    }
    return;
  }
  std::vector<std::string>& added = edits.added[index];
  // The line is registered under the name it parses to, which is what a later look-up compares.
  // added.size() is the new line's index only because it is taken before the push_back.
  const Line parsed = parseLine(line);
  KeyLine ignored;
  if (parsed.kind == LineKind::Key && !findKey(edits, index, std::string(parsed.name), &ignored))
    edits.keys.try_emplace({index, AsciiLower(std::string(parsed.name))}, added.size());
  added.push_back(std::move(line));
  // The line ends the file when its section is the last one.
  const size_t sections = sectionEnds_.size() + edits.newSections.size();
  // Without new sections the added line is last if its insertion point is the end of the content.
  // Otherwise only the newest section reaches the end of the file.
  if (edits.newSections.empty() ? sectionEnds_[index] == content_.size() : index == sections - 1)
    edits.endsInText = true;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (updating_) {
    write(edits_, section, key, value);
    return;
  }
  // edits_ takes over the copy only after save has returned, so an exception leaves it untouched.
  Edits edits = edits_;
  write(edits, section, key, value);
  save(edits);
  edits_ = std::move(edits);
}

void TIniFile::BeginUpdate() {
  if (updating_) return;
  editsBefore_ = edits_;
  updating_ = true;
}

void TIniFile::UpdateFile() {
  if (!updating_) return;
  // Cleared before saving, so the session is over even when save throws.
  updating_ = false;
  try {
    save(edits_);
  } catch (...) {
    edits_ = std::move(editsBefore_);
    throw;
  }
  editsBefore_ = Edits();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteTime(const std::string& section, const std::string& key, TDateTime value) {
  WriteString(section, key, TimeToStr(value));
}

// Walks two ordered maps side by side. Both run in file order, because a higher section number
// also means a later insertion point.
void TIniFile::save(const Edits& edits) const {
  std::string content;
  content.reserve(content_.size() + 4096);
  const auto appendLines = [&content](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) content.append(line).append(1, '\n');
  };
  // The file as read with the writes in their places, in the order of the file: a section's new
  // keys go before the line at its end, a replaced line instead of its old text.
  size_t done = 0;
  auto replaced = edits.replaced.begin();
  auto added = edits.added.begin();
  for (;;) {
    // Keys of new sections have numbers from sectionEnds_.size() up, so they come last in the map
    // and are left for the loop at the end.
    const bool more = added != edits.added.end() && added->first < sectionEnds_.size();
    const size_t insertAt = more ? sectionEnds_[added->first] : std::string::npos;
    const size_t replaceAt = replaced != edits.replaced.end() ? replaced->first : std::string::npos;
    if (insertAt == std::string::npos && replaceAt == std::string::npos) break;
    if (insertAt <= replaceAt) {
      // With "[a]\nx=1\n", x set to 2 and y=3 added, the replacement at 4 comes first: "[a]\n" and
      // "x=2" are written and done is 7. The insertion at 8 then copies the old LF and appends
      // "y=3\n".
      content.append(content_, done, insertAt - done);
      appendLines(added->second);
      done = insertAt;
      ++added;
    } else {
      content.append(content_, done, replaceAt - done);
      content.append(replaced->second.second);
      // Stops at the old line's LF, which is copied with the next stretch and so ends the new
      // line.
      done = replaced->second.first;
      ++replaced;
    }
  }
  content.append(content_, done, std::string::npos);
  for (size_t i = 0; i < edits.newSections.size(); ++i) {
    content.append(edits.newSections[i]);
    const auto lines = edits.added.find(sectionEnds_.size() + i);
    if (lines != edits.added.end()) appendLines(lines->second);
  }
  // writable_ is tested first, so a file that could not be read is never replaced.
  if (!writable_ || replaceFileAtomically(fileName_, content) != 0)
    throw EIniFileException("Unable to write to " + fileName_);
}
