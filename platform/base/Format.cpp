#include "base/Format.h"

#include <cstdarg>
#include <cstdio>

#include "base/TextCodec.h"

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string result(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(result.data(), result.size() + 1, format, args);
  va_end(args);
  return result;
}

std::string QuotedInput(std::string_view text) {
  return ShortenedText(text, kQuotedInputCharacters);
}
