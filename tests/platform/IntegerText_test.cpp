#include "base/IntegerText.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"

// Accepted forms: blanks before, a sign, decimal within 32 bits, or hexadecimal after "$", "x"
// or "0x"; everything else is rejected.
TEST(IntegerText, AcceptsTheRunTimeLibrarysForms) {
  const struct {
    const char* text;
    bool accepted;
    std::int32_t value;
  } cases[] = {
      {"120", true, 120},
      {"  -42", true, -42},
      {"+7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$1F", true, 31},
      {"x10", true, 16},
      {"0X10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"-$10", true, -16},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"12.5", false, 0},
      {"12 ", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.text);
    EXPECT_EQ(StrToIntDef(tested.text, 99), tested.accepted ? tested.value : 99);
    if (tested.accepted) {
      EXPECT_EQ(StrToInt(tested.text), tested.value);
    } else {
      EXPECT_THROW(StrToInt(tested.text), EConvertError);
    }
  }
}

// A rejected text is quoted in the conversion error's message.
TEST(IntegerText, ConversionErrorQuotesTheText) {
  try {
    StrToInt("12.5");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'12.5' is not a valid integer value");
  }
  // A text of megabytes (a TSIZ frame of a hostile tag) is quoted by its first 100 characters.
  try {
    StrToInt(std::string(2 << 20, '7') + "x");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'" + std::string(100, '7') + "...' is not a valid integer value");
  }
}
