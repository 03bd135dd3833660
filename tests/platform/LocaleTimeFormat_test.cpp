#include "base/LocaleTimeFormat.h"

#include <gtest/gtest.h>

namespace {

struct Locale {
  const char* pattern;
  const char* am;
  const char* pm;
};

// Time formats of real locales: 24-hour, 12-hour with markers, dot separator, CJK units, padded
// hours, alternative-digit modifiers.
const Locale kLocales[] = {
    {"%H:%M:%S", "AM", "PM"},
    {"%r", "AM", "PM"},
    {"%I:%M:%S %p", "a.m.", "p.m."},
    {"%H.%M.%S", "", ""},
    {"%H時%M分%S秒", "午前", "午後"},
    {"%p %I시 %M분 %S초", "오전", "오후"},
    {"%T", "", ""},
    {"%k:%M:%S", "", ""},
    {"%OH:%OM:%OS", "", ""},
    {"%l:%M:%S %P %Z", "AM", "PM"},
    {"%I:%M:%S %p", "", ""},
};

}  // namespace

// Every minute of the day, with seconds, reads back as the time that was written, in every format.
TEST(LocaleTimeFormat, EveryWrittenTimeReadsBack) {
  for (const Locale& locale : kLocales) {
    const auto format = LocaleTimeFormat::fromPattern(locale.pattern, locale.am, locale.pm);
    for (int minuteOfDay = 0; minuteOfDay < 24 * 60; ++minuteOfDay) {
      const int second = minuteOfDay % 60;
      const std::string text = format.format(minuteOfDay / 60, minuteOfDay % 60, second);
      int hour = -1, minute = -1, readSecond = -1;
      ASSERT_TRUE(format.parse(text, hour, minute, readSecond)) << locale.pattern << " " << text;
      EXPECT_EQ(hour * 60 + minute, minuteOfDay) << locale.pattern << " " << text;
      EXPECT_EQ(readSecond, second) << locale.pattern << " " << text;
    }
  }
}

// Formats write the locale's fields, padding and markers, with ASCII digits.
TEST(LocaleTimeFormat, WritesTheLocalesForm) {
  struct Case {
    Locale locale;
    int hour, minute, second;
    const char* text;
  };
  const Case cases[] = {
      {{"%H:%M:%S", "AM", "PM"}, 7, 30, 0, "07:30:00"},
      {{"%r", "AM", "PM"}, 19, 5, 9, "07:05:09 PM"},
      {{"%r", "AM", "PM"}, 0, 0, 0, "12:00:00 AM"},
      {{"%H.%M.%S", "", ""}, 7, 30, 0, "07.30.00"},
      {{"%k:%M", "", ""}, 7, 30, 0, " 7:30"},
      {{"%-H:%M %P", "AM", "PM"}, 12, 1, 0, "12:01 pm"},
      {{"%OH:%OM:%OS", "", ""}, 7, 30, 0, "07:30:00"},
      {{"%I:%M %p", "", ""}, 19, 0, 0, "19:00 "},  // no markers: 24-hour, nothing lost
      {{"%H%%%M%n%S", "", ""}, 1, 2, 3, "01%02 03"},
  };
  for (const Case& c : cases) {
    const auto format = LocaleTimeFormat::fromPattern(c.locale.pattern, c.locale.am, c.locale.pm);
    EXPECT_EQ(format.format(c.hour, c.minute, c.second), c.text) << c.locale.pattern;
  }
}

// Reading accepts hours:minutes with or without seconds and markers and rejects other text and
// values out of range.
TEST(LocaleTimeFormat, ReadsWhatTheFormatAllowsAndNothingElse) {
  struct Case {
    Locale locale;
    const char* text;
    int minuteOfDay;  // -1 = rejected
  };
  const Locale c24{"%H:%M:%S", "AM", "PM"};
  const Locale c12{"%I:%M:%S %p", "AM", "PM"};
  const Locale dot{"%H.%M.%S", "", ""};
  const Locale ja{"%H時%M分%S秒", "午前", "午後"};
  const Case cases[] = {
      {c24, "07:30", 450},
      {c24, " 7:30:05 ", 450},
      {c24, "23:59:59", 1439},
      {c24, "25:99", -1},
      {c24, "24:00", -1},
      {c24, "12:60", -1},
      {c24, "12:30:60", -1},
      {c24, "", -1},
      {c24, "7", -1},
      {c24, "07:30:", -1},
      {c24, "07-30", -1},
      {c24, "07:30 PM", -1},
      {c24, "07:30:00x", -1},
      {c24, "99999999999:00", -1},
      {c12, "07:05 pm", 1145},
      {c12, "12:00:00 AM", 0},
      {c12, "12:30 PM", 750},
      {c12, "19:30:00", 1170},
      {c12, "13:00 PM", -1},
      {c12, "0:30 AM", -1},
      {c12, "07:30 XM", -1},
      {dot, "7.30", 450},
      {dot, "07:30", -1},
      {ja, "07時30分", 450},
      {ja, "07時30", -1},
      {ja, "07時30分05秒", 450},
      {ja, "07:30", -1},
      {c12, "07:30:", -1},
      {c12, "7:30:00 PM", 1170},
  };
  for (const Case& c : cases) {
    const auto format = LocaleTimeFormat::fromPattern(c.locale.pattern, c.locale.am, c.locale.pm);
    int hour = -1, minute = -1, second = -1;
    const bool read = format.parse(c.text, hour, minute, second);
    EXPECT_EQ(read ? hour * 60 + minute : -1, c.minuteOfDay) << c.locale.pattern << " " << c.text;
  }
}

// The time separator is the single punctuation mark after the hours, else ":".
TEST(LocaleTimeFormat, SeparatorFollowsTheHours) {
  EXPECT_EQ(LocaleTimeFormat::fromPattern("%H:%M:%S", "", "").separator(), ":");
  EXPECT_EQ(LocaleTimeFormat::fromPattern("%H.%M.%S", "", "").separator(), ".");
  EXPECT_EQ(LocaleTimeFormat::fromPattern("%r", "AM", "PM", "%I.%M.%S %p").separator(), ".");
  EXPECT_EQ(LocaleTimeFormat::fromPattern("%H時%M分%S秒", "", "").separator(), ":");
  EXPECT_EQ(LocaleTimeFormat::fromPattern("%p %I시 %M분", "오전", "오후").separator(), ":");
}
