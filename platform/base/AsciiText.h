#pragma once

// Letter case of ASCII text: only 'A' to 'Z' and 'a' to 'z' change, every other byte (UTF-8
// sequences included) stays as it is.

#include <string>
#include <string_view>

inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// Compares two texts with ASCII letters folded to lower case and all other bytes by value;
// negative, 0 or positive.
int CompareText(std::string_view a, std::string_view b);
