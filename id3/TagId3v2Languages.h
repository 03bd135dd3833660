#pragma once

// The language table of the TLAN frames: three-letter codes with English language names.

#include <array>
#include <string_view>

struct TLanguageRow {
  std::string_view Code;  // three lower-case ASCII letters
  std::string_view Name;  // 8-bit text
};

constexpr int LanguageCount = 427;

extern const std::array<TLanguageRow, LanguageCount> LanguageTable;
