#pragma once

// Case-insensitive matching of 8-bit text (UTF-8), character by character. Each character is
// lower-cased on its own, as the system lower-cases single characters (Unicode's one-to-one
// lower-case map as Qt gives it), so "É" matches "é" and "MAN" matches "man"; a byte that belongs
// to no valid UTF-8 sequence is a character of its own that matches only itself. A match always
// spans whole characters: no multi-byte character is cut or matched half-way.
//
// A UTF-16 text (a grid cell) matches exactly as its 8-bit form (QStringToAnsi) would, without
// that form being made: a long pass over many cells makes no string per cell.

#include <QString>
#include <string>
#include <string_view>

class TCaseInsensitiveText {
 public:
  explicit TCaseInsensitiveText(std::string_view text);

  // True when the first characters of text, as many as this text has, equal this text (the whole
  // of text when it is shorter, which then never matches). The empty text begins every text.
  bool IsPrefixOf(std::string_view text) const;
  bool IsPrefixOf(const char* text) const { return IsPrefixOf(std::string_view(text)); }
  bool IsPrefixOf(const QString& text) const;

  // True when this text occurs anywhere in text. The empty text occurs in every text. Reuses a
  // buffer of the object, so that a pass over many texts allocates nothing per text.
  bool OccursIn(std::string_view text);
  bool OccursIn(const char* text) { return OccursIn(std::string_view(text)); }
  bool OccursIn(const QString& text);

 private:
  template <class Text>
  bool isPrefixOf(Text text) const;
  template <class Text>
  bool occursIn(Text text);

  std::string lower_;    // the text lower-cased
  size_t characters_;    // its number of characters
  std::string scratch_;  // the text searched, lower-cased
};
