/*
 * Turns the grid's numbers into text and text back into numbers. FloatToText prints with printf
 * and then trims or rewrites the result. The two parsers walk the text character by character and
 * refuse bad input through raiseInvalid, which throws. TextToFloat copies just the accepted
 * characters into a plain string, which std::from_chars must then read to its end.
 */
#include "ui/grid/GridCellText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/TextCodec.h"

namespace {

// Significant digits. With 15 of them 0.1 prints as "0.1"; with 17 it would be
// "0.10000000000000001".
constexpr int kPrecision = 15;

[[noreturn]] void raiseInvalid(const QString& text, const char* what) {
  // A field may be megabytes long: only the part the message quotes is converted. Each character
  // takes at most two units.
  const QString quoted = text.left(2 * qsizetype(kQuotedInputCharacters) + 2);
  throw EConvertError("'" + QuotedInput(QStringToAnsi(quoted)) + "' is not a valid " + what +
                      " value");
}

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, which the casts and the
// subtraction of '0' could not handle.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7": the framework writes no "+" and no leading zeros.
std::string frameworkExponent(const std::string& printed) {
  const size_t e = printed.find('e');
  if (e == std::string::npos) return printed;
  std::string result = printed.substr(0, e) + "E";
  size_t i = e + 1;
  // For "1.5e-07" the minus is kept, the 0 skipped and the 7 appended. The loop stops before the
  // last digit, so an exponent cannot become empty.
  if (printed[i] == '-') result += '-';
  if (printed[i] == '-' || printed[i] == '+') ++i;
  while (i + 1 < printed.size() && printed[i] == '0') ++i;
  return result + printed.substr(i);
}

}  // namespace

QString FloatToText(double value) {
  if (value == 0) return QStringLiteral("0");  // also -0
  char buffer[64];
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-5 && magnitude < 1e-4) {
    // printf's %g turns scientific one decade earlier than the framework does.
    std::snprintf(buffer, sizeof buffer, "%.*f", kPrecision + 4, value);
    // The first significant digit stands at the fifth decimal, so 19 decimals hold 15 digits.
    // 0.00005 is printed with trailing zeros and trimmed back to "0.00005".
    std::string fixed = buffer;
    while (fixed.back() == '0') fixed.pop_back();
    return QString::fromStdString(fixed);
  }
  std::snprintf(buffer, sizeof buffer, "%.*g", kPrecision, value);
  return QString::fromStdString(frameworkExponent(buffer));
}

double TextToFloat(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  std::string number;
  qsizetype i = begin;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    // std::from_chars takes no leading plus, so only a minus is copied.
    if (text[i] == u'-') number += '-';
    ++i;
  }
  // Counts digits on both sides of the point together: "5." and ".5" pass, a lone "." does not.
  int mantissaDigits = 0;
  for (; i < end && isDigit(text[i]); ++i, ++mantissaDigits) number += char(text[i].unicode());
  if (i < end && text[i] == u'.') {
    number += '.';
    for (++i; i < end && isDigit(text[i]); ++i, ++mantissaDigits) number += char(text[i].unicode());
  }
  if (mantissaDigits == 0) raiseInvalid(text, "floating point");
  if (i < end && (text[i] == u'E' || text[i] == u'e')) {
    number += 'e';
    ++i;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) number += char(text[i++].unicode());
    int exponentDigits = 0;
    for (; i < end && isDigit(text[i]); ++i, ++exponentDigits) number += char(text[i].unicode());
    if (exponentDigits == 0) raiseInvalid(text, "floating point");
  }
  if (i != end) raiseInvalid(text, "floating point");
  double value = 0;
  const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Catches values such as 1E400, which are well formed but too large for a double.
  if (error != std::errc() || last != number.data() + number.size() || !std::isfinite(value))
    raiseInvalid(text, "floating point");
  return value;
}

int TextToInteger(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == text.size()) raiseInvalid(text, "integer");
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) raiseInvalid(text, "integer");
    value = value * 10 + (text[i].unicode() - u'0');
    // The limit is one above the largest int, so that -2147483648 can pass. Testing after every
    // digit also keeps a long text from overflowing value.
    if (value > 2147483648LL) raiseInvalid(text, "integer");
  }
  if (negative) value = -value;
  // A positive 2147483648 passes the loop and is refused here, once the sign is known.
  if (value > 2147483647LL) raiseInvalid(text, "integer");
  return static_cast<int>(value);
}
