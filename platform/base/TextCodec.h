#pragma once

// The program's 8-bit text is UTF-8 in std::string. The text pair converts it to and from UTF-16
// for everything shown to the user; the path pair does the same for file names, which are bytes
// and must come back from UTF-16 byte for byte.

#include <QString>
#include <string>
#include <string_view>

// 8-bit text to UTF-16, sequence by sequence: every valid UTF-8 sequence gives its character and
// every other byte the Windows-1252 character of that byte, so ISO-8859-1 tag texts keep their
// characters, also when they are joined to UTF-8 text.
std::u16string AnsiToUtf16(std::string_view text);

// UTF-16 to 8-bit text (UTF-8). An unpaired surrogate becomes U+FFFD.
std::string Utf16ToAnsi(std::u16string_view text);

// The same conversions for Qt's strings.
QString AnsiToQString(std::string_view text);
std::string QStringToAnsi(const QString& text);

// A path to UTF-16: every valid UTF-8 sequence gives its character, every other byte b the lone
// surrogate U+DC00 + b (U+DC80..U+DCFF), and so do CR and LF (U+DC0D, U+DC0A), so that the text
// holds no line break and Utf16ToPath(PathToUtf16(p)) == p for any bytes.
std::u16string PathToUtf16(std::string_view path);
// UTF-16 to a path: a lone U+DC80..U+DCFF, U+DC0D or U+DC0A becomes its byte again, any other
// unpaired surrogate U+FFFD (it names no byte), everything else UTF-8.
std::string Utf16ToPath(std::u16string_view text);
QString PathToQString(std::string_view path);
std::string QStringToPath(const QString& text);

// At most maxCharacters characters of text (counted as AnsiToUtf16 reads them), cut between
// characters; "..." takes the place of the rest when something was cut.
std::string ShortenedText(std::string_view text, size_t maxCharacters);

// The UTF-8 sequence at text[i] (i below text.size()): its length in bytes, with its character in
// codePoint; 0 when the bytes there are no valid sequence (codePoint is then undefined).
size_t DecodeUtf8Sequence(std::string_view text, size_t i, char32_t& codePoint);

// Writes the one to four UTF-8 bytes of codePoint, a Unicode scalar value, at out; returns the end.
char* WriteUtf8(char* out, char32_t codePoint);
