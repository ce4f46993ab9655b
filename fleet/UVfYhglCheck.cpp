/*
 * Turns the inherited fuel sheet screen into an audit of its lines. The constructor relabels the
 * line tools and locks the line editors except for result and remark. Four tools move through
 * dstDetail, one opens the current line for editing once the month check has passed, and two post
 * or cancel it. dstDetailBeforePost judges the entries and stops the post by throwing.
 */
#include "fleet/UVfYhglCheck.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace torva::fleet {

namespace {

const char16_t kFirst[] = u"已经是第一条记录！";
const char16_t kLast[] = u"已经是最后一条记录！";

}  // namespace

TfrmVfYhglCheck::TfrmVfYhglCheck(QWidget* parent) : TfrmVfYhgl(parent) {
    setObjectName(QStringLiteral("frmVfYhglCheck"));
    setWindowTitle(QStringLiteral("油耗管理审核"));
    // The button names no longer tell what the buttons do: BitBtnSave goes to the last line and
    // BitBtnCancel saves. Go by this table when changing a handler.
    const std::pair<QToolButton*, const char16_t*> captions[] = {
        {btnDetailWidth, u"首项(&F)"}, {SpeedButton1, u"后项(&N)"}, {SpeedButton3, u"修改(&E)"},
        {BitBtnSave, u"末项(&L)"},     {BitBtnCancel, u"保存(&S)"}, {BitBtnEdit, u"前项(&P)"}};
    for (const auto& [button, caption] : captions) button->setText(QString::fromUtf16(caption));
    BitBtn1 = new QToolButton(BitBtnEdit->parentWidget());
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("取消(&A)"));
    BitBtn1->setAutoRaise(true);
    // The line tools are the first row of the lines page.
    auto* page = qobject_cast<QBoxLayout*>(BitBtnEdit->parentWidget()->layout());
    // Puts the button right after BitBtnEdit. If the page has no such row, tools is null and the
    // button stays without a place in the layout.
    if (auto* tools =
            page && page->count() > 0 ? qobject_cast<QBoxLayout*>(page->itemAt(0)->layout()) : nullptr)
        tools->insertWidget(tools->indexOf(BitBtnEdit) + 1, BitBtn1);
    connect(BitBtn1, &QToolButton::clicked, this, [this] { forms::runHandler([this] { BitBtn1Click(); }); });
    // All line editors are locked first and two are then released, so an editor added to
    // lineEditors later is read-only here unless it is released too.
    for (ui::FieldLink* editor : lineEditors) editor->keepReadOnly = true;
    cbbShjg->keepReadOnly = false;
    edtShsm->keepReadOnly = false;
    for (QToolButton* pick : {btnCSBM, btnYHBM, btnGRBM, btnSBBM, btnKCSJ}) pick->setEnabled(false);
}

void TfrmVfYhglCheck::btnDetailWidthClick() {
    if (!hasLines())
        return;
    // recNo counts from 0, so the first line, or no position at all, gives the message instead of
    // a move.
    if (dstDetail.recNo() <= 0)
        ui::information(QString::fromUtf16(kFirst));
    else
        dstDetail.first();
}

void TfrmVfYhglCheck::BitBtnEditClick() {
    if (!hasLines())
        return;
    if (dstDetail.recNo() <= 0)
        ui::information(QString::fromUtf16(kFirst));
    else
        dstDetail.prior();
}

void TfrmVfYhglCheck::SpeedButton1Click() {
    if (!hasLines())
        return;
    // With five lines recNo runs from 0 to 4: at 4 the test 4 >= 5 - 1 holds and the message
    // appears, at 3 the move to 4 goes ahead.
    if (dstDetail.recNo() >= dstDetail.recordCount() - 1)
        ui::information(QString::fromUtf16(kLast));
    else
        dstDetail.next();
}

void TfrmVfYhglCheck::BitBtnSaveClick() {
    if (!hasLines())
        return;
    if (dstDetail.recNo() >= dstDetail.recordCount() - 1)
        ui::information(QString::fromUtf16(kLast));
    else
        dstDetail.last();
}

// The stores month is that of the sheet as stored. A line not yet judged starts as 同意.
void TfrmVfYhglCheck::SpeedButton3Click() {
    if (!hasLines())
        return;
    const int row = qryMain.recNo();
    // Nothing is returned to test here, so an exception is what keeps the line from being edited.
    // The call therefore has to stand before edit().
    lib::CheckMonthClosed(
        qryMain.storedCell(row, qryMain.fieldIndex(QStringLiteral("factid"))).toString().trimmed(),
        qryMain.storedCell(row, qryMain.fieldIndex(QStringLiteral("JYRQ"))));
    dstDetail.edit();
    if (dstDetail.value(QStringLiteral("shjg")).toString().trimmed().isEmpty())
        dstDetail.setValue(QStringLiteral("shjg"), QStringLiteral("1"));
}

void TfrmVfYhglCheck::BitBtnCancelClick() {
    forms::postLine(dstDetail);
}

void TfrmVfYhglCheck::BitBtn1Click() {
    forms::cancelLine(dstDetail);
}

void TfrmVfYhglCheck::dstDetailBeforePost() {
    FuelLineAudit line;
    // Anything but 0 counts as agreed, a blank result included.
    line.agreed = dstDetail.value(QStringLiteral("shjg")).toString().trimmed() != QLatin1String("0");
    line.remark = dstDetail.value(QStringLiteral("shsm")).toString();
    line.auditor = dstDetail.value(QStringLiteral("shry")).toString();
    line.audited = dstDetail.value(QStringLiteral("shrq")).toDateTime();
    // The line goes in with its stored auditor and time; the values it holds after the call are
    // the ones written back below.
    const QString refusal = BeforeAuditPost(line, core::dm->UserID, QDateTime::currentDateTime());
    if (!refusal.isEmpty())
        throw db::RefusedError(refusal);
    // A line first judged by A and changed later by B keeps A and the first time, as both fields
    // are set just while shry is blank.
    if (dstDetail.value(QStringLiteral("shry")).toString().trimmed().isEmpty()) {
        dstDetail.setValue(QStringLiteral("shry"), line.auditor);
        dstDetail.setValue(QStringLiteral("shrq"), line.audited);
    }
}

}  // namespace torva::fleet
