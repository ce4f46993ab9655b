/*
 * Shows one batch-number rule for editing and, beneath it, the batch numbers drawn for that kind.
 * The constructor binds the editor block to the main dataset and ties qryDetail to qryMain as its
 * master, through compid and bnType, so the lower grid belongs to the rule row in focus. A query
 * runs the base class first and then opens the detail, which needs a main row to supply its
 * parameters.
 */
#include "stores/UDmBatchNumber.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::stores {

namespace {

// Both parameters come from the current row of qryMain, so their names must match the pairs given
// to setMaster in the constructor.
constexpr char16_t kDrawnSql[] = uR"(select * from Dm_batchNumber where compid =:compid and bnType =:bnType)";

}  // namespace

TfrmDmBatchNumber::TfrmDmBatchNumber(QWidget* parent) : forms::TfrmBaseGrid(parent), qryDetail(this) {
    setObjectName(QStringLiteral("frmDmBatchNumber"));
    setWindowTitle(QStringLiteral("批号设置"));

    gdtv->addColumns({{u"批号类型", u"bnType", 90},
                      {u"年月格式", u"BnStyle", 90},
                      {u"批号前缀", u"bnPerfix", 70},
                      {u"流水号位数", u"BnNo", 70}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    auto* kind = block.add<ui::DbComboBox>(0, 0, QStringLiteral("批号类型"), QStringLiteral("bnType"), true);
    kind->addItems({QStringLiteral("进货批号"), QStringLiteral("调拨批号"), QStringLiteral("起账批号")});
    auto* style =
        block.add<ui::DbComboBox>(0, 1, QStringLiteral("年月格式"), QStringLiteral("BnStyle"), true);
    style->addItems({QStringLiteral("YYYYMMDD"), QStringLiteral("YYMMDD")});
    block.add<ui::DbEdit>(1, 0, QStringLiteral("批号前缀"), QStringLiteral("bnPerfix"), true)
        ->setMaxLength(4);
    auto* digits =
        block.add<ui::DbComboBox>(1, 1, QStringLiteral("流水号位数"), QStringLiteral("BnNo"), true);
    digits->addItems({QStringLiteral("2"), QStringLiteral("3")});
    block.addCheck(2, 0, QStringLiteral("前缀中加入厂别代号"), QStringLiteral("CBFlag"));
    block.stretchEditorColumns();
    panel->addWidget(editors);

    pgcDetail = new QTabWidget(pnlMain);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    auto* detailGrid = new ui::Grid(pgcDetail);
    gdtvDetail = detailGrid->view();
    gdtvDetail->setObjectName(QStringLiteral("gdtvDetail"));
    gdtvDetail->setDataset(&qryDetail);
    const std::tuple<const char16_t*, const char16_t*, int> drawn[] = {{u"批号类型", u"bnType", 90},
                                                                       {u"批号", u"BnID", 140},
                                                                       {u"使用日期", u"useDate", 100},
                                                                       {u"是否有效", u"bnEnable", 70}};
    // The drawn numbers are for viewing: each column is read-only here, and the dataset itself is
    // set read-only below.
    for (const auto& [caption, field, width] : drawn)
        gdtvDetail->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).readOnly = true;
    pgcDetail->addTab(detailGrid, QStringLiteral("已生成批号明细"));
    panel->addWidget(pgcDetail, 1);

    qryDetail.setConnection(&core::dm->dbcon);
    qryDetail.setSQL(QString::fromUtf16(kDrawnSql));
    qryDetail.setReadOnly(true);
    // Company and kind are both needed in the link: with bnType alone, the numbers of another
    // company with the same kind would be listed too.
    qryDetail.setMaster(&qryMain, {{QStringLiteral("compid"), QStringLiteral("compid")},
                                   {QStringLiteral("bnType"), QStringLiteral("bnType")}});
}

void TfrmDmBatchNumber::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    // The detail is opened once, after its master. If the main query did not open, the detail
    // stays closed, and a detail that is already open is not opened again.
    if (qryMain.active() && !qryDetail.active())
        qryDetail.open();
}

}  // namespace torva::stores
