// Laboratory rounding: the parity window around one half, the ordinary formatter for everything
// else, and the two-edit ratio, difference and mean.
#include "framework/lib/UpubMaths.h"
#include "framework/ui/dbedits.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <stdexcept>

using namespace torva;

namespace {

enum class Op { Round, Ratio, Difference, Mean };

// A rounding row uses digits and value and ignores the texts; an edit row uses digits, both texts
// and sameKind and ignores value.
struct Case {
    Op op;
    int digits;  // decimals n of the rounding, format type t of the edit functions
    double value;
    const char16_t* a;  // the edit texts
    const char16_t* b;
    bool sameKind;
    const char16_t* expected;
};

QString run(const Case& c) {
    if (c.op == Op::Round)
        return lib::FormatRoundEven(c.digits, c.value);
    ui::DbEdit a;
    ui::DbEdit b;
    QLineEdit plain;
    a.setText(QString::fromUtf16(c.a));
    b.setText(QString::fromUtf16(c.b));
    plain.setText(b.text());
    // The plain edit carries the same text as b, so a zero result can only come from the widget's
    // kind. "1" and "5" with one decimal give 0.0 this way, where two DbEdits would give 4.0.
    const QWidget* second = c.sameKind ? static_cast<QWidget*>(&b) : &plain;
    switch (c.op) {
        case Op::Ratio:
            return lib::CalcEditRatio(&a, second, c.digits);
        case Op::Difference:
            return lib::CalcEditDifference(&a, second, c.digits);
        default:
            return lib::CalcEditMean(&a, second, c.digits);
    }
}

Case round(int n, double v, const char16_t* expected) {
    return {Op::Round, n, v, u"", u"", true, expected};
}

Case edits(Op op, const char16_t* a, const char16_t* b, int t, const char16_t* expected, bool same = true) {
    return {op, t, 0, a, b, same, expected};
}

TEST(LabRounding, EdgeCasesAndConsequences) {
    // The window is measured on the fraction left after scaling by 10^n. 2.3451 scales to 234.51,
    // inside the window after an even 4, and stays 2.34; 2.3549 scales to 235.49 after an odd 5
    // and rises to 2.36; 2.3460 leaves 0.6 and rounds up to 2.35. Ratio is second over first, 1 /
    // 8 = 0.125 giving 0.13, and Difference is second minus first, 2 - 4.5 = -2.5. Format type 4
    // yields an empty text.
    const Case cases[] = {
        // the parity rule on exact halves and on the whole window 0.45 .. 0.55
        round(1, 12.25, u"12.2"),
        round(1, 12.35, u"12.4"),
        round(1, 12.26, u"12.3"),
        round(1, 12.249, u"12.2"),
        round(1, 12.351, u"12.4"),
        round(2, 0.125, u"0.12"),
        round(2, 0.135, u"0.14"),
        round(2, 2.345, u"2.34"),
        round(2, 2.355, u"2.36"),
        round(2, 2.3451, u"2.34"),
        round(2, 2.3549, u"2.36"),
        round(2, 2.3460, u"2.35"),
        round(2, 2.3449, u"2.34"),
        round(1, 27.85, u"27.8"),
        round(1, 27.75, u"27.8"),
        // negative values: always the ordinary formatter, half away from zero
        round(2, -0.125, u"-0.13"),
        round(2, -2.345, u"-2.35"),
        round(1, -12.26, u"-12.3"),
        // no decimals: the units digit decides
        round(0, 7.5, u"8"),
        round(0, 6.5, u"6"),
        round(0, 2.5, u"2"),
        round(0, 3.5, u"4"),
        round(0, 2.46, u"2"),
        round(-1, 123.4, u"123"),
        // exactly n decimals, zeros kept, no minus sign on a zero
        round(3, 1.5, u"1.500"),
        round(2, -0.001, u"0.00"),
        // the edit functions: ordinary formatter, value 0 when an edit is empty or of another kind
        edits(Op::Mean, u"10", u"10.25", 2, u"10.13"),
        edits(Op::Mean, u"", u"7.5", 1, u"0.0"),
        edits(Op::Ratio, u"4", u"2", 4, u""),
        edits(Op::Ratio, u"8", u"1", 2, u"0.13"),
        edits(Op::Ratio, u"", u"3", 1, u"0.0"),
        edits(Op::Difference, u"10.2", u"10.35", 1, u"0.2"),
        edits(Op::Difference, u" 4.5 ", u"2", 3, u"-2.500"),
        edits(Op::Difference, u"1", u"5", 1, u"0.0", false),
    };
    for (const Case& c : cases) {
        // All rows share one assertion, so this trace is what identifies the failing row.
        SCOPED_TRACE(testing::Message() << "op " << int(c.op) << " digits " << c.digits << " value "
                                        << c.value << " texts '" << QString::fromUtf16(c.a).toStdString()
                                        << "' '" << QString::fromUtf16(c.b).toStdString() << "'");
        EXPECT_EQ(run(c).toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
}

TEST(LabRounding, BadEditTextsRaiseToTheCaller) {
    ui::DbEdit a;
    ui::DbEdit b;
    a.setText(QStringLiteral("0"));
    b.setText(QStringLiteral("3"));
    // The first edit is the divisor, so its 0 raises instead of giving an infinite ratio.
    EXPECT_THROW(lib::CalcEditRatio(&a, &b, 1), std::domain_error);
    // b keeps its valid 3, so the error comes from a alone. An empty edit gives the result 0, but
    // unreadable text raises.
    a.setText(QStringLiteral("abc"));
    EXPECT_THROW(lib::CalcEditMean(&a, &b, 1), std::invalid_argument);
    a.setText(QStringLiteral("1,5"));  // not the decimal separator here
    EXPECT_THROW(lib::CalcEditDifference(&a, &b, 1), std::invalid_argument);
}

// Inputs are read in extended precision, so the laboratory's constants and typed values combine
// to the digits a person computing by hand sees.
TEST(LabRounding, NumbersAreReadInExtendedPrecision) {
    // The comparison is exact: where long double is wider than double, a value parsed as double
    // would miss 0.42L.
    EXPECT_EQ(lib::ReadNumber(QStringLiteral(" 0.42 ")), 0.42L);
    EXPECT_EQ(lib::ReadNumber(QStringLiteral("+48.08")), 48.08L);
    EXPECT_EQ(lib::ReadNumber(QStringLiteral("-1.5")), -1.5L);
    // 33.4 - 0.185 * 30 = 27.85 lies on the half and goes away from zero to 27.9; the parity rule
    // gives 27.8 for the same number.
    EXPECT_EQ(lib::FormatHalfAway(33.4L - 0.185L * lib::ReadNumber(QStringLiteral("30")), 1),
              QStringLiteral("27.9"));
    // 48.08 / 1.6 = 30.05, again a half that only comes out as 30.1 if no precision is lost on the
    // way.
    EXPECT_EQ(lib::FormatHalfAway(lib::DivideNumbers(lib::ReadNumber(QStringLiteral("48.08")), 1.6L), 1),
              QStringLiteral("30.1"));
    // Caught by hand because the message is checked too: it must quote the rejected text.
    try {
        lib::ReadNumber(QStringLiteral("abc"));
        ADD_FAILURE() << "no conversion error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'abc' 不是有效的浮点数"));
    }
    EXPECT_THROW(lib::DivideNumbers(1, 0), std::domain_error);
}

TEST(LabRounding, WholeNumbersTakeExactHalvesToTheEvenNumber) {
    // Negative halves also go to the even number, so -2.5 gives -2, while FormatRoundEven takes
    // negative halves away from zero. The sum 0.1 + 0.2 + 14.2 has to count as the half 14.5, and
    // -0.4 loses its sign when it becomes 0.
    const std::pair<long double, const char*> cases[] = {
        {42.5L, "42"},  {43.5L, "44"},  {2.5L, "2"},
        {99.7L, "100"}, {14.49L, "14"}, {0.1L + 0.2L + 14.2L, "14"},
        {-2.5L, "-2"},  {-3.5L, "-4"},  {-0.4L, "0"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(lib::WholeNumber(value), QString::fromLatin1(expected)) << double(value);
}

TEST(LabRounding, UpToTwoGroupedDecimalsReadBack) {
    // Trailing zeros and a leading zero are dropped: 2 / 498 * 100 = 0.4016 becomes .4, but a
    // value that rounds to nothing is a single 0. Grouping follows rounding, so 999.995 carries
    // over to 1,000.
    const std::pair<long double, const char*> cases[] = {{20.0L / 480 * 100, "4.17"},
                                                         {2.0L / 498 * 100, ".4"},
                                                         {4.06L, "4.06"},
                                                         {0, "0"},
                                                         {0.004L, "0"},
                                                         {0.005L, ".01"},
                                                         {12.5L, "12.5"},
                                                         {1234.567L, "1,234.57"},
                                                         {-0.4L, "-.4"},
                                                         {1000000, "1,000,000"},
                                                         {999.995L, "1,000"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(lib::FormatUpTo2Grouped(value), QString::fromLatin1(expected)) << double(value);
    // The short form .4 has no leading zero, and ReadNumber must still accept it.
    EXPECT_DOUBLE_EQ(double(lib::ReadNumber(lib::FormatUpTo2Grouped(0.4L))), 0.4);
    EXPECT_DOUBLE_EQ(double(lib::ReadNumber(lib::FormatUpTo2Grouped(0))), 0.0);
}

}  // namespace
