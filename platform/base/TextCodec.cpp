#include "base/TextCodec.h"

#include <array>

namespace {

// A path's byte that is not part of a UTF-8 sequence, and a path's CR or LF (which no line of a
// playlist file can hold), is held as this + the byte.
constexpr char16_t kEscapedByte = 0xDC00;

bool isLineBreak(char32_t c) { return c == u'\r' || c == u'\n'; }

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their own value, as the system does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

char16_t windows1252(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// UTF-8 to UTF-16 sequence by sequence; a byte outside a valid sequence, and a CR or LF when
// escapeLineBreaks, becomes other(byte).
template <typename Other>
std::u16string toUtf16(std::string_view text, Other other, bool escapeLineBreaks) {
  std::u16string out;
  out.reserve(text.size());
  char32_t codePoint;
  for (size_t i = 0; i < text.size();) {
    const size_t length = decodeUtf8(text, i, codePoint);
    if (length > 0 && !(escapeLineBreaks && isLineBreak(codePoint))) {
      appendUtf16(out, codePoint);
      i += length;
    } else {
      out.push_back(other(static_cast<unsigned char>(text[i++])));
    }
  }
  return out;
}

// UTF-16 to UTF-8; an unpaired surrogate goes to lone(end, unit), which writes at most three bytes
// and returns the new end. Written into a buffer of the largest size and cut to length: every grid
// cell read comes here.
template <typename Lone>
std::string fromUtf16(std::u16string_view text, Lone lone) {
  std::string out(text.size() * 3, '\0');  // a unit gives at most three bytes, a pair four
  char* end = out.data();
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      *end++ = static_cast<char>(unit);
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      end = WriteUtf8(end, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      end = lone(end, unit);
    } else {
      end = WriteUtf8(end, unit);
    }
  }
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

QString toQString(const std::u16string& wide) {
  return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::u16string_view view(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view text) { return toUtf16(text, windows1252, false); }

std::string Utf16ToAnsi(std::u16string_view text) {
  return fromUtf16(text, [](char* end, char16_t) { return WriteUtf8(end, 0xFFFD); });
}

QString AnsiToQString(std::string_view text) { return toQString(AnsiToUtf16(text)); }

std::string QStringToAnsi(const QString& text) { return Utf16ToAnsi(view(text)); }

std::u16string PathToUtf16(std::string_view path) {
  return toUtf16(
      path, [](unsigned char byte) { return char16_t(kEscapedByte + byte); }, true);
}

std::string Utf16ToPath(std::u16string_view text) {
  return fromUtf16(text, [](char* end, char16_t unit) {
    const char32_t byte = unit - kEscapedByte;
    if (byte > 0xFF || (byte < 0x80 && !isLineBreak(byte))) return WriteUtf8(end, 0xFFFD);
    *end = static_cast<char>(byte);
    return end + 1;
  });
}

size_t DecodeUtf8Sequence(std::string_view text, size_t i, char32_t& codePoint) {
  return decodeUtf8(text, i, codePoint);
}

char* WriteUtf8(char* out, char32_t codePoint) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (codePoint < 0x80) {
    *out++ = byte(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = byte(0xC0 | (codePoint >> 6));
    *out++ = byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out++ = byte(0xE0 | (codePoint >> 12));
    *out++ = byte(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = byte(0x80 | (codePoint & 0x3F));
  } else {
    *out++ = byte(0xF0 | (codePoint >> 18));
    *out++ = byte(0x80 | ((codePoint >> 12) & 0x3F));
    *out++ = byte(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = byte(0x80 | (codePoint & 0x3F));
  }
  return out;
}

QString PathToQString(std::string_view path) { return toQString(PathToUtf16(path)); }

std::string QStringToPath(const QString& text) { return Utf16ToPath(view(text)); }

std::string ShortenedText(std::string_view text, size_t maxCharacters) {
  char32_t ignored;
  size_t end = 0;
  for (size_t characters = 0; end < text.size() && characters < maxCharacters; ++characters) {
    const size_t length = decodeUtf8(text, end, ignored);
    end += length > 0 ? length : 1;
  }
  if (end == text.size()) return std::string(text);
  return std::string(text.substr(0, end)) + "...";
}
