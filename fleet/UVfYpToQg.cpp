/*
 * Supplies the screen's own parts of a bill-making dialog whose shared flow sits in
 * TfrmVfMakeBillBase. The constructor passes the header query to the base and binds the edit block
 * to header fields; the overrides give the required fields, the lookup lists, the starting values
 * and the procedure that fills the lines. FactID has to be set before newDefaults runs, since the
 * number is made for that factory, and YearMonth before fillLines. All database access goes
 * through dmod(), so the data module must exist before this dialog is constructed.
 */
#include "fleet/UVfYpToQg.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"

#include <QDateTime>

namespace torva::fleet {

namespace {

// The condition is never true, so the query yields the columns of Dm_QingGouZd without a row.
constexpr char16_t kEmptyHeaderSql[] = uR"(select * from Dm_QingGouZd where 1 = 2)";
constexpr char16_t kTypesSql[] = uR"(select code, codename from pub_BaseData where ctype = '请购类型设置')";

constexpr MakeBillSpec kSpec{kEmptyHeaderSql, false, u"操作成功!"};

}  // namespace

TfrmVfYpToQg::TfrmVfYpToQg(QWidget* parent) : TfrmVfMakeBillBase(parent, kSpec), qryType(this) {
    setObjectName(QStringLiteral("frmVfYpToQg"));
    setWindowTitle(QStringLiteral("产生物料计划请购单"));
    qryType.setConnection(&dmod().dbcon);

    block.add<ui::DbDateEdit>(0, 0, QStringLiteral("请购日期"), QStringLiteral("qgrq"));
    block.add<ui::DbLookupCombo>(0, 1, QStringLiteral("请购部门"), QStringLiteral("qgbm"), true);
    block.add<ui::DbDateEdit>(1, 0, QStringLiteral("使用日期"), QStringLiteral("yjrq"));
    block.add<ui::DbEdit>(1, 1, QStringLiteral("请购单号"), QStringLiteral("qgdh"), true)->keepReadOnly =
        true;
    block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("请购人员"), QStringLiteral("qgry"), true);
    block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("采购部门"), QStringLiteral("cgbm"));
    block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    block.add<ui::DbLookupCombo>(3, 1, QStringLiteral("请购类型"), QStringLiteral("qglx"), true);
    finishBlock();
}

std::vector<const char*> TfrmVfYpToQg::requiredFields() const {
    return {"qgdh", "", "factid", "qgbm", "qgry", "qglx"};
}

// qryType is opened before showItems uses it for qglx. A failing query is reported inside
// OpenBizQuery and the remaining lists still load.
void TfrmVfYpToQg::loadLists() {
    dmod().OpenBizQuery(QString::fromUtf16(kTypesSql), qryType);
    showItems(qryDepartment, "qgbm");
    showItems(qryDepartment, "cgbm");
    showItems(qryEmployee, "qgry");
    showItems(qryType, "qglx");
}

// The number comes back empty when NewBillNo refuses or fails, and qgdh then starts empty. One
// clock reading serves the number, qgrq and updtime, so they cannot fall on different days around
// midnight.
TfrmVfMakeBillBase::Values TfrmVfYpToQg::newDefaults() {
    const QDateTime now = QDateTime::currentDateTime();
    RequisitionNo = dmod().NewBillNo(QStringLiteral("请购作业"), FactID, now);
    return {{QStringLiteral("qgrq"), QDateTime(now.date(), QTime(0, 0))},
            {QStringLiteral("factid"), FactID},
            {QStringLiteral("qgdh"), RequisitionNo},
            {QStringLiteral("compid"), dmod().CompID},
            {QStringLiteral("sfja"), QStringLiteral("0")},
            {QStringLiteral("updid"), dmod().UserID},
            {QStringLiteral("qglx"), QStringLiteral("1")},
            {QStringLiteral("updtime"), now}};
}

// The three members are trimmed before use, but the number sent is the qgdh value, not
// RequisitionNo. A DbError from execute is not caught here and reaches the caller.
void TfrmVfYpToQg::fillLines(const QString& whid) {
    RequisitionNo = RequisitionNo.trimmed();
    FactID = FactID.trimmed();
    YearMonth = YearMonth.trimmed();
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PVf_SbYpbyQingGou"));
    proc.addParam(QStringLiteral("@qgdh"), db::ParamType::Text, 30, db::ParamDir::Input, value("qgdh"));
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, FactID);
    proc.addParam(QStringLiteral("@yymm"), db::ParamType::Text, 6, db::ParamDir::Input, YearMonth);
    proc.addParam(QStringLiteral("@whid"), db::ParamType::Text, 10, db::ParamDir::Input, whid);
    proc.execute();
}

}  // namespace torva::fleet
