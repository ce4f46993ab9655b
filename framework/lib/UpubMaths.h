#pragma once
// Rounding and two-edit arithmetic of the laboratory test screens. Results of cement, ash, slag,
// sand, stone and strength tests are written as text with a fixed number of decimals; a remainder
// that shows as one half at one decimal goes to the even digit, the rest rounds half away from
// zero. Computation is in long double (x86-64 extended precision), so decimal inputs such as
// 27.85 land on the digits a person computing by hand sees.
#include <QString>

class QWidget;

namespace torva::lib {

// The number formatter of these functions: the value's exact binary expansion taken to 18
// significant digits, then rounded half away from zero to the given decimals (none when
// decimals <= 0). A value that rounds to zero shows no sign.
QString FormatHalfAway(long double value, int decimals);

// The number in an edit's text, blanks trimmed, the workstation's decimal separator, in extended
// precision. A text that is not a number throws std::invalid_argument with the message users see.
long double ReadNumber(const QString& text);

// a / b in extended precision; a zero b throws std::domain_error with the message users see, as
// the edit functions below do.
long double DivideNumbers(long double a, long double b);

// The whole number nearest to value, an exact half going to the even number, without decimals.
// The value is first taken to nine decimals, so a sum of decimal texts that lands a hair off a
// half counts as the half.
QString WholeNumber(long double value);

// value as the pattern "#,##.##" shows it: at most two decimals, rounded half away from zero,
// trailing zeros dropped, thousands grouped with ',' and no zero before the decimal point of a
// value below 1 (0.4 shows ".4"). A value that rounds to zero shows "0", not the pattern's empty
// text, so the result always reads back as a number.
QString FormatUpTo2Grouped(long double value);

// value with exactly n decimals. A remainder beyond the n-th decimal that formats as "0.5" at
// one decimal (from 0.45 up to, not including, 0.55 of the last kept digit) is decided by the
// n-th decimal digit: odd rounds up, even drops the rest. Negative values never take that rule
// and are rounded half away from zero.
QString FormatRoundEven(int n, double value);

// B / A, B - A and (A + B) / 2 of the texts of two data-aware edits (ui::DbEdit), formatted by
// type t: 1 "0.0", 2 "0.00", 3 "0.000", any other type an empty text. The value is 0 when either
// control is not such an edit or either text is empty. A text that is not a number (blanks
// trimmed, the workstation's decimal separator) throws std::invalid_argument; a ratio whose A
// reads as 0 throws std::domain_error.
QString CalcEditRatio(const QWidget* a, const QWidget* b, int t);
QString CalcEditDifference(const QWidget* a, const QWidget* b, int t);
QString CalcEditMean(const QWidget* a, const QWidget* b, int t);

}  // namespace torva::lib
