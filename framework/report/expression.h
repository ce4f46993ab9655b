#pragma once
// The expressions of report texts: literal text with bracketed parts (see reporttemplate.h),
// parsed once per template so rendering only looks values up.
#include <QString>
#include <QVariant>
#include <vector>

namespace torva::report {

struct FieldRef {
    QString dataset;  // as written
    QString field;    // empty in COUNT(dataset)
};

enum class ExprKind { Literal, Field, Aggregate, Caption, Page, TotalPages, Line, Date, Time, Variable };
enum class AggregateKind { Sum, Count, Avg, Min, Max };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    QString text;  // a literal's text, a variable's name
    FieldRef ref;
    AggregateKind aggregate = AggregateKind::Sum;
};

// Splits a text into literals and expressions. "[[" stands for a literal "["; a bracket left
// open is literal text.
std::vector<Expr> parseText(const QString& text);
Expr parseExpression(const QString& inside);
// rdMain."BillNO", rdMain.BillNO; false when the text is no field reference.
bool parseFieldRef(const QString& text, FieldRef& ref);
// [ds."field"] as the designer inserts it.
QString fieldExpression(const QString& dataset, const QString& field);

// A value as a report shows it: with the display format when one applies ("0.00" and the like
// for numbers, date patterns for date-times and eight-digit date texts), otherwise numbers in
// their shortest form and date-times without a zero time.
QString formatValue(const QVariant& value, const QString& format);

}  // namespace torva::report
