#pragma once

// The program's 8-bit text is UTF-8 in std::string. These are the one pair of conversions between
// it and UTF-16 for the whole program.

#include <QString>
#include <string>
#include <string_view>

// 8-bit text to UTF-16. Text that is valid UTF-8 is decoded as UTF-8; any other text is read as
// Windows-1252 bytes as a whole, so ISO-8859-1 tag texts keep their characters.
std::u16string AnsiToUtf16(std::string_view text);

// UTF-16 to 8-bit text (UTF-8). An unpaired surrogate becomes U+FFFD.
std::string Utf16ToAnsi(std::u16string_view text);

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The UTF-8 sequence at text[i] (i below text.size()): its length in bytes, with its character in
// codePoint; 0 when the bytes there are no valid sequence (codePoint is then undefined).
size_t DecodeUtf8Sequence(std::string_view text, size_t i, char32_t& codePoint);

// Writes the one to four UTF-8 bytes of codePoint, a Unicode scalar value, at out; returns the end.
char* WriteUtf8(char* out, char32_t codePoint);

// The same conversions for Qt's strings.
QString AnsiToQString(std::string_view text);
std::string QStringToAnsi(const QString& text);
