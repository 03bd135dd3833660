#include "base/IniFile.h"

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

bool quotedWhole(std::string_view text) {
  return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

Line parseLine(std::string_view raw) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  const std::string_view text = trimmed(raw);
  if (text.empty() || text.front() == ';') return {};
  if (text.front() == '[') {
    const size_t close = text.find(']');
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
  return blankEnds || quotedWhole(line) ? "\"" + line + "\"" : line;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::string content;
  try {
    content = ReadFileBytes(fileName_, kMaxSettingsFileSize);
  } catch (const EInOutError& error) {
    // A missing file is written afresh; anything else in its place (a folder, a pipe, a file
    // that cannot be read or is far too large) is left alone.
    writable_ = error.ErrorCode == ENOENT || error.ErrorCode == ENOTDIR;
    return;
  }

  const size_t firstBreak = content.find('\n');
  crlf_ = firstBreak != std::string::npos && firstBreak > 0 && content[firstBreak - 1] == '\r';
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines_.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  // An unterminated last line gets the file's own ending when the file is rewritten.
  if (crlf_ && !content.empty() && content.back() != '\n' && lines_.back().back() != '\r')
    lines_.back() += '\r';
}

long TIniFile::findKey(const std::string& section, const std::string& key, long* sectionEnd) const {
  *sectionEnd = -1;
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line line = parseLine(lines_[i]);
    if (line.kind == LineKind::Section) {
      if (inSection) break;  // later sections of the same name are not read
      if (CompareText(line.name, section) == 0) {
        inSection = true;
        *sectionEnd = static_cast<long>(i) + 1;
      }
    } else if (line.kind == LineKind::Key && inSection) {
      if (CompareText(line.name, key) == 0) return static_cast<long>(i);
      *sectionEnd = static_cast<long>(i) + 1;
    }
  }
  return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  long sectionEnd;
  const long index = findKey(section, key, &sectionEnd);
  return index < 0 ? defaultValue
                   : std::string(parseLine(lines_[static_cast<size_t>(index)]).value);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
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

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  const std::string ending = crlf_ ? "\r" : "";
  std::vector<std::string> lines = lines_;
  long sectionEnd;
  const long index = findKey(section, key, &sectionEnd);
  const std::string line = key + "=" + storedValue(value) + ending;
  if (index >= 0) {
    lines[static_cast<size_t>(index)] = line;
  } else if (sectionEnd >= 0) {
    lines.insert(lines.begin() + sectionEnd, line);
  } else {
    if (!lines.empty() && !isBlankLine(lines.back())) lines.push_back(ending);
    lines.push_back("[" + section + "]" + ending);
    lines.push_back(line);
  }
  if (!updating_) save(lines);
  lines_ = std::move(lines);
}

void TIniFile::BeginUpdate() {
  if (updating_) return;
  linesBefore_ = lines_;
  updating_ = true;
}

void TIniFile::UpdateFile() {
  if (!updating_) return;
  updating_ = false;
  try {
    save(lines_);
  } catch (...) {
    lines_ = std::move(linesBefore_);
    throw;
  }
  linesBefore_.clear();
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

void TIniFile::save(const std::vector<std::string>& lines) const {
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  if (!writable_ || replaceFileAtomically(fileName_, content) != 0)
    throw EIniFileException("Unable to write to " + fileName_);
}
