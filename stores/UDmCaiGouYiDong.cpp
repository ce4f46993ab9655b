/*
 * Turns the purchase order screen into one for changing existing orders. The constructor hides the
 * filter panel and sets which line columns can be typed in, and the query runs openChangeList in
 * place of a search. Adding and deleting end in a RefusedError before any parent code runs, while
 * an edit goes on to the order screen once a row is there.
 */
#include "stores/UDmCaiGouYiDong.h"

#include "framework/core/Udm.h"
#include "framework/ui/gridview.h"
#include "stores/storespub.h"

namespace torva::stores {

namespace {

const char16_t kCaption[] = u"采购异动作业";
const char16_t kNoAdd[] = u"采购异动作业不能新增单据，只能在已审核且未进货的采购单基础之上进行编辑！";
const char16_t kNoDelete[] = u"采购异动作业中不能删除单据！";

}  // namespace

TfrmDmCaiGouYiDong::TfrmDmCaiGouYiDong(QWidget* parent) : TfrmDmCaiGouDan(parent) {
    setObjectName(QStringLiteral("frmDmCaiGouYiDong"));
    setWindowTitle(QString::fromUtf16(kCaption));
    pnlFilter->setVisible(false);
    edtPurid->setProperty("Tag", 1);
    dblcbJhfs->setProperty("Tag", 1);
    setPurchaseReadOnly(gdtvDetail, {u"物料编码", u"仓库编号", u"厂别代号"}, true);
    setPurchaseReadOnly(gdtvDetail, {u"已交数量"}, false);
}

void TfrmDmCaiGouYiDong::FormShow() {
    TfrmDmCaiGouDan::FormShow();
    gdtvDetail->setAutoEdit(true);
}

void TfrmDmCaiGouYiDong::spdQueryClick() {
    openChangeList();
}

void TfrmDmCaiGouYiDong::spdAddClick() {
    throw db::RefusedError(QString::fromUtf16(kNoAdd));
}

void TfrmDmCaiGouYiDong::spdEditClick() {
    // With no open list or no row there is nothing to edit, so the click ends silently.
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    TfrmDmCaiGouDan::spdEditClick();
}

void TfrmDmCaiGouYiDong::spdDeleteClick() {
    throw db::RefusedError(QString::fromUtf16(kNoDelete));
}

void TfrmDmCaiGouYiDong::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
}

void TfrmDmCaiGouYiDong::spdColWidthClick() {
    // The focused grid decides whose widths are saved. The "Detail" suffix keeps the lines grid's
    // widths under a key of their own, apart from the order list's.
    if (gdtv->hasFocus())
        forms::TfrmBaseGrid::spdColWidthClick();
    else
        core::dm->SaveColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
}

// A received quantity typed here closes or reopens the order as a receipt would.
void TfrmDmCaiGouYiDong::dstDetailAfterPost() {
    recomputeClosed(true);
}

}  // namespace torva::stores
