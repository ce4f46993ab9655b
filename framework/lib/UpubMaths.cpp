/*
 * Turns the numbers typed in two edits into fixed-decimal result texts. The edit functions share
 * one helper, which reads both texts, combines them in long double and passes the value to
 * FormatHalfAway. That formatter works on a string of decimal digits instead of scaling the binary
 * value, and the grouped and round-to-even formatters build on it. WholeNumber rounds separately,
 * on integers scaled to nine decimals. No state is kept between calls, and unreadable text or a
 * zero divisor leaves as an exception.
 */
#include "framework/lib/UpubMaths.h"

#include "framework/ui/dbedits.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace torva::lib {

namespace {

// 10^k in extended precision; a negative k is the reciprocal of the positive power.
long double power10(int k) {
    // Powers up to 10^27 are exact in the 64-bit mantissa, so within that range a negative k is
    // rounded just once, by the division.
    long double p = 1.0L;
    for (int i = 0; i < std::abs(k); ++i) p *= 10.0L;
    return k < 0 ? 1.0L / p : p;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
    // The carry runs from the last digit leftwards: "199" becomes "200". When each digit was a 9
    // the string grows, "99" to "100"; callers count decimals from the right, so the extra digit
    // joins the whole part.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

enum class Combine { Ratio, Difference, Mean };

QString calcEdits(const QWidget* a, const QWidget* b, int t, Combine how) {
    // This 0 is still formatted when a side is blank, so a mean with one empty edit shows 0, not
    // half of the other number.
    long double value = 0;
    const auto* editA = qobject_cast<const ui::DbEdit*>(a);
    const auto* editB = qobject_cast<const ui::DbEdit*>(b);
    if (editA && editB && !editA->text().isEmpty() && !editB->text().isEmpty()) {
        const long double x = ReadNumber(editA->text());
        const long double y = ReadNumber(editB->text());
        switch (how) {
            case Combine::Ratio:
                // The second edit is divided by the first, so it is a zero in the first that
                // throws.
                value = DivideNumbers(y, x);
                break;
            case Combine::Difference:
                value = y - x;
                break;
            case Combine::Mean:
                value = (x + y) / 2;
                break;
        }
    }
    // Tested after the calculation, so bad text or a zero divisor throws even for a type that
    // yields an empty text.
    if (t < 1 || t > 3)
        return {};
    return FormatHalfAway(value, t);
}

}  // namespace

long double ReadNumber(const QString& text) {
    QLocale locale;
    // Without this option a grouped text such as "1,234" could pass the check here, yet from_chars
    // stops at a comma.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString trimmed = text.trimmed();
    bool ok = false;
    locale.toDouble(trimmed, &ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' 不是有效的浮点数").arg(text).toStdString());
    // The locale accepted it; read it again in full precision in the C notation.
    QString c = trimmed;
    // from_chars knows neither the locale's decimal separator nor a leading plus, so both are
    // normalised first.
    c.replace(locale.decimalPoint(), QStringLiteral("."));
    if (c.startsWith(QLatin1Char('+')))
        c.remove(0, 1);
    const QByteArray digits = c.toLatin1();
    long double value = 0;
    std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    return value;
}

long double DivideNumbers(long double a, long double b) {
    if (b == 0)
        throw std::domain_error(QStringLiteral("浮点数除数为零").toStdString());
    return a / b;
}

QString WholeNumber(long double value) {
    constexpr long long kScale = 1000000000LL;
    // Example: 2.4999999999 becomes 2500000000 units, an exact half above 2, and stays 2; 3.5 goes
    // to 4. The scaled value must fit a long long, so the magnitude has to stay below about 9.2e9.
    const long long units = std::llround(value * kScale);
    long long whole = units / kScale;
    const long long rest = std::llabs(units % kScale);
    if (rest * 2 > kScale || (rest * 2 == kScale && whole % 2 != 0))
        whole += units < 0 ? -1 : 1;
    // The step above takes its sign from units because whole has already lost it for values such
    // as -0.7.
    return QString::number(whole);
}

QString FormatHalfAway(long double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::max(decimals, 0);
    char buf[64];
    // Printing 18 digits absorbs the binary error of a long double: 27.85 prints as 2.785 followed
    // by zeros, so its 5 is seen as a true half.
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    // buf is "d.ddddddddddddddddde±x": 18 significant digits, the first of weight 10^exponent.
    std::string mantissa(1, buf[0]);
    mantissa.append(buf + 2, 17);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // The digits of |value| × 10^decimals, rounded half away from zero to an integer.
    const int keep = exponent + 1 + decimals;
    // keep is how many leading digits survive. For 27.85 at one decimal it is 3: "278" is kept,
    // the next digit 5 raises it to "279", and the result is 27.9.
    std::string digits;
    if (keep <= 0) {
        // With keep 0 the first digit sits just past the last decimal: 0.07 at one decimal gives
        // "1", later 0.1. Smaller values give 0.
        digits = keep == 0 && mantissa[0] >= '5' ? "1" : "0";
    } else if (keep >= int(mantissa.size())) {
        digits = mantissa + std::string(size_t(keep) - mantissa.size(), '0');
    } else {
        digits = mantissa.substr(0, size_t(keep));
        if (mantissa[size_t(keep)] >= '5')
            increment(digits);
    }
    // Pads so that at least one digit stands before the point: "1" at two decimals becomes "001",
    // then 0.01.
    if (digits.size() < size_t(decimals) + 1)
        digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString out = value < 0 && !zero ? QStringLiteral("-") : QString();
    out += QString::fromLatin1(digits.data(), qsizetype(digits.size() - size_t(decimals)));
    if (decimals > 0)
        out += QLatin1Char('.') + QString::fromLatin1(digits.data() + digits.size() - size_t(decimals));
    return out;
}

QString FormatUpTo2Grouped(long double value) {
    QString text = FormatHalfAway(value, 2);
    if (text.startsWith(QLatin1String("NAN")) || text.contains(QLatin1String("INF")))
        return text;
    // The sign is set aside so that grouping counts digits alone; otherwise -123 would become
    // "-,123".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = text.left(point);
    QString decimals = text.mid(point + 1);
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    if (whole == QLatin1String("0"))
        whole.clear();
    if (whole.isEmpty() && decimals.isEmpty())
        return QStringLiteral("0");
    // Working from the right keeps the remaining positions valid: 1234567 gets commas at 4, then
    // at 1.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    QString out = negative ? QStringLiteral("-") + whole : whole;
    if (!decimals.isEmpty())
        out += QLatin1Char('.') + decimals;
    return out;
}

QString FormatRoundEven(int n, double value) {
    const long double v = value;
    // B, A and D are kept as doubles, as the test screens' results always were.
    const double B = double(v * power10(n));
    const double A = double(v * power10(n - 1));
    const double D = double(power10(n));
    const long double remainder = B - std::trunc(static_cast<long double>(B));
    // A negative value has a negative remainder, which formats as "-0.5" and so takes this branch.
    if (FormatHalfAway(remainder, 1) != QLatin1String("0.5"))
        return FormatHalfAway(static_cast<long double>(B) / D, n);
    const long double fractionA = A - std::trunc(static_cast<long double>(A));
    // A has the n-th decimal directly after its point. With n = 1, 2.25 gives digit 2 and B 22.5,
    // cut to 22, so 2.2; 2.35 gives digit 3 and B 23.5, raised to 24, so 2.4.
    const auto digit = static_cast<long long>(std::trunc(10 * fractionA));
    if (digit % 2 != 0)
        return FormatHalfAway(std::trunc(static_cast<long double>(B) + 1) / D, n);
    return FormatHalfAway(std::trunc(static_cast<long double>(B)) / D, n);
}

QString CalcEditRatio(const QWidget* a, const QWidget* b, int t) {
    return calcEdits(a, b, t, Combine::Ratio);
}

QString CalcEditDifference(const QWidget* a, const QWidget* b, int t) {
    return calcEdits(a, b, t, Combine::Difference);
}

QString CalcEditMean(const QWidget* a, const QWidget* b, int t) {
    return calcEdits(a, b, t, Combine::Mean);
}

}  // namespace torva::lib
