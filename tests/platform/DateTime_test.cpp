#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ctime>

#include "base/Exceptions.h"

namespace {

TDateTime at(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60 + second) / 86400.0;
}

class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

// The C locale writes the long time format as hours:minutes:seconds, rounding to the millisecond
// and ignoring the date part and the sign.
TEST_F(DateTimeTest, TimeToStrWritesTheLongTimeFormat) {
  EXPECT_EQ(TimeToStr(at(7, 30, 0)), "07:30:00");
  EXPECT_EQ(TimeToStr(0), "00:00:00");
  EXPECT_EQ(TimeToStr(at(23, 59, 59)), "23:59:59");
  EXPECT_EQ(TimeToStr(at(7, 29, 59) + 0.9996 / 86400), "07:30:00");
  EXPECT_EQ(TimeToStr(at(7, 29, 59) + 0.4 / 86400), "07:29:59");
  EXPECT_EQ(TimeToStr(1 - 0.0001 / 86400), "00:00:00");
  EXPECT_EQ(TimeToStr(45000 + at(18, 0, 0)), "18:00:00");
  EXPECT_EQ(TimeToStr(-1.25), "06:00:00");
  EXPECT_EQ(TimeToStr(NAN), "00:00:00");
}

// A written time reads back as the same time of day.
TEST_F(DateTimeTest, StrToTimeReadsWhatTimeToStrWrites) {
  for (int second = 0; second < 86400; second += 61) {
    const TDateTime time = second / 86400.0;
    EXPECT_DOUBLE_EQ(StrToTime(TimeToStr(time)), time) << TimeToStr(time);
  }
  EXPECT_DOUBLE_EQ(StrToTime("7:30"), at(7, 30, 0));
}

// A text that is not a time raises the conversion error with the text in its message.
TEST_F(DateTimeTest, StrToTimeRejectsWithItsMessage) {
  for (const char* text : {"25:99", "", "noon", "12:60", "07:30 PM"}) {
    try {
      StrToTime(text);
      ADD_FAILURE() << text << " was read";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message, std::string("'") + text + "' is not a valid time");
    }
  }
}

// The alarm's "HH:mm" gives two-digit hours and minutes and drops the seconds.
TEST_F(DateTimeTest, FormatDateTimeWritesHoursAndMinutes) {
  EXPECT_EQ(FormatDateTime("HH:mm", at(7, 30, 59)), "07:30");
  EXPECT_EQ(FormatDateTime("HH:mm", at(23, 5, 0) + 44000), "23:05");
  EXPECT_EQ(FormatDateTime("h:nn:ss", at(7, 3, 9)), "7:03:09");
  EXPECT_EQ(FormatDateTime("at hh", at(0, 0, 0)), "at 00");
}

// Now is the present date and time: days since 1899-12-30 within a day of the UTC clock.
TEST_F(DateTimeTest, NowIsThePresentDay) {
  const double unixDays = static_cast<double>(std::time(nullptr)) / 86400.0;
  EXPECT_NEAR(Now(), unixDays + 25569, 1.0);
}

// Dates count days from 1899-12-30 in the Gregorian calendar, leap years included.
TEST(DateTime, EncodeDateCountsDaysFrom18991230) {
  const struct {
    int year, month, day;
    TDateTime expected;
  } cases[] = {
      {1899, 12, 30, 0},     {1900, 1, 1, 2},    {2000, 2, 29, 36585},    {2003, 4, 15, 37726},
      {2005, 12, 31, 38717}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month;
  }
}

// A day that does not exist raises the conversion error.
TEST(DateTime, EncodeDateRefusesDaysThatDoNotExist) {
  const int cases[][3] = {{0, 1, 1},    {10000, 1, 1}, {2005, 0, 1},  {2005, 13, 1},
                          {2005, 1, 0}, {2005, 4, 31}, {1900, 2, 29}, {2001, 2, 29}};
  for (const auto& c : cases) {
    EXPECT_THROW(EncodeDate(c[0], c[1], c[2]), EConvertError) << c[0] << "-" << c[1] << "-" << c[2];
  }
  try {
    EncodeDate(2005, 13, 1);
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "Invalid argument to date encode");
  }
}

// A test can set the present time; clearing it gives the system clock back.
TEST_F(DateTimeTest, NowCanBeSetForTests) {
  const TDateTime real = Now();
  SetNowForTesting(EncodeDate(2024, 5, 1) + at(7, 30, 10));
  EXPECT_EQ(Now(), EncodeDate(2024, 5, 1) + at(7, 30, 10));
  EXPECT_EQ(FormatDateTime("HH:mm", Now()), "07:30");
  SetNowForTesting(std::nullopt);
  EXPECT_NEAR(Now(), real, 1.0);
}
