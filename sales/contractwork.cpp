/*
 * Turns the number and date edits into a condition with named parameters, and runs a server
 * procedure with database errors shown as a warning. The condition begins with " and", so the
 * caller's statement must already have a where clause. Both functions show their own message, so
 * on false the caller just stops.
 */
#include "sales/contractwork.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/ui/messages.h"

namespace torva::sales {

namespace {

constexpr char16_t kPlantCondition[] = uR"( and compid = :compid and ordfactid = :factid)";
constexpr char16_t kNumberCondition[] = uR"( and ordid = :ordid)";
constexpr char16_t kYearCondition[] = uR"( and left(orddate, 4) = :orddate)";
constexpr char16_t kMonthCondition[] = uR"( and left(orddate, 6) = :orddate)";
constexpr char16_t kDayCondition[] = uR"( and orddate = :orddate)";

const char16_t kAskNumberOrMonth[] = u"请输入合同号或合同签约年月！";
const char16_t kAskYearMonthOrDay[] = u"请输入正确的年月或日期！";

}  // namespace

bool ContractQueryCondition(const QString& number, const QString& date, db::Dataset& list, QString& condition,
                            db::Params& params) {
    if (number.isEmpty() && date.isEmpty()) {
        ui::warning(QString::fromUtf16(kAskNumberOrMonth));
        return false;
    }
    condition = QString::fromUtf16(kPlantCondition);
    params.set(QStringLiteral("compid"), core::dm->CompID);
    params.set(QStringLiteral("factid"), core::dm->FactID);
    if (!number.isEmpty()) {
        condition += QString::fromUtf16(kNumberCondition);
        params.set(QStringLiteral("ordid"), number);
        return true;
    }
    // "202403" has 6 characters and becomes left(orddate, 6) = '202403', which relies on orddate
    // being text that runs year, month, day.
    const char16_t* byLength = date.size() == 4   ? kYearCondition
                               : date.size() == 6 ? kMonthCondition
                               : date.size() == 8 ? kDayCondition
                                                  : nullptr;
    if (!byLength) {
        // A list being edited stays open so that its unsaved row is not lost. By now condition and
        // params hold the plant part, so the caller must not use them after false.
        if (!list.editing())
            list.close();
        ui::warning(QString::fromUtf16(kAskYearMonthOrDay));
        return false;
    }
    condition += QString::fromUtf16(byLength);
    params.set(QStringLiteral("orddate"), date);
    return true;
}

bool RunShowingErrors(db::StoredProc& proc) {
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return false;
    }
    return true;
}

}  // namespace torva::sales
