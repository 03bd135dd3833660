#include "base/TextCase.h"

#include <QChar>

#include "base/TextCodec.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Appends the lower-case form of the character at text[i]; returns the character's length.
size_t appendLowerCase(std::string& out, std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : text[i]);
    return 1;
  }
  char32_t codePoint;
  const size_t length = DecodeUtf8Sequence(text, i, codePoint);
  if (length == 0) {
    out.push_back(text[i]);
    return 1;
  }
  const char32_t lower = QChar::toLower(codePoint);
  if (lower == codePoint) {
    out.append(text.substr(i, length));
  } else {
    AppendUtf8(out, lower);
  }
  return length;
}

// Lower-casing keeps every character a whole UTF-8 sequence and every stray byte a byte of its
// own, so the characters of a lower-cased text start where the text's own decoding says: at every
// byte that is no continuation byte, and at a continuation byte that no sequence before it covers.
bool isCharacterStart(std::string_view text, size_t at) {
  if (at >= text.size() || !isContinuation(static_cast<unsigned char>(text[at]))) return true;
  for (size_t back = 1; back <= 3 && back <= at; ++back) {
    if (isContinuation(static_cast<unsigned char>(text[at - back]))) continue;
    char32_t ignored;
    return DecodeUtf8Sequence(text, at - back, ignored) <= back;
  }
  return true;
}

}  // namespace

TCaseInsensitiveText::TCaseInsensitiveText(std::string_view text) : characters_(0) {
  for (size_t i = 0; i < text.size(); ++characters_) i += appendLowerCase(lower_, text, i);
}

bool TCaseInsensitiveText::IsPrefixOf(std::string_view text) const {
  // Only as many characters of text as this text has are lower-cased, each compared at once.
  std::string character;
  size_t matched = 0;
  size_t i = 0;
  for (size_t count = 0; count < characters_; ++count) {
    if (i == text.size()) return false;
    character.clear();
    i += appendLowerCase(character, text, i);
    if (lower_.compare(matched, character.size(), character) != 0) return false;
    matched += character.size();
  }
  return matched == lower_.size();
}

bool TCaseInsensitiveText::OccursIn(std::string_view text) {
  if (lower_.empty()) return true;
  scratch_.clear();
  for (size_t i = 0; i < text.size();) i += appendLowerCase(scratch_, text, i);
  for (size_t at = scratch_.find(lower_); at != std::string::npos;
       at = scratch_.find(lower_, at + 1)) {
    if (isCharacterStart(scratch_, at) && isCharacterStart(scratch_, at + lower_.size()))
      return true;
  }
  return false;
}
