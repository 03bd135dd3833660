#include "ui/controls/DateTimePicker.h"

#include <cmath>

#include "base/LocaleTimeFormat.h"
#include "base/TextCodec.h"

namespace {

constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

// Text that Qt's display format shows as it stands; a quote in it is written twice.
QString quoted(const std::string& text) {
  return "'" + AnsiToQString(text).replace("'", "''") + "'";
}

}  // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent) : QTimeEdit(parent) {
  setCalendarPopup(false);
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

TDateTime TDateTimePicker::DateTime() const {
  const double timeOfDay = time().msecsSinceStartOfDay() / kMillisecondsPerDay;
  return days_ + (negative_ ? -timeOfDay : timeOfDay);
}

void TDateTimePicker::SetDateTime(TDateTime value) {
  if (!std::isfinite(value)) value = 0;
  days_ = std::trunc(value);
  negative_ = std::signbit(value);
  long ms = std::lround(std::fabs(value - days_) * kMillisecondsPerDay);
  if (ms >= static_cast<long>(kMillisecondsPerDay)) ms = 0;  // rounded up into the next day
  setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

void TDateTimePicker::SetFormat(const std::string& format) {
  const std::string separator = LocaleTimeFormat::fromLocale().separator();
  // Literal text goes to Qt as one quoted run: quoting each character on its own would join two
  // quotes into an escaped one and cut multi-byte characters apart.
  QString display;
  std::string literal;
  const auto field = [&](char letter) {
    if (!literal.empty()) display += quoted(literal);
    literal.clear();
    display += letter;
  };
  for (const char c : format) {
    switch (c) {
      case 'h':
      case 'H':
        field('H');
        break;
      case 'n':
      case 'N':
      case 'm':
      case 'M':
        field('m');
        break;
      case 's':
      case 'S':
        field('s');
        break;
      case ':':
        literal += separator;
        break;
      default:
        literal += c;
    }
  }
  if (!literal.empty()) display += quoted(literal);
  setDisplayFormat(display);
}
