#pragma once

// The framework's error classes. Each carries the message the user sees in the error box, word for
// word; the class tells callers what kind of failure it was.

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

#define BRINDLE_EXCEPTION(Name, Base) \
  class Name : public Base {          \
   public:                            \
    using Base::Base;                 \
  }

// A text that does not convert to a number, a time or a date.
BRINDLE_EXCEPTION(EConvertError, Exception);
// An index outside a list ("List index out of bounds (%d)").
BRINDLE_EXCEPTION(EListError, Exception);
// Streams: files that cannot be opened or created, reads past the end ("Stream read error").
BRINDLE_EXCEPTION(EStreamError, Exception);
BRINDLE_EXCEPTION(EFOpenError, EStreamError);
BRINDLE_EXCEPTION(EFCreateError, EStreamError);
BRINDLE_EXCEPTION(EReadError, EStreamError);
BRINDLE_EXCEPTION(EWriteError, EStreamError);
// A picture format that no graphic class reads, or a picture whose data its class rejects.
BRINDLE_EXCEPTION(EInvalidGraphic, Exception);
// A settings file that cannot be written ("Unable to write to %s").
BRINDLE_EXCEPTION(EIniFileException, Exception);
// The media-player component: a device that cannot be opened or used ("No MCI device open").
BRINDLE_EXCEPTION(EMCIDeviceError, Exception);

// Input/output errors of the run-time library carry the system's error number too.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int errorCode)
      : Exception(std::move(message)), ErrorCode(errorCode) {}

  int ErrorCode;
};

#undef BRINDLE_EXCEPTION

// Raises EListError "List index out of bounds (<index>)", the error of every indexed list.
[[noreturn]] void RaiseListIndexError(int index);
