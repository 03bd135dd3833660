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
  QString display;
  for (const char c : format) {
    switch (c) {
      case 'h':
      case 'H':
        display += 'H';
        break;
      case 'n':
      case 'N':
      case 'm':
      case 'M':
        display += 'm';
        break;
      case 's':
      case 'S':
        display += 's';
        break;
      case ':':
        display += quoted(separator);
        break;
      default:
        display += quoted(std::string(1, c));
    }
  }
  setDisplayFormat(display);
}
