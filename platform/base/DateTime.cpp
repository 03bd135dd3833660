#include "base/DateTime.h"

#include <time.h>

#include <cmath>
#include <cstdio>

#include "base/AsciiText.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/LocaleTimeFormat.h"

namespace {

constexpr long kMillisecondsPerDay = 24L * 60 * 60 * 1000;

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

TimeOfDay timeOfDay(TDateTime time) {
  if (!std::isfinite(time)) return {};
  long ms = std::lround(std::fabs(time - std::trunc(time)) * kMillisecondsPerDay);
  if (ms >= kMillisecondsPerDay) ms = 0;  // rounded up into the next day
  const long seconds = ms / 1000;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60)};
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long daysFromCivil(long year, long month, long day) {
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::string number(int value, bool twoDigits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, twoDigits ? "%02d" : "%d", value);
  return buffer;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<TDateTime> nowForTesting;

}  // namespace

std::string TimeToStr(TDateTime time) {
  const TimeOfDay t = timeOfDay(time);
  return LocaleTimeFormat::fromLocale().format(t.hour, t.minute, t.second);
}

TDateTime StrToTime(const std::string& text) {
  int hour = 0, minute = 0, second = 0;
  if (!LocaleTimeFormat::fromLocale().parse(text, hour, minute, second))
    throw EConvertError("'" + QuotedInput(text) + "' is not a valid time");
  return (hour * 3600.0 + minute * 60.0 + second) / (24.0 * 60 * 60);
}

std::string FormatDateTime(const std::string& format, TDateTime time) {
  const TimeOfDay t = timeOfDay(time);
  std::string text;
  for (size_t i = 0; i < format.size();) {
    const char letter = AsciiLower(format[i]);
    const bool doubled = i + 1 < format.size() && AsciiLower(format[i + 1]) == letter;
    if (letter == 'h' || letter == 'n' || letter == 'm' || letter == 's') {
      const int value = letter == 'h' ? t.hour : letter == 's' ? t.second : t.minute;
      text += number(value, doubled);
      i += doubled ? 2 : 1;
    } else {
      text += format[i] == ':' ? LocaleTimeFormat::fromLocale().separator() : format.substr(i, 1);
      ++i;
    }
  }
  return text;
}

TDateTime Now() {
  if (nowForTesting) return *nowForTesting;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const long days = daysFromCivil(local.tm_year + 1900L, local.tm_mon + 1, local.tm_mday) -
                    daysFromCivil(1899, 12, 30);
  const double seconds =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
  return days + seconds / (24.0 * 60 * 60);
}

void SetNowForTesting(std::optional<TDateTime> now) { nowForTesting = now; }

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month)) {
    throw EConvertError("Invalid argument to date encode");
  }
  return static_cast<TDateTime>(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
}
