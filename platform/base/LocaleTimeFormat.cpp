/*
 * Turns a strftime-style pattern into a list of parts and uses that list both to print a time of
 * day and to read one. fromPattern stores the am/pm markers before appendPattern builds parts_,
 * because they decide which parts are made. format walks the parts once; parse walks them through
 * matchAll, once for each allowed way of leaving out the seconds and the marker.
 */
#include "base/LocaleTimeFormat.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "base/AsciiText.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

size_t skipBlanks(std::string_view text, size_t pos) {
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  return pos;
}

// True when text at pos starts with word, ASCII case ignored; pos then moves past it.
bool matchWord(std::string_view text, size_t& pos, std::string_view word) {
  // The subtraction needs pos to be at most text.size(). An empty word is refused, as it would
  // match anywhere.
  if (word.empty() || text.size() - pos < word.size() ||
      CompareText(text.substr(pos, word.size()), word) != 0)
    return false;
  pos += word.size();
  return true;
}

// A literal's blanks match any run of blanks; its other bytes match exactly.
bool matchLiteral(std::string_view text, size_t& pos, std::string_view literal) {
  // Works on a copy, so pos stays where it was when the match fails.
  size_t at = pos;
  for (size_t i = 0; i < literal.size();) {
    if (isBlank(literal[i])) {
      while (i < literal.size() && isBlank(literal[i])) ++i;
      // No blank at all also counts as a run: "3:05PM" matches a pattern with a blank before the
      // marker.
      at = skipBlanks(text, at);
    } else {
      if (at >= text.size() || text[at] != literal[i]) return false;
      ++at;
      ++i;
    }
  }
  pos = at;
  return true;
}

// One or more decimal digits; values above 999 read as 1000 (out of every field's range).
bool matchNumber(std::string_view text, size_t& pos, int& number) {
  size_t at = pos;
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Capping at every digit keeps a long run of digits from overflowing int.
    value = std::min(value * 10 + (text[at] - '0'), 1000);
    ++at;
  }
  if (at == pos) return false;
  number = value;
  pos = at;
  return true;
}

// 7 becomes "07" with pad '0', " 7" with ' ', and "7" with any other pad.
std::string padded(int value, char pad) {
  char buffer[16];
  const char* form = pad == '0' ? "%02d" : pad == ' ' ? "%2d" : "%d";
  std::snprintf(buffer, sizeof buffer, form, value);
  return buffer;
}

std::string orDefault(const char* text, const char* fallback) {
  return text && *text ? std::string(text) : std::string(fallback);
}

}  // namespace

LocaleTimeFormat LocaleTimeFormat::fromLocale() {
  return fromPattern(orDefault(nl_langinfo(T_FMT), "%H:%M:%S"), orDefault(nl_langinfo(AM_STR), ""),
                     orDefault(nl_langinfo(PM_STR), ""),
                     orDefault(nl_langinfo(T_FMT_AMPM), "%I:%M:%S %p"));
}

LocaleTimeFormat LocaleTimeFormat::fromPattern(std::string_view pattern, std::string am,
                                               std::string pm, std::string_view amPmPattern) {
  LocaleTimeFormat result;
  result.am_ = std::move(am);
  result.pm_ = std::move(pm);
  result.appendPattern(pattern, amPmPattern, true);
  return result;
}

// Joins neighbouring text, so two Literal parts never stand side by side. appendPattern adds text
// byte by byte; omissions and separator count on finding all the text between two fields in one
// part.
void LocaleTimeFormat::appendLiteral(std::string_view text) {
  if (!parts_.empty() && parts_.back().kind == Kind::Literal)
    parts_.back().text += text;
  else
    parts_.push_back({Kind::Literal, std::string(text)});
}

// Calls itself for the composite conversions. Those calls pass expandAmPm as false, so a "%r"
// inside amPmPattern adds nothing and the recursion ends.
void LocaleTimeFormat::appendPattern(std::string_view pattern, std::string_view amPmPattern,
                                     bool expandAmPm) {
  struct Field {
    char letter;
    Kind kind;
    char pad;
  };
  static const Field kFields[] = {
      {'H', Kind::Hour24, '0'}, {'k', Kind::Hour24, ' '}, {'I', Kind::Hour12, '0'},
      {'l', Kind::Hour12, ' '}, {'M', Kind::Minute, '0'}, {'S', Kind::Second, '0'},
  };
  const bool hasAmPm = !am_.empty() && !pm_.empty();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      appendLiteral(pattern.substr(i, 1));
      continue;
    }
    // ownPad means that no flag chose the padding and the table's applies: "%H" prints 07, "%_H" a
    // blank and 7, "%-H" just 7. The last of several padding flags wins; "^" and "#" are skipped
    // without effect.
    bool ownPad = true;
    char pad = '0';
    ++i;
    while (i < pattern.size() && std::string_view("_-0^#").find(pattern[i]) != std::string::npos) {
      if (pattern[i] == '_' || pattern[i] == '-' || pattern[i] == '0') {
        ownPad = false;
        pad = pattern[i] == '_' ? ' ' : pattern[i] == '0' ? '0' : '\0';
      }
      ++i;
    }
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
    if (i < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'O')) ++i;
    // The pattern ended inside a conversion, which is dropped.
    if (i >= pattern.size()) break;
    const auto* field = std::find_if(std::begin(kFields), std::end(kFields),
                                     [&](const Field& f) { return f.letter == pattern[i]; });
    if (field != std::end(kFields)) {
      // Without both markers a 12-hour number could not tell morning from evening, so the field
      // becomes a 24-hour one: 15:30 under "%I:%M" prints as 15:30 and not 03:30.
      const Kind kind = field->kind == Kind::Hour12 && !hasAmPm ? Kind::Hour24 : field->kind;
      parts_.push_back({kind, std::string(), ownPad ? field->pad : pad});
      continue;
    }
    switch (pattern[i]) {
      case 'p':
      case 'P':
        if (hasAmPm) parts_.push_back({Kind::AmPm, std::string(), 0, pattern[i] == 'P'});
        break;
      case 'T':
        appendPattern("%H:%M:%S", amPmPattern, false);
        break;
      case 'R':
        appendPattern("%H:%M", amPmPattern, false);
        break;
      case 'r':
        if (expandAmPm) appendPattern(amPmPattern, amPmPattern, false);
        break;
      case '%':
        appendLiteral("%");
        break;
      case 'n':
      case 't':
        appendLiteral(" ");
        break;
      default:
        break;  // dates, zones and the like have no place in a time of day
    }
  }
}

std::string LocaleTimeFormat::format(int hour, int minute, int second) const {
  std::string text;
  for (const Part& part : parts_) {
    switch (part.kind) {
      case Kind::Literal:
        text += part.text;
        break;
      case Kind::Hour24:
        text += padded(hour, part.pad);
        break;
      case Kind::Hour12:
        // Hours 0 and 12 both print as 12, and 15 prints as 3.
        text += padded(hour % 12 == 0 ? 12 : hour % 12, part.pad);
        break;
      case Kind::Minute:
        text += padded(minute, part.pad);
        break;
      case Kind::Second:
        text += padded(second, part.pad);
        break;
      case Kind::AmPm: {
        const std::string& marker = hour < 12 ? am_ : pm_;
        text += part.lowerCase ? AsciiLower(marker) : marker;
        break;
      }
    }
  }
  return text;
}

// Moves pos only on a match. number is set by the numeric fields alone and amPm (0 for am, 1 for
// pm) by the marker alone, so values from earlier parts survive.
bool LocaleTimeFormat::matchPart(const Part& part, std::string_view text, size_t& pos, int& number,
                                 int& amPm) const {
  switch (part.kind) {
    case Kind::Literal:
      return matchLiteral(text, pos, part.text);
    case Kind::AmPm: {
      // Prefer the longer marker when one begins with the other.
      const bool amFirst = am_.size() >= pm_.size();
      if (matchWord(text, pos, amFirst ? am_ : pm_)) {
        amPm = amFirst ? 0 : 1;
        return true;
      }
      if (matchWord(text, pos, amFirst ? pm_ : am_)) {
        amPm = amFirst ? 1 : 0;
        return true;
      }
      return false;
    }
    default: {
      // Only blank-padded fields accept blanks before the number. The digit count is free: "7" and
      // "07" both match an hour.
      size_t at = part.pad == ' ' ? skipBlanks(text, pos) : pos;
      if (!matchNumber(text, at, number)) return false;
      pos = at;
      return true;
    }
  }
}

// The ways to leave out the first field of a kind: not at all, with the text before it (":" in
// "%H:%M:%S"), with the text after it ("秒" in "%H時%M分%S秒"), or alone when no text stands
// beside it.
std::vector<std::vector<size_t>> LocaleTimeFormat::omissions(Kind kind) const {
  // The empty way comes first, so parse tries the full pattern before any shortened one. It is
  // also the only way when no part has this kind.
  std::vector<std::vector<size_t>> ways{{}};
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].kind != kind) continue;
    const bool textBefore = i > 0 && parts_[i - 1].kind == Kind::Literal;
    const bool textAfter = i + 1 < parts_.size() && parts_[i + 1].kind == Kind::Literal;
    if (textBefore) ways.push_back({i - 1, i});
    if (textAfter) ways.push_back({i, i + 1});
    if (!textBefore && !textAfter) ways.push_back({i});
    break;
  }
  return ways;
}

bool LocaleTimeFormat::matchAll(std::string_view text, const std::vector<size_t>& left, int& hour,
                                int& minute, int& second) const {
  // -1 marks a value not read. Seconds start at 0, which is what a text without them gives.
  int h = -1, m = -1, s = 0, amPm = -1;
  size_t pos = skipBlanks(text, 0);
  for (size_t k = 0; k < parts_.size(); ++k) {
    if (std::find(left.begin(), left.end(), k) != left.end()) continue;
    const Part& part = parts_[k];
    int number = 0;
    if (!matchPart(part, text, pos, number, amPm)) return false;
    if (part.kind == Kind::Hour24 || part.kind == Kind::Hour12) h = number;
    if (part.kind == Kind::Minute) m = number;
    if (part.kind == Kind::Second) s = number;
  }
  // Text left over after the last part is a mismatch, and so is a pattern that yields no hour or
  // no minute.
  if (skipBlanks(text, pos) != text.size() || h < 0 || m < 0) return false;
  if (amPm >= 0) {
    if (h < 1 || h > 12) return false;
    // 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15. With the marker left out this step is
    // skipped and the hour counts on the 24-hour clock, so "15:30:00" is accepted under a 12-hour
    // pattern.
    h = h % 12 + 12 * amPm;
  }
  if (h > 23 || m > 59 || s > 59) return false;
  hour = h;
  minute = m;
  second = s;
  return true;
}

// For "%I:%M:%S %p" and "3:05 PM", the full pattern fails at the missing second ":", as it does
// without the marker. Leaving out that ":" with the seconds then matches, giving 15:05:00. The
// results are written only on success.
bool LocaleTimeFormat::parse(std::string_view text, int& hour, int& minute, int& second) const {
  for (const auto& seconds : omissions(Kind::Second)) {
    for (const auto& marker : omissions(Kind::AmPm)) {
      std::vector<size_t> left = seconds;
      bool overlap = false;
      for (size_t index : marker) {
        // Seconds and marker may both claim the text between them, such as the blank in "%S %p".
        // That pair is skipped; taking the seconds with the ":" before them covers leaving out
        // both.
        overlap = overlap || std::find(left.begin(), left.end(), index) != left.end();
        left.push_back(index);
      }
      if (!overlap && matchAll(text, left, hour, minute, second)) return true;
    }
  }
  return false;
}

// Looks only at what follows the first hour field: "%H.%M" gives ".", while "%H時%M" falls back to
// ":" because its text is longer than one byte.
std::string LocaleTimeFormat::separator() const {
  for (size_t k = 0; k + 1 < parts_.size(); ++k) {
    if (parts_[k].kind != Kind::Hour24 && parts_[k].kind != Kind::Hour12) continue;
    const Part& next = parts_[k + 1];
    // std::ispunct needs an unsigned char value; a plain char holding a byte above 0x7F could be
    // negative.
    const unsigned char c = next.text.empty() ? 0 : static_cast<unsigned char>(next.text[0]);
    if (next.kind == Kind::Literal && next.text.size() == 1 && c < 0x80 && std::ispunct(c))
      return next.text;
    break;
  }
  return ":";
}
