/*
 * Keeps starting odometer readings per vehicle as rows of a fuel table that share one fixed sheet
 * number. The grid base does the loading and saving; this class supplies the query, a default
 * time, the check on the time and the row number. After a successful save the list is queried
 * again.
 */
#include "fleet/UVfCheLiangLiChengSheZhi.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDateTime>
#include <QFormLayout>

namespace torva::fleet {

namespace {

// The sheet number in these three queries must match the JYDH written in spdSaveClick, or a saved
// row would not appear in the list or count in the checks.
constexpr char16_t kBaselinesSql[] =
    uR"(select * from Vf_YhglMx where jydh = 'ST001' order by sbbm,jysj desc)";
constexpr char16_t kLaterBaselineSql[] =
    uR"(select count(*) from Vf_YhglMx where jydh = 'ST001' and sbbm = :sbbm and jysj >= :jysj)";
constexpr char16_t kHighestItemSql[] =
    uR"(select coalesce(max(itemid), 0) from Vf_YhglMx where jydh = 'ST001')";

const char16_t kLaterExists[] = u"加油时间输入错误！(已经存在此加油时间之后的加油数据)";

}  // namespace

TfrmVfCheLiangLiChengSheZhi::TfrmVfCheLiangLiChengSheZhi(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmVfCheLiangLiChengSheZhi"));
    setWindowTitle(QStringLiteral("车辆里程设置"));
    gdtv->addColumn(QStringLiteral("设备编码"), QStringLiteral("SBBM"), 100);
    gdtv->addColumn(QStringLiteral("设定时间"), QStringLiteral("JYSJ"), 140);
    gdtv->addColumn(QStringLiteral("初始里程"), QStringLiteral("BCLC"), 100);

    auto* form = new QFormLayout(pnlMain);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("设备编码"), QStringLiteral("edtSBBM"), &dsMain,
                                QStringLiteral("SBBM"), true);
    ui::addDbEditor<ui::DbDateEdit>(form, QStringLiteral("设定时间"), QStringLiteral("edtJYSJ"), &dsMain,
                                    QStringLiteral("JYSJ"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("初始里程"), QStringLiteral("edtBCLC"), &dsMain,
                                QStringLiteral("BCLC"), true);
}

void TfrmVfCheLiangLiChengSheZhi::spdQueryClick() {
    // Set before the base query runs, as that is where the statement is handed over.
    MainSQL = QString::fromUtf16(kBaselinesSql);
    forms::TfrmBaseGrid::spdQueryClick();
}

void TfrmVfCheLiangLiChengSheZhi::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base add may not have started a new row, so the default time is written in the insert
    // state only.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("JYSJ"), QDateTime::currentDateTime());
}

// A baseline must be later than every other of its vehicle; the stored row itself counts, so a
// stored baseline is saved again only with a later time. A new baseline gets the number after the
// highest one (an edited one keeps its number, the key of the row).
void TfrmVfCheLiangLiChengSheZhi::spdSaveClick() {
    if (!qryMain.editing())
        return;
    try {
        const QVariant later = dm().dbcon.scalar(
            QString::fromUtf16(kLaterBaselineSql),
            {{QStringLiteral("sbbm"), qryMain.value(QStringLiteral("SBBM")).toString().trimmed()},
             {QStringLiteral("jysj"), qryMain.value(QStringLiteral("JYSJ")).toDateTime()}});
        // The query compares with >=, so an equal time is refused too. The return leaves the row
        // in editing with its input intact.
        if (later.toInt() > 0) {
            ui::warning(QString::fromUtf16(kLaterExists));
            return;
        }
        qryMain.setValue(QStringLiteral("JYDH"), QStringLiteral("ST001"));
        if (qryMain.state() == db::Dataset::State::Insert)
            qryMain.setValue(QStringLiteral("itemid"),
                             dm().dbcon.scalar(QString::fromUtf16(kHighestItemSql)).toInt() + 1);
        qryMain.setValue(QStringLiteral("BCJY"), 0);
        forms::TfrmBaseGrid::spdSaveClick();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
        return;
    }
    // A row still being edited was not saved, and a new query would drop its input; otherwise the
    // list is reloaded in its sorted order.
    if (!qryMain.editing())
        spdQueryClick();
}

}  // namespace torva::fleet
