/*
 * Turns catalogue statements into bound ones and checks catalogue rows by their text.
 * bindExchangeStatement makes two versions side by side, one with named parameters to run and one
 * with the values written in for the log. checkExchangeSource returns the first objection it
 * finds, or an empty string. Its statement checks work on a copy with literals blanked out, which
 * is used for matching only.
 */
#include "framework/db/exchangesql.h"

#include "framework/db/connection.h"

#include <QRegularExpression>

namespace torva::db {

namespace {

struct Placeholder {
    const char* pattern;
    const char* name;
};

// The catalogue writes "=:#factid#"; blanks between "=" and ":" are allowed, letter case is not
// significant.
constexpr Placeholder kPlaceholders[] = {
    {R"(=\s*:#factid#)", "factid"}, {R"(=\s*:#btdate#)", "btdate"}, {R"(=\s*:#etdate#)", "etdate"}};

// Doubles inner quotes, so O'Neil becomes 'O''Neil'; used for the log text, while the statement to
// run gets parameters.
QString quoted(const QString& value) {
    QString v = value;
    return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Text without its string literals, so that a ";" or a keyword inside quotes counts for nothing.
QString withoutLiterals(const QString& sql) {
    QString out;
    bool inLiteral = false;
    for (QChar ch : sql) {
        // A doubled quote inside a literal toggles twice, so 'a''b' is blanked as a whole and the
        // state stays right.
        if (ch == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
            out += QLatin1Char(' ');
            continue;
        }
        out += inLiteral ? QChar(QLatin1Char(' ')) : ch;
    }
    return out;
}

// One statement: no ";" but at most one closing the text.
QString singleStatement(const QString& sql) {
    QString text = withoutLiterals(sql).trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    // An empty result means refusal, as the callers' patterns cannot match it: "select 1;" gives
    // "select 1", but "select 1; select 2" gives nothing. Comment marks outside literals are
    // refused too.
    if (text.contains(QLatin1Char(';')) || text.contains(QStringLiteral("--")) ||
        text.contains(QStringLiteral("/*")))
        return {};
    return text.trimmed();
}

bool plainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

const QStringList kOwnTables = {QStringLiteral("Sd_ImportSource"), QStringLiteral("Sd_ImportData"),
                                QStringLiteral("Sd_ImportDataParm")};

}  // namespace

ExchangeStatement bindExchangeStatement(const QString& sql, const QString& factId, const QDate& begin,
                                        const QDate& end) {
    ExchangeStatement out{sql, {}, sql};
    // Same order as kPlaceholders, since the loop pairs them by index.
    const QString values[] = {factId, begin.toString(QStringLiteral("yyyyMMdd")),
                              end.toString(QStringLiteral("yyyyMMdd"))};
    for (size_t i = 0; i < std::size(kPlaceholders); ++i) {
        const QRegularExpression re(QString::fromLatin1(kPlaceholders[i].pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (!re.match(out.sql).hasMatch())
            continue;
        const QString name = QString::fromLatin1(kPlaceholders[i].name);
        // The pattern takes in the "=", so it is written back: "d>=:#btdate#" becomes "d>=
        // :btdate", and for 31 January 2024 the log shows "d>='20240131'". Repeated placeholders
        // share one parameter.
        out.sql.replace(re, QStringLiteral("= :") + name);
        out.logText.replace(re, QLatin1Char('=') + quoted(values[i]));
        out.params.add(name, values[i]);
    }
    return out;
}

QString checkExchangeSource(Connection& business, const ExchangeSource& source) {
    const QString table = source.tabName.trimmed();
    bool ownTable = false;
    for (const QString& own : kOwnTables) ownTable = ownTable || own.compare(table, Qt::CaseInsensitive) == 0;
    // The lookup on the server comes last, so it runs only for a plain name.
    if (!plainIdentifier(table) || ownTable ||
        !business.tableInfo(aliasOf(Database::Business) + QLatin1Char('.') + table).exists())
        return QStringLiteral("数据表名称不正确！");
    // Empty parts are skipped, so an empty key list passes.
    for (const QString& key : source.pkName.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!plainIdentifier(key.trimmed()))
            return QStringLiteral("主键名称不正确！");
    if (!source.tsql.trimmed().isEmpty()) {
        static const QRegularExpression select(QStringLiteral("^select\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (!select.match(singleStatement(source.tsql)).hasMatch())
            return QStringLiteral("转入SQL必须是一条SELECT语句！");
    }
    if (!source.dsql.trimmed().isEmpty()) {
        // Built anew on each call because it contains the table name. The name must be followed by
        // a blank or the end, so with table "abc" a delete from "abc1" does not match.
        const QRegularExpression del(QStringLiteral("^delete\\s+(from\\s+)?(vuzdb\\.)?%1(\\s|$)")
                                         .arg(QRegularExpression::escape(table)),
                                     QRegularExpression::CaseInsensitiveOption);
        if (!del.match(singleStatement(source.dsql)).hasMatch())
            return QStringLiteral("删除SQL只能删除本表的资料！");
    }
    // Letters of any script, digits, "_" and "-" pass; a dot, a slash or an inner blank does not.
    static const QRegularExpression bareName(QStringLiteral("^[\\w\\-]+$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    if (!source.fname.isEmpty() && !bareName.match(source.fname.trimmed()).hasMatch())
        return QStringLiteral("转出文件名称不正确！");
    return {};
}

}  // namespace torva::db
