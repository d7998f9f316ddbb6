// Numbers as the platform judges, reads and shows them. One rule, so no two windows can disagree
// about what a typed text is: the numeric test and conversion of a text in the user's locale,
// rounding to 16- and 32-bit integers (half to even), the default text of a double and the fixed
// pattern "###.00".
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace win {

// A typed text read as a number: blanks around it; one sign, in front of or behind the number or
// the currency symbol, or parentheses for a negative; the locale's currency symbol in front or
// behind; digits with the locale's group separators only where it puts them (between groups of
// three digits of the whole part, the first group of one to three digits); the locale's decimal
// separator; an exponent with E or D and an optional sign; or an &H / &O number (up to 16
// bits an Integer, &HFFFF is -1; up to 32 bits a Long). A value beyond a double is no number, one
// too small for a double reads as 0. nullopt when the text is no number.
std::optional<double> toDouble(const QString& text, const QLocale& locale = QLocale());
inline bool isNumeric(const QString& text, const QLocale& locale = QLocale())
{
    return toDouble(text, locale).has_value();
}

// The nearest whole number, a half to the even neighbour; nothing when it leaves the type's range.
std::optional<std::int16_t> toInteger(double value);
std::optional<std::int32_t> toLong(double value);

// Whether the value can be held as a 96-bit decimal, up to 2^96 - 1 in magnitude (no double and
// no 15-digit text lies between 2^96 - 1 and 2^96).
bool fitsDecimal(double value);

// The default text of a double: up to 15 significant digits, no trailing zeros, the locale's
// decimal separator, "E+15" / "E-05" exponents from 10^15 up and below 10^-4.
QString numberText(double value, const QLocale& locale = QLocale());

// The pattern "###." followed by `decimals` zeros: the whole part without leading zeros (nothing
// before the separator when it is 0), the locale's decimal separator, the decimals rounded half
// away from zero on the 15-digit value, a minus sign for any negative value.
QString formatFixed(double value, int decimals, const QLocale& locale = QLocale());

}  // namespace win
