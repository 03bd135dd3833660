#pragma once

// The framework's date-time: days since 1899-12-30 as a double, the time of day as the fraction.
// 0 is 1899-12-30 at midnight; 2.0 is 1900-01-01.

using TDateTime = double;

// The date-time of that day at midnight, in the proleptic Gregorian calendar. Raises EConvertError
// "Invalid argument to date encode" unless year is 1..9999, month 1..12 and day within the month.
TDateTime EncodeDate(int year, int month, int day);
