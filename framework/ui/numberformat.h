#pragma once
// Number display formats as screens and report templates write them: "0.00" fixed decimals,
// "0.##" optional ones, "#,##0.00" with thousands separators; text before the pattern is kept
// ("￥,0.00", its comma a thousands separator) and a trailing "%" shows a percentage ("0.0000%").
#include <QString>

namespace torva::ui {

bool isNumberFormat(const QString& format);
QString formatNumber(double value, const QString& format);

}  // namespace torva::ui
