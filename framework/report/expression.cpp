/*
 * Turns report texts into parts that can be looked up later, and turns values back into display
 * text. parseText cuts a text at its brackets and hands each inside to parseExpression, which
 * tries the fixed names first, then function calls, then a field reference, and takes whatever is
 * left as a variable. Parsing therefore has no error result: an odd text still yields parts.
 * formatValue works apart from the parser and picks its rules by the type stored in the value.
 * Nothing is remembered between calls.
 */
#include "framework/report/expression.h"

#include "framework/ui/numberformat.h"

#include <QDateTime>

namespace torva::report {

namespace {

using ui::formatNumber;
using ui::isNumberFormat;

// Compared with an upper-cased function name, so entries here must be in upper case.
const struct {
    const char* name;
    AggregateKind kind;
} kAggregates[] = {{"SUM", AggregateKind::Sum},
                   {"COUNT", AggregateKind::Count},
                   {"AVG", AggregateKind::Avg},
                   {"MIN", AggregateKind::Min},
                   {"MAX", AggregateKind::Max}};

}  // namespace

bool parseFieldRef(const QString& text, FieldRef& ref) {
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Refuses both a missing dot (-1) and an empty dataset name (0). Only the first dot splits, so
    // a.b.c gives dataset a and field b.c.
    if (dot <= 0)
        return false;
    QString field = t.mid(dot + 1).trimmed();
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
    if (field.isEmpty() || field.contains(QLatin1Char('"')))
        return false;
    ref.dataset = t.left(dot).trimmed();
    ref.field = field;
    // ref is already filled when a dataset name with a space is refused here, so callers must go
    // by the result and not by ref.
    return !ref.dataset.contains(QLatin1Char(' '));
}

QString fieldExpression(const QString& dataset, const QString& field) {
    return QLatin1Char('[') + dataset + QStringLiteral(".\"") + field + QStringLiteral("\"]");
}

Expr parseExpression(const QString& inside) {
    const QString t = inside.trimmed();
    Expr e;
    e.text = t;
    if (t.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) {
        e.kind = ExprKind::Page;
        return e;
    }
    if (t.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) {
        e.kind = ExprKind::TotalPages;
        return e;
    }
    if (t.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
        e.kind = ExprKind::Line;
        return e;
    }
    if (t.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        e.kind = ExprKind::Date;
        return e;
    }
    if (t.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) {
        e.kind = ExprKind::Time;
        return e;
    }
    // For SUM(ds."x") the bracket is at 3 and the size is 11, so the argument is the 6 characters
    // from position 4.
    const qsizetype open = t.indexOf(QLatin1Char('('));
    if (open > 0 && t.endsWith(QLatin1Char(')'))) {
        const QString fn = t.left(open).trimmed().toUpper();
        const QString arg = t.mid(open + 1, t.size() - open - 2).trimmed();
        if (fn == QLatin1String("CAPTION") && parseFieldRef(arg, e.ref)) {
            e.kind = ExprKind::Caption;
            return e;
        }
        for (const auto& a : kAggregates) {
            if (fn != QLatin1String(a.name))
                continue;
            if (parseFieldRef(arg, e.ref)) {
                e.kind = ExprKind::Aggregate;
                e.aggregate = a.kind;
                return e;
            }
            // COUNT alone also takes a bare dataset name; the empty field then marks a count of
            // rows.
            if (a.kind == AggregateKind::Count && !arg.isEmpty() && !arg.contains(QLatin1Char(' '))) {
                e.kind = ExprKind::Aggregate;
                e.aggregate = a.kind;
                e.ref = FieldRef{arg, {}};
                return e;
            }
        }
    }
    if (parseFieldRef(t, e.ref)) {
        e.kind = ExprKind::Field;
        return e;
    }
    // Text without a dot that matches nothing above, such as SUM(x), ends here with its whole text
    // as the variable's name.
    e.kind = ExprKind::Variable;
    return e;
}

std::vector<Expr> parseText(const QString& text) {
    std::vector<Expr> parts;
    QString literal;
    // Emits the gathered characters as one part. Two expressions side by side get no empty literal
    // between them.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            parts.push_back(Expr{ExprKind::Literal, literal, {}, AggregateKind::Sum});
            literal.clear();
        }
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // Must be tested before the single bracket. "[[a]" becomes the literal "[a]", as a closing
        // bracket outside an expression is ordinary text.
        if (c == QLatin1Char('[') && i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            literal += QLatin1Char('[');
            i += 2;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // Field names are quoted and may hold brackets; the expression ends at the first
            // closing bracket outside quotes.
            bool quoted = false;
            qsizetype end = -1;
            for (qsizetype k = i + 1; k < text.size(); ++k) {
                if (text[k] == QLatin1Char('"'))
                    quoted = !quoted;
                else if (text[k] == QLatin1Char(']') && !quoted) {
                    end = k;
                    break;
                }
            }
            if (end < 0) {
                literal += text.mid(i);
                break;
            }
            flush();
            // In "No [a.b]" i is 3 and end is 7, so the 3 characters a.b are parsed and the scan
            // goes on at 8.
            parts.push_back(parseExpression(text.mid(i + 1, end - i - 1)));
            i = end + 1;
            continue;
        }
        literal += c;
        ++i;
    }
    flush();
    return parts;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            if (isNumberFormat(format))
                return formatNumber(value.toDouble(), format);
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
            return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::ULongLong:
        case QMetaType::UInt:
            if (isNumberFormat(format))
                return formatNumber(value.toDouble(), format);
            return value.toString();
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (!format.isEmpty() && !isNumberFormat(format))
                return dt.toString(format);
            // A time of exactly midnight counts as no time and is left out.
            return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::QDate:
            return value.toDate().toString(
                format.isEmpty() || isNumberFormat(format) ? QStringLiteral("yyyy-MM-dd") : format);
        case QMetaType::QByteArray:
            return {};
        default: {
            const QString s = value.toString();
            if (isNumberFormat(format)) {
                bool ok = false;
                const double d = s.trimmed().toDouble(&ok);
                // Text that is not a number comes back as it was, with its spaces.
                return ok ? formatNumber(d, format) : s;
            }
            // Dates kept as eight-digit text show in a date format.
            if (format.contains(QLatin1String("yyyy")) && s.size() == 8) {
                // Eight characters that form no real date, such as month 13, fall through and
                // print as stored.
                const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
                if (d.isValid())
                    return d.toString(format);
            }
            return s;
        }
    }
}

}  // namespace torva::report
