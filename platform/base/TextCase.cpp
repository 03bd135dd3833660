#include "base/TextCase.h"

#include <QChar>
#include <type_traits>

#include "base/AsciiText.h"
#include "base/TextCodec.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The most bytes the lower-case form of one character takes, per unit of the text it is read
// from: no lower-case form is longer than twice its UTF-8 character, and a UTF-16 unit gives at
// most three bytes.
template <class Text>
constexpr size_t kMaxBytesPerUnit = sizeof(typename Text::value_type) == 1 ? 2 : 3;

// Writes the lower-case form of the character at text[i] at out and moves out past it; returns
// the character's length in units of text.
size_t writeLowerCase(char*& out, std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    *out++ = AsciiLower(text[i]);
    return 1;
  }
  char32_t codePoint;
  const size_t length = DecodeUtf8Sequence(text, i, codePoint);
  if (length == 0) {
    *out++ = text[i];
    return 1;
  }
  out = WriteUtf8(out, QChar::toLower(codePoint));
  return length;
}

// The same for UTF-16, read as QStringToAnsi reads it: an unpaired surrogate is U+FFFD.
size_t writeLowerCase(char*& out, std::u16string_view text, size_t i) {
  const char16_t unit = text[i];
  if (unit < 0x80) {
    *out++ = AsciiLower(static_cast<char>(unit));
    return 1;
  }
  if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
    out = WriteUtf8(out, QChar::toLower(QChar::surrogateToUcs4(unit, text[i + 1])));
    return 2;
  }
  out =
      WriteUtf8(out, QChar::isSurrogate(unit) ? char32_t(0xFFFD) : QChar::toLower(char32_t(unit)));
  return 1;
}

std::u16string_view units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// The whole of text lower-cased into buffer.
template <class Text>
std::string_view lowerCase(Text text, std::string& buffer) {
  buffer.resize(text.size() * kMaxBytesPerUnit<Text>);
  char* end = buffer.data();
  for (size_t i = 0; i < text.size();) {
    // ASCII, by far the most of a title, without a call.
    const auto unit = static_cast<std::make_unsigned_t<typename Text::value_type>>(text[i]);
    if (unit < 0x80) {
      *end++ = AsciiLower(static_cast<char>(unit));
      ++i;
    } else {
      i += writeLowerCase(end, text, i);
    }
  }
  return std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data()));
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
  lower_ = std::string(lowerCase(text, scratch_));
  for (size_t i = 0; i < text.size(); ++characters_) {
    char character[8];
    char* end = character;
    i += writeLowerCase(end, text, i);
  }
}

bool TCaseInsensitiveText::IsPrefixOf(std::string_view text) const { return isPrefixOf(text); }

bool TCaseInsensitiveText::IsPrefixOf(const QString& text) const { return isPrefixOf(units(text)); }

bool TCaseInsensitiveText::OccursIn(std::string_view text) { return occursIn(text); }

bool TCaseInsensitiveText::OccursIn(const QString& text) { return occursIn(units(text)); }

// Only as many characters of text as this text has are lower-cased, each compared at once.
template <class Text>
bool TCaseInsensitiveText::isPrefixOf(Text text) const {
  char character[8];
  size_t matched = 0;
  size_t i = 0;
  for (size_t count = 0; count < characters_; ++count) {
    if (i == text.size()) return false;
    char* end = character;
    i += writeLowerCase(end, text, i);
    const auto length = static_cast<size_t>(end - character);
    if (lower_.compare(matched, length, character, length) != 0) return false;
    matched += length;
  }
  return matched == lower_.size();
}

template <class Text>
bool TCaseInsensitiveText::occursIn(Text text) {
  if (lower_.empty()) return true;
  const std::string_view lower = lowerCase(text, scratch_);
  for (size_t at = lower.find(lower_); at != std::string_view::npos;
       at = lower.find(lower_, at + 1)) {
    if (isCharacterStart(lower, at) && isCharacterStart(lower, at + lower_.size())) return true;
  }
  return false;
}
