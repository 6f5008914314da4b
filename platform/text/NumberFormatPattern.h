#pragma once
#include <QString>

namespace platform {

// Whole numbers written with a pattern, and text read back as a number.
//
// Pattern characters: "0" a digit always shown, "#" a digit shown only when
// the number has it, "-" the minus sign of a negative number (nothing for a
// positive one), "+" a plus or minus sign, "\x" the character x itself; any
// other character stands for itself. Digits fill the placeholders from the
// right; a number longer than the pattern keeps all its digits; a character
// between placeholders is shown only when a digit stands to its left, so
// "###\ ##0" writes 5 as "5" and 24855 as "24 855". A negative number with no
// sign in the pattern gets a "-" before its first digit.
class NumberFormatPattern {
public:
    static QString Format(qint64 value, const QString& pattern);
    // Rounded to the nearest whole number first (halves away from zero).
    static QString Format(double value, const QString& pattern);

    // The number at the start of the text (after blanks): an optional sign,
    // digits with an optional fraction and exponent; 0 when the text does
    // not begin with one ("12abc" reads 12, "abc" and "" read 0).
    static double Val(const QString& text);
    // The same, truncated toward zero; exact for whole numbers of up to 64
    // bits, held at the 64-bit limits beyond them.
    static qint64 ValInt64(const QString& text);
    // True when the whole text is one number as Val reads it (no blanks).
    static bool IsNumeric(const QString& text);

    // Truncated toward zero and held within the 32-bit range (NaN gives 0).
    static qint32 TruncInt32(double value);
    static qint64 TruncInt64(double value);
};

} // namespace platform
