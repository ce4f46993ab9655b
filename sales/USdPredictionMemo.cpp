/*
 * Offers the employees in a combo and, on OK, stores the evaluator's number and the opinion in two
 * fields that the caller reads once the form has closed. The fields are filled just before the
 * base form's OK handling runs, so after a cancel they are still as they were.
 */
#include "sales/USdPredictionMemo.h"

#include "framework/core/Udm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>

namespace torva::sales {

namespace {

// Three blanks join number and name, and btnOKClick cuts at the same three, so both must change
// together; coalesce keeps a null name from making the whole line null.
constexpr char16_t kEmployeesSql[] =
    uR"(select empid || '   ' || coalesce(empname, '') as empid from Hr_Employee order by empid)";
constexpr char16_t kFillBoth[] = u"请填写评估意见和评估人员！";
constexpr char16_t kAskCancel[] = u"确定放弃此操作吗？";

}  // namespace

TfrmSdPredictionMemo::TfrmSdPredictionMemo(QWidget* parent) : forms::TfrmBaseSDI(parent), qryEmployees(this) {
    setObjectName(QStringLiteral("frmSdPredictionMemo"));
    setWindowTitle(QStringLiteral("请填写意见"));
    auto* form = new QFormLayout(pnlClient);
    cbbPreMan = new QComboBox(pnlClient);
    cbbPreMan->setObjectName(QStringLiteral("cbbPreMan"));
    memPreMemo = new QPlainTextEdit(pnlClient);
    memPreMemo->setObjectName(QStringLiteral("memPreMemo"));
    form->addRow(QStringLiteral("评估人员"), cbbPreMan);
    form->addRow(QStringLiteral("评估意见"), memPreMemo);
    resize(420, 260);

    core::dm->OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployees);
    cbbPreMan->addItem(QString());
    for (int r = 0; qryEmployees.active() && r < qryEmployees.recordCount(); ++r)
        cbbPreMan->addItem(qryEmployees.cell(r, 0).toString());
    cbbPreMan->setCurrentIndex(0);
}

void TfrmSdPredictionMemo::btnOKClick() {
    const QString man = cbbPreMan->currentText().trimmed();
    const QString memo = memPreMemo->toPlainText().trimmed();
    if (man.isEmpty() || memo.isEmpty()) {
        ui::warning(QString::fromUtf16(kFillBoth));
        return;
    }
    // "E01   Li" gives "E01"; the opinion below is checked trimmed but kept as typed.
    PreMan = man.section(QStringLiteral("   "), 0, 0).trimmed();
    PreMemo = memPreMemo->toPlainText();
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmSdPredictionMemo::btnCancelClick() {
    if (ui::question(QString::fromUtf16(kAskCancel)) != ui::mbYes)
        return;
    forms::TfrmBaseSDI::btnCancelClick();
}

}  // namespace torva::sales
