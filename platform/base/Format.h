#pragma once

#include <string>

// printf-style formatting into a std::string, for messages that carry values
// ("'%s' is not a valid time", "List index out of bounds (%d)").
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
