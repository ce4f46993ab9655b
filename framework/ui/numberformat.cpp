/*
 * Formats a number in three steps: the pattern is split from its prefix and percent sign, the
 * value is rounded to the decimals the pattern allows, and then optional zeros are dropped and
 * separators inserted. The prefix and percent sign are put back last, so they never disturb the
 * digit positions.
 */
#include "framework/ui/numberformat.h"

namespace torva::ui {

bool isNumberFormat(const QString& format) {
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

QString formatNumber(double value, const QString& wholeFormat) {
    // Text before the number's pattern is shown as written ("￥,0.00"); a trailing '%' shows the
    // value as a percentage ("0.0000%").
    qsizetype start = 0;
    while (start < wholeFormat.size() && !QStringLiteral("0#.").contains(wholeFormat[start])) ++start;
    while (start > 0 && wholeFormat[start - 1] == QLatin1Char(',')) --start;
    // In "￥,0.00" the scan stops at the first 0 and steps back over the comma, leaving "￥" as
    // prefix and ",0.00" as pattern.
    const QString prefix = wholeFormat.left(start);
    QString format = wholeFormat.mid(start);
    const bool percent = format.endsWith(QLatin1Char('%'));
    if (percent) {
        format.chop(1);
        value *= 100;
    }
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int fixed = 0, optional = 0;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < format.size(); ++i) {
            if (format[i] == QLatin1Char('0'))
                ++fixed;
            else if (format[i] == QLatin1Char('#'))
                ++optional;
            else
                break;
        }
    // Rounding uses the most decimals allowed; for "0.##", 2.5 becomes "2.50" and then "2.5",
    // while 3 becomes "3.00", "3." and finally "3".
    QString s = QString::number(value, 'f', fixed + optional);
    if (optional > 0) {
        qsizetype keep = s.size();
        for (int n = 0; n < optional && s[keep - 1] == QLatin1Char('0'); ++n) --keep;
        s.truncate(keep);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (format.contains(QLatin1Char(','))) {
        qsizetype end = s.indexOf(QLatin1Char('.'));
        if (end < 0)
            end = s.size();
        const qsizetype begin = s.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Working from the right keeps the remaining positions valid: 1234567.50 gets commas at 4
        // and then 1, giving 1,234,567.50. Starting after the minus sign keeps -123 from becoming
        // "-,123".
        for (qsizetype at = end - 3; at > begin; at -= 3) s.insert(at, QLatin1Char(','));
    }
    return prefix + s + (percent ? QStringLiteral("%") : QString());
}

}  // namespace torva::ui
