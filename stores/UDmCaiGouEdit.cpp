#include "stores/UDmCaiGouEdit.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "stores/storespub.h"

#include <QBoxLayout>
#include <QToolButton>

namespace torva::stores {

namespace {

const char16_t kCaption[] = u"采购异动作业";

}  // namespace

TfrmDmCaiGouEdit::TfrmDmCaiGouEdit(QWidget* parent) : TfrmDmCaiGouDan(parent) {
    setObjectName(QStringLiteral("frmDmCaiGouEdit"));
    setWindowTitle(QString::fromUtf16(kCaption));
    pnlFilter->setVisible(false);
    dblcbJhfs->setProperty("Tag", 1);
    setPurchaseReadOnly(gdtvDetail, {u"物料编码", u"仓库编号", u"厂别代号", u"折扣比率", u"扣税金额"}, true);
    setPurchaseReadOnly(gdtvDetail, {u"已交数量", u"采购数量", u"单价"}, false);
    navDetail = new ui::DbNavigator(pnlLines);
    navDetail->setObjectName(QStringLiteral("navDetail"));
    navDetail->setDataset(&qryDetail);
    // Between the line tools and the grid.
    if (auto* layout = qobject_cast<QBoxLayout*>(pnlLines->layout()))
        layout->insertWidget(1, navDetail);
}

void TfrmDmCaiGouEdit::FormShow() {
    TfrmDmCaiGouDan::FormShow();
    navDetail->setVisible(manual_);
    setPurchaseReadOnly(gdtvDetail, {u"采购数量", u"单价"}, false);
    gdtvDetail->setAutoEdit(true);
    spdAudit->setEnabled(false);
}

void TfrmDmCaiGouEdit::spdQueryClick() {
    openChangeList();
}

// Editing an audited order is allowed here: saving it returns it to unaudited.
void TfrmDmCaiGouEdit::spdEditClick() {
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmDmCaiGouEdit::spdSaveClick() {
    if (qryMain.editing())
        qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
    forms::TfrmBaseGrid::spdSaveClick();
}

void TfrmDmCaiGouEdit::spdAuditClick() {
    forms::TfrmBase::spdAuditClick();
}

void TfrmDmCaiGouEdit::spdAntiAuditClick() {
    forms::TfrmBase::spdAntiAuditClick();
}

void TfrmDmCaiGouEdit::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
}

void TfrmDmCaiGouEdit::spdColWidthClick() {
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        core::dm->SaveColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
}

// The line buttons have no action here: lines are edited in the grid.
void TfrmDmCaiGouEdit::spdDNewClick() {}
void TfrmDmCaiGouEdit::spdDEditClick() {}
void TfrmDmCaiGouEdit::spdDDelClick() {}
void TfrmDmCaiGouEdit::spdDSaveClick() {}
void TfrmDmCaiGouEdit::spdDCancelClick() {}

void TfrmDmCaiGouEdit::dstDetailBeforePost() {
    qryDetail.setValue(QStringLiteral("amt"), qryDetail.value(QStringLiteral("price")).toDouble() *
                                                  qryDetail.value(QStringLiteral("cgqty")).toDouble());
    if (qryDetail.value(QStringLiteral("itemid")).toInt() == 0)
        qryDetail.setValue(QStringLiteral("itemid"), qryDetail.recordCount());
}

// The changed order goes back to unaudited (stamped as any header post); a received quantity
// typed in the line closes or reopens it as a receipt would.
void TfrmDmCaiGouEdit::dstDetailAfterPost() {
    const QString jaf = recomputeClosed(false);
    if (!qryMain.editing())
        qryMain.edit();
    qryMain.setValue(QStringLiteral("jaf"), jaf);
    qryMain.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
    qryMain.post();
}

}  // namespace torva::stores
