#include "DateTime.h"

#include <gtest/gtest.h>

#include "Exceptions.h"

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
