/*
 * Reads SQL text character by character, without a full parser, to adapt it to the target engine
 * and to check or quote names. The translation is one pass from left to right: quoted text and
 * comments are copied as they are, while placeholders and a few words are rewritten. Its schema
 * names go through the same quoting function that callers can use on its own. The functions keep
 * no state that changes between calls.
 */
#include "framework/db/sqltext.h"

#include <QRegularExpression>

namespace torva::db {

namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// A digit or $ may continue a word but not start one.
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index of the next non-blank character at or after i.
qsizetype skipBlanks(const QString& s, qsizetype i) {
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

}  // namespace

// Accepts a name or two names joined by one dot, in ASCII letters, digits and underscores: users
// and main.users pass; 1a, a.b.c and an empty name do not.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

// Users becomes users, while a name with a blank, a dot, a leading digit or a non-ASCII letter is
// quoted with its case kept. Inner quotes are doubled, so a"b becomes "a""b".
QString sqlIdentifier(const QString& name) {
    const QString lower = name.toLower();
    bool bare = !lower.isEmpty() && isIdentStart(lower[0]);
    for (QChar c : lower)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            bare = false;
    if (bare)
        return lower;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Tells whether anything but blanks and line comments follows a semicolon outside quotes: "select
// 1; -- done" gives false, "select 1; select 2" gives true. A doubled quote closes and reopens the
// quoted part, which comes to the same.
bool hasSeveralStatements(const QString& sql) {
    QChar quote;
    bool ended = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            if (ended)
                return true;
            quote = c;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            // A comment without a line end runs to the end of the text, so no further statement
            // can follow.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                return false;
            i = end;
        } else if (c == QLatin1Char(';')) {
            ended = true;
        } else if (ended && !c.isSpace()) {
            return true;
        }
    }
    return false;
}

// For PostgreSQL :name becomes $1, $2 and so on, with the names listed in placeholders in that
// order. For SQLite the names stay in the text and the list stays empty.
TranslatedSql translateSql(const QString& sql, const SqlTarget& target) {
    const bool pg = target.engine == Engine::PostgreSQL;
    TranslatedSql out;
    out.text.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier: copy through the closing quote; doubled quotes stay inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // If the closing quote is missing, j equals n and mid stops at the end of the text.
            out.text += QStringView(sql).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // Tested before the placeholder, or the int in x::int would be taken for a parameter.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {  // PostgreSQL cast
                out.text += QStringLiteral("::");
                i += 2;
                continue;
            }
            if (i + 1 < n && isIdentStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isIdentChar(sql[j])) ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                if (pg) {
                    qsizetype index = -1;
                    // Names match without regard to case and share a number: ":x, :y, :X" becomes
                    // "$1, $2, $1".
                    for (qsizetype k = 0; k < out.placeholders.size(); ++k)
                        if (out.placeholders[k].compare(name, Qt::CaseInsensitive) == 0)
                            index = k;
                    if (index < 0) {
                        out.placeholders.append(name);
                        index = out.placeholders.size() - 1;
                    }
                    out.text += QLatin1Char('$') + QString::number(index + 1);
                } else {
                    out.text += QStringView(sql).mid(i, j - i);
                }
                i = j;
                continue;
            }
        }
        // A letter right after a digit or another word character does not start a word, so the e
        // in 1e5 is copied as it is.
        if (isIdentStart(c) && (i == 0 || !isIdentChar(sql[i - 1]))) {
            qsizetype j = i;
            while (j < n && isIdentChar(sql[j])) ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            const bool dotted = j < n && sql[j] == QLatin1Char('.');
            // Blanks may stand before the bracket. This keeps the left of "left join" unchanged
            // while "left (name, 2)" is rewritten.
            const bool call = skipBlanks(sql, j) < n && sql[skipBlanks(sql, j)] == QLatin1Char('(');
            // The schema name is replaced only before a dot, so a column or alias of the same name
            // stays.
            if (pg && dotted && word.compare(u"VuzSys", Qt::CaseInsensitive) == 0) {
                out.text += sqlIdentifier(target.sysSchema);
            } else if (pg && dotted && word.compare(u"VuzDb", Qt::CaseInsensitive) == 0) {
                out.text += sqlIdentifier(target.bizSchema);
            } else if (pg && word.compare(u"like", Qt::CaseInsensitive) == 0) {
                // Searches compare case-insensitively on both engines, as SQLite's LIKE does.
                out.text += QStringLiteral("ilike");
            } else if (!pg && call && word.compare(u"left", Qt::CaseInsensitive) == 0) {
                // The replacement names must match those that sqliteBackend registers on the
                // connection.
                out.text += QStringLiteral("torva_left");  // LEFT is a keyword in SQLite
            } else if (!pg && call && word.compare(u"right", Qt::CaseInsensitive) == 0) {
                out.text += QStringLiteral("torva_right");
            } else {
                out.text += word;
            }
            i = j;
            continue;
        }
        out.text += c;
        ++i;
    }
    return out;
}

}  // namespace torva::db
