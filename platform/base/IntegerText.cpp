/*
 * Converts text to 32-bit integers through one parser, tryStrToInt, which answers false for text
 * it rejects; StrToInt turns that into an exception and StrToIntDef into the default value.
 */
#include "base/IntegerText.h"

#include <string_view>

#include "base/Exceptions.h"
#include "base/Format.h"

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above either base, so the caller's digit >= base test rejects the character.
  return 99;
}

bool tryStrToInt(std::string_view text, std::int32_t& result) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return false;
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = digitValue(text[i]);
    if (digit >= base) return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Checking after each digit keeps value within 32 bits before the next multiplication, so the
    // 64-bit arithmetic cannot overflow however long the text is.
    if (value > limit) return false;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  // Negating unsigned avoids signed overflow: for "-2147483648" the bits 0x80000000 stay the same
  // and read as the minimum.
  if (negative) bits = 0u - bits;
  result = static_cast<std::int32_t>(bits);
  return true;
}

}  // namespace

std::int32_t StrToInt(const std::string& text) {
  std::int32_t value;
  if (!tryStrToInt(text, value)) {
    throw EConvertError("'" + QuotedInput(text) + "' is not a valid integer value");
  }
  return value;
}

std::int32_t StrToIntDef(const std::string& text, std::int32_t defaultValue) {
  std::int32_t value;
  return tryStrToInt(text, value) ? value : defaultValue;
}
