#pragma once

// The locale's long time format (nl_langinfo(T_FMT), a strftime pattern) as a list of fields and
// literal text, used both to write a time of day and to read it back, so that every text it writes
// reads back as the same time.
//
// Pattern rules: %H %k (24-hour), %I %l (12-hour), %M, %S, %p %P (the locale's AM/PM strings),
// %T = %H:%M:%S, %R = %H:%M, %r = the locale's 12-hour format (T_FMT_AMPM), %% = "%", %n and %t =
// one blank (a settings value holds no line breaks). Flags "_", "-", "0" choose the padding; other
// flags, widths and the E/O modifiers are ignored, so digits are always ASCII. Any other conversion
// writes nothing and reads nothing. A 12-hour field in a locale without AM/PM strings is written
// and read as a 24-hour field, so no hour is lost.

#include <string>
#include <string_view>
#include <vector>

class LocaleTimeFormat {
 public:
  // The format of the current C locale (LC_TIME as set by setlocale; the C locale gives %H:%M:%S).
  static LocaleTimeFormat fromLocale();
  // A format from an explicit pattern; amPmPattern stands in for %r.
  static LocaleTimeFormat fromPattern(std::string_view pattern, std::string am, std::string pm,
                                      std::string_view amPmPattern = "%I:%M:%S %p");

  // hour 0..23, minute and second 0..59.
  std::string format(int hour, int minute, int second) const;

  // Reads a time written in this format. Blanks may stand around it; a blank in the format matches
  // any run of blanks (or none); AM/PM strings match regardless of ASCII case. The seconds and the
  // AM/PM marker may be left out, each with the text on one side of it (seconds 0, 24-hour
  // reading); hours and minutes must be there.
  // False, with the outputs untouched, when the text does not match or a field is out of range
  // (hours 0..23, or 1..12 with an AM/PM marker; minutes and seconds 0..59).
  bool parse(std::string_view text, int& hour, int& minute, int& second) const;

  // The time separator: the text between hours and minutes when it is one ASCII punctuation
  // character (":" or "." in most locales), else ":".
  std::string separator() const;

 private:
  enum class Kind { Literal, Hour24, Hour12, Minute, Second, AmPm };
  struct Part {
    Kind kind;
    std::string text;        // Literal only
    char pad = '0';          // number fields: '0', ' ', or '\0' for none
    bool lowerCase = false;  // AmPm from %P
  };

  void appendPattern(std::string_view pattern, std::string_view amPmPattern, bool expandAmPm);
  void appendLiteral(std::string_view text);
  bool matchPart(const Part& part, std::string_view text, size_t& pos, int& number,
                 int& amPm) const;
  std::vector<std::vector<size_t>> omissions(Kind kind) const;
  bool matchAll(std::string_view text, const std::vector<size_t>& left, int& hour, int& minute,
                int& second) const;

  std::vector<Part> parts_;
  std::string am_;
  std::string pm_;
};
