#pragma once

// The framework's date-time picker in its time kind: a time of day shown in a display format and
// changed with up-down arrows, without a drop-down. It holds a whole date-time value: the date part
// stays as it was set, the time of day is what the picker shows.

#include <QTimeEdit>
#include <string>

#include "base/DateTime.h"

class TDateTimePicker : public QTimeEdit {
  Q_OBJECT

 public:
  explicit TDateTimePicker(QWidget* parent = nullptr);

  // The value, the time of day to the millisecond.
  TDateTime DateTime() const;
  void SetDateTime(TDateTime value);

  // The display format with FormatDateTime's letters ("HH:mm"): "h" hours, "n" or "m" minutes,
  // "s" seconds, doubled for two digits, and ":" the locale's time separator as it is when the
  // format is set. Every other character is shown as it stands.
  void SetFormat(const std::string& format);

 private:
  double days_ = 0;        // the date part
  bool negative_ = false;  // a value before 1899-12-30: the time of day counts backwards
};
