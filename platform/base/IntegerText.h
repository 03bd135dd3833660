#pragma once

// Text to 32-bit integer conversion of the run-time library. Accepted: leading blanks, an optional
// "+" or "-", then decimal digits within -2147483648..2147483647, or hexadecimal digits after "$",
// "x" or "0x" (x in either case) up to FFFFFFFF, taken as two's complement. Nothing may follow the
// digits; empty text and every other text is rejected.

#include <cstdint>
#include <string>

// The value of text; raises EConvertError "'<text>' is not a valid integer value" when rejected.
std::int32_t StrToInt(const std::string& text);

// The value of text, or defaultValue when it is rejected.
std::int32_t StrToIntDef(const std::string& text, std::int32_t defaultValue);
