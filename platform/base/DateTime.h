#pragma once

// The framework's date-time type and the time-of-day conversions the player uses. Texts follow the
// locale's long time format (LocaleTimeFormat): the C locale writes "07:30:00".

#include <optional>
#include <string>

// Days since 1899-12-30 00:00; the fraction is the time of day (0.5 = noon). A negative value is a
// day before 1899-12-30 whose time of day is the fraction's absolute value.
using TDateTime = double;

// The time of day of time in the locale's long time format. The time is rounded to the millisecond
// and the milliseconds are then dropped, so 07:29:59.9996 writes "07:30:00". A value that is not
// finite writes midnight.
std::string TimeToStr(TDateTime time);

// A time of day written in the locale's long time format (seconds and the AM/PM marker may be left
// out; blanks may stand around it) as a value from 0 up to 1, date part 0. Raises EConvertError
// "'%s' is not a valid time", text in place of %s, when text does not match the format or a field
// is out of range ("25:99").
TDateTime StrToTime(const std::string& text);

// The time of day of time by format: "hh" two-digit hours of the 24-hour clock, "h" without the
// leading zero; "nn" or "mm" two-digit minutes, "n" or "m" without; "ss" and "s" seconds (letters
// in either case); ":" the locale's time separator. Every other character is copied. Only times of
// day are formatted: no date letters. FormatDateTime("HH:mm", t) gives "07:30" for 07:30:59.
std::string FormatDateTime(const std::string& format, TDateTime time);

// The present local date and time: the system clock's, or the value a test set.
TDateTime Now();
// Makes Now() give now until it is called again; nullopt gives the system clock back.
void SetNowForTesting(std::optional<TDateTime> now);

// The date-time of that day at midnight, in the proleptic Gregorian calendar. Raises EConvertError
// "Invalid argument to date encode" unless year is 1..9999, month 1..12 and day within the month.
TDateTime EncodeDate(int year, int month, int day);
