#include "fleet/UVfYhgl.h"

namespace torva::fleet {

namespace {

const char16_t kAudited[] = u"本笔加油数据已经审核，不能再编辑!";
const char16_t kNoFuel[] = u"请输入正确的加油数据!(本次加油输入错误!)";
const char16_t kNoDistance[] = u"请输入正确的加油数据!(本次里程不能小于上次里程!)";
const char16_t kOverFuel[] = u"本次加油数据不能大于最大加油量:";
const char16_t kOverDistance[] = u"实际里程不能大于最大行驶里程:";

// A figure as shown with two decimals and read back.
double twoDecimals(double value) {
    return QString::number(value, 'f', 2).toDouble();
}

QString overLimit(const char16_t* text, double limit) {
    return QString::fromUtf16(text) + QLatin1Char(' ') + QString::number(limit, 'f', 2);
}

}  // namespace

// The checks run in this order; the computed figures are filled once the line has litres and a
// distance, so a line over a limit still shows them.
FuelLineCheck CheckJiaYouShuJu(const FuelLineFigures& line) {
    FuelLineCheck out;
    const double distance = line.odometer - line.sclc;
    if (line.audited) {
        out.refusal = QString::fromUtf16(kAudited);
        return out;
    }
    if (!(line.bcjy > 0)) {
        out.refusal = QString::fromUtf16(kNoFuel);
        return out;
    }
    if (!(distance > 0)) {
        out.refusal = QString::fromUtf16(kNoDistance);
        return out;
    }
    out.msxc = twoDecimals(distance / line.bcjy);
    out.mkhy = twoDecimals(line.bcjy / distance);
    out.sjlc = twoDecimals(distance);
    if (line.maxFuel > 0 && line.bcjy > line.maxFuel)
        out.refusal = overLimit(kOverFuel, line.maxFuel);
    else if (line.maxDistance > 0 && distance > line.maxDistance)
        out.refusal = overLimit(kOverDistance, line.maxDistance);
    return out;
}

QString BeforeAuditPost(FuelLineAudit& line, const QString& user, const QDateTime& now) {
    if (!line.agreed && line.remark.trimmed().isEmpty())
        return QStringLiteral("请输入审核意见！");
    if (line.auditor.trimmed().isEmpty()) {
        line.auditor = user;
        line.audited = now;
    }
    return {};
}

}  // namespace torva::fleet
