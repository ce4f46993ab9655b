#pragma once
// The fuel sheet (加油单录入): the check of a fuel line (CheckJiaYouShuJu) before it is posted,
// deleted or its figures left. It takes the litres, the odometer at the last refuelling, the
// odometer as typed and the limits of the line's vehicle, and gives the distance run, kilometres
// per litre and litres per kilometre, or the message that refuses the line.
#include <QDateTime>
#include <QString>

namespace torva::fleet {

struct FuelLineFigures {
    double bcjy = 0;       // litres this refuelling
    double sclc = 0;       // odometer at the last refuelling
    double odometer = 0;   // odometer now, as typed
    bool audited = false;  // shry filled
    double maxFuel = 0;    // the vehicle's limits, 0 meaning none
    double maxDistance = 0;
};

struct FuelLineCheck {
    QString refusal;  // empty when the line passes
    double sjlc = 0, msxc = 0, mkhy = 0;
};

FuelLineCheck CheckJiaYouShuJu(const FuelLineFigures& line);

// The audit fields of a fuel line (油耗管理审核) before it is posted: a refusal (不同意) needs a
// remark; the first auditor and time are kept. Gives the refusal, empty when the line may be posted.
struct FuelLineAudit {
    bool agreed = true;  // shjg
    QString remark;      // shsm
    QString auditor;     // shry
    QDateTime audited;   // shrq
};

QString BeforeAuditPost(FuelLineAudit& line, const QString& user, const QDateTime& now);

}  // namespace torva::fleet
