#include "sales/USDorder_Change.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/ui/dbform.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace torva::sales {

namespace {

const char16_t kClosed[] = u"此合同已经结案，不能再编辑！";
const char16_t kConfirmedNoDelete[] = u"单据已经确认，不能删除！";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除";
const char16_t kNoReason[] = u"没有输入异动原因！";

// Shown, not changed here: the fields outside the change of a contract.
constexpr const char* kShownOnly[] = {"edtSendAddr", "edtLinkMan", "edtLinkTel",    "edtworkpart",
                                      "edtempid",    "edtreFlag",  "edtIntroducer", "edtpaydate",
                                      "edtordqty",   "edtordamt"};
// Required on the contract screens, not in a change.
constexpr const char* kNotRequired[] = {"edtSendAddr", "edtempid"};

}  // namespace

TfrmSDorder_Change::TfrmSDorder_Change(QWidget* parent) : TfrmSDorderBase(parent, false) {
    setObjectName(QStringLiteral("frmSDorder_Change"));
    setWindowTitle(QStringLiteral("合同变更管理"));
    ui::EditorGrid head(static_cast<QGridLayout*>(pnlHead->layout()), &dsMain, 3, QStringLiteral("edt"));
    head.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtordtype = head.add<ui::DbLookupCombo>(9, 0, QStringLiteral("合同类型"), QStringLiteral("ordtype"));
    edtordtype->setItems({{QStringLiteral("01"), QStringLiteral("签约合同")},
                          {QStringLiteral("02"), QStringLiteral("现买单合同")},
                          {QStringLiteral("03"), QStringLiteral("零星合同")},
                          {QStringLiteral("04"), QStringLiteral("甲供")}});
    memReason = new QPlainTextEdit(pnlHead);
    memReason->setObjectName(QStringLiteral("memReason"));
    memReason->setMaximumHeight(48);
    head.place(10, 0, QStringLiteral("异动原因描述"), memReason, 3);
    // A change covers the grades and the surcharges; the distances stay the dispatchers'.
    pgcDetail->removeTab(pgcDetail->indexOf(tsOrdg));
    tsOrdg->hide();
    for (const char* name : kShownOnly)
        if (auto* link = dynamic_cast<ui::FieldLink*>(findChild<QWidget*>(QString::fromLatin1(name))))
            link->keepReadOnly = true;
    for (const char* name : kNotRequired)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setProperty("Tag", 0);
    // A saved change and its record go together: a failing record takes the save back with it.
    qryMain.afterWrite.add([this](db::Dataset& d) {
        recorded_ = false;
        if (d.editing())
            recordChange();
    });
    // The reason belongs to the change just recorded; the next change needs its own.
    qryMain.afterPost.add([this](db::Dataset&) {
        if (recorded_)
            memReason->clear();
    });
}

void TfrmSDorder_Change::spdQueryClick() {
    QueryConfirmedOrders();
}

// A contract comes from the contract screens; nothing is added here.
void TfrmSDorder_Change::spdAddClick() {}

void TfrmSDorder_Change::spdEditClick() {
    if (qryMain.active() && !qryMain.isEmpty() &&
        qryMain.value(QStringLiteral("closed")).toString().trimmed() == QLatin1String("1")) {
        ui::warning(QString::fromUtf16(kClosed));
        return;
    }
    TfrmSDorderBase::spdEditClick();
}

// The change is recorded with the contract's save, in its transaction: a refused or failed save
// leaves the row in edit and writes no history.
void TfrmSDorder_Change::spdSaveClick() {
    const bool wasEditing = qryMain.editing();
    recorded_ = false;
    TfrmSDorderBase::spdSaveClick();
    if (wasEditing && !qryMain.editing() && !recorded_)
        ui::warning(QString::fromUtf16(kNoReason));
}

void TfrmSDorder_Change::recordChange() {
    const QString reason = memReason->toPlainText().trimmed();
    if (reason.isEmpty())
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("vrt_gentxid"));
    proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 24, db::ParamDir::Input,
                  qryMain.value(QStringLiteral("ordid")).toString().trimmed());
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dm().UserID);
    proc.addParam(QStringLiteral("@memo"), db::ParamType::Text, 200, db::ParamDir::Input, reason);
    proc.execute();
    recorded_ = true;
}

void TfrmSDorder_Change::spdDeleteClick() {
    DeleteUnconfirmedOrder(QString::fromUtf16(kConfirmedNoDelete), QString::fromUtf16(kUsed));
}

void TfrmSDorder_Change::CheckOrderEditState() {
    if (qryMain.active() && !qryMain.isEmpty() &&
        qryMain.value(QStringLiteral("closed")).toString().trimmed() == QLatin1String("1"))
        throw db::RefusedError(QString::fromUtf16(kClosed));
}

// Changing a confirmed contract is what this screen is for: header and lines stay open.
void TfrmSDorder_Change::FollowOrderState() {
    spdAudit->setEnabled(false);
    spdAntiAudit->setEnabled(false);
    pnlHead->setEnabled(true);
    pnlPay->setEnabled(true);
    for (QWidget* page : {tsOrdb, tsOrdc, tsOrdg}) page->setEnabled(true);
}

}  // namespace torva::sales
