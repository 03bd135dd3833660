#pragma once

// The text conversions of the grid's cells: floating-point cells of numeric columns, integer cells
// of image columns. Text cells take any text and need none.

#include <QString>

// A floating-point value in the framework's general format: up to 15 significant digits, a whole
// number as plain digits ("1", "-20"), fractions with "." ("0.5"); scientific form ("1E20",
// "1.5E-7") from 10^15 on and below 0.00001.
QString FloatToText(double value);

// A decimal number: blanks before and after, an optional sign, digits with an optional "." and an
// optional exponent ("E" or "e", optional sign, digits). Anything else, the empty text included,
// and values beyond the range of a double raise EConvertError
// ("'abc' is not a valid floating point value").
double TextToFloat(const QString& text);

// A decimal integer of 32 bits: blanks before, an optional sign, digits. Anything else (the empty
// text, trailing characters, a value out of range) raises EConvertError
// ("'x' is not a valid integer value").
int TextToInteger(const QString& text);
