#pragma once

#include <string>
#include <string_view>

// printf-style formatting into a std::string, for messages that carry values
// ("'%s' is not a valid time", "List index out of bounds (%d)").
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// How many characters of outside input (a field, a tag's text, a path) a message quotes.
constexpr size_t kQuotedInputCharacters = 100;

// Outside input as a message quotes it: its first kQuotedInputCharacters characters, followed by
// "..." when there were more, so that no input can make a message long.
std::string QuotedInput(std::string_view text);
