#include "admin/UHRDuty.h"

#include "framework/lib/UAmPub.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

namespace {

const QString kCategoryList = QStringLiteral("岗位分类设置");

}  // namespace

TfrmHRDuty::TfrmHRDuty(QWidget* parent) : forms::TfrmBaseGrid(parent), qryGwlb(this) {
    setObjectName(QStringLiteral("frmHRDuty"));
    setWindowTitle(QStringLiteral("岗位设置"));
    gdtv->addColumn(QStringLiteral("岗位编号"), QStringLiteral("gwbh"));
    gdtv->addColumn(QStringLiteral("岗位名称"), QStringLiteral("gwmc"), 120);
    gdtv->addColumn(QStringLiteral("岗位分类"), QStringLiteral("gwlb")).editor = ui::EditorKind::LookupCombo;
    gdtv->addColumn(QStringLiteral("允许使用"), QStringLiteral("sfsy"));

    auto* form = new QFormLayout(pnlMain);
    auto* gwbh = new ui::DbEdit(pnlMain);
    gwbh->setObjectName(QStringLiteral("edtgwbh"));
    gwbh->bind(&dsMain, QStringLiteral("gwbh"));
    gwbh->setProperty("Tag", 1);  // the post's key: a post without a number is refused
    form->addRow(QStringLiteral("岗位编号"), gwbh);
    auto* gwmc = new ui::DbEdit(pnlMain);
    gwmc->setObjectName(QStringLiteral("edtgwmc"));
    gwmc->bind(&dsMain, QStringLiteral("gwmc"));
    form->addRow(QStringLiteral("岗位名称"), gwmc);
    cbbGwlb = new ui::DbLookupCombo(pnlMain);
    cbbGwlb->setObjectName(QStringLiteral("cbbgwlb"));
    cbbGwlb->bind(&dsMain, QStringLiteral("gwlb"));
    form->addRow(QStringLiteral("岗位分类"), cbbGwlb);
    auto* sfsy = new ui::DbCheckBox(QStringLiteral("允许使用"), pnlMain);
    sfsy->setObjectName(QStringLiteral("chksfsy"));
    sfsy->bind(&dsMain, QStringLiteral("sfsy"));
    form->addRow(sfsy);
    auto* bzxx = new ui::DbMemo(pnlMain);
    bzxx->setObjectName(QStringLiteral("edtbzxx"));
    bzxx->bind(&dsMain, QStringLiteral("bzxx"));
    bzxx->setMaximumHeight(80);
    form->addRow(QStringLiteral("备注信息"), bzxx);
}

void TfrmHRDuty::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    lib::LoadGenQuery(qryGwlb, kCategoryList);
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; qryGwlb.active() && r < qryGwlb.recordCount(); ++r)
        items.emplace_back(qryGwlb.cell(r, 0), qryGwlb.cell(r, 1).toString());
    cbbGwlb->setItems(items);
    gdtv->column(gdtv->columnOfField(QStringLiteral("gwlb"))).lookupItems = items;
    gdtv->applyColumns();
}

void TfrmHRDuty::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.editing())
        qryMain.setValue(QStringLiteral("sfsy"), QStringLiteral("1"));
}

}  // namespace torva::admin
