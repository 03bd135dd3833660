#include "ui/controls/DateTimePicker.h"

#include <gtest/gtest.h>

#include <QTest>
#include <clocale>

namespace {

TDateTime at(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60 + second) / 86400.0;
}

class DateTimePickerTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

// The picker gives back the whole value it was set to: its date part and its time of day, also
// the seconds that "HH:mm" does not show.
TEST_F(DateTimePickerTest, KeepsTheWholeValue) {
  TDateTimePicker picker;
  picker.SetFormat("HH:mm");
  for (const TDateTime value : {at(7, 30, 15), 45412 + at(23, 59, 59), 0.0, -2 - at(6, 0, 0)}) {
    picker.SetDateTime(value);
    EXPECT_NEAR(picker.DateTime(), value, 1e-8) << value;
  }
}

// "HH:mm" shows two-digit hours and minutes with the locale's separator, and the arrows step the
// section the cursor is in.
TEST_F(DateTimePickerTest, ShowsHoursAndMinutesAndStepsThem) {
  TDateTimePicker picker;
  picker.SetFormat("HH:mm");
  picker.SetDateTime(at(7, 5, 0));
  EXPECT_EQ(picker.text(), "07:05");
  EXPECT_FALSE(picker.calendarPopup());
  EXPECT_EQ(picker.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
  picker.setCurrentSection(QDateTimeEdit::MinuteSection);
  picker.stepBy(1);
  EXPECT_EQ(picker.text(), "07:06");
  EXPECT_NEAR(picker.DateTime(), at(7, 6, 0), 1e-8);
}

// Every character that is no field letter is shown as it stands, also several in a row, a quote
// and a character of more than one byte.
TEST_F(DateTimePickerTest, ShowsLiteralTextAsItStands) {
  TDateTimePicker picker;
  picker.SetDateTime(at(7, 5, 0));
  const struct {
    const char* format;
    const char16_t* shown;
  } cases[] = {{"HH - mm", u"07 - 05"}, {"HH.'.mm", u"07.'.05"}, {"HH\xC2\xB7mm", u"07\u00B705"}};
  for (const auto& c : cases) {
    picker.SetFormat(c.format);
    EXPECT_EQ(picker.text(), QString::fromUtf16(c.shown)) << c.format;
  }
}
