/*
 * Undoes one of two server-side steps of the fuel bonus for a chosen factory and month. The two
 * buttons differ just in the flag they pass to ExecOperator, which asks for confirmation, runs
 * PVf_CalcOilBouns and reports the outcome. The combos are filled once, when the dialog is first
 * shown.
 */
#include "fleet/UVfYhglCancel.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/lib/UDm_Vf_Pub.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace torva::fleet {

namespace {

constexpr char16_t kFactoriesSql[] =
    uR"(select factid || '   ' || factname as factid from pub_factory order by factid)";

}  // namespace

TfrmVfYhglCancel::TfrmVfYhglCancel(QWidget* parent) : forms::TfrmBaseSDI(parent) {
    setObjectName(QStringLiteral("frmVfYhglCancel"));
    setWindowTitle(QStringLiteral("取消节油奖金结算"));
    auto* form = new QFormLayout(pnlClient);
    cbbFactory = new QComboBox(pnlClient);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbMonth = new QComboBox(pnlClient);
    cbbMonth->setObjectName(QStringLiteral("cbbMonth"));
    form->addRow(QStringLiteral("厂别"), cbbFactory);
    form->addRow(QStringLiteral("年月"), cbbMonth);
    pnlClient->setMinimumWidth(320);
    btnOK->setText(QStringLiteral("取消抛转(&E)"));
    btnOK->setDefault(false);
    btnCancel->setText(QStringLiteral("关闭窗口(&C)"));
    BitBtn1 = new QPushButton(QStringLiteral("取消结算(&X)"), pnlBottom);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Keeps Enter from picking this button as the dialog's default.
    BitBtn1->setAutoDefault(false);
    // Places the button directly in front of btnCancel. If the bottom panel has no box layout the
    // cast gives null, and the button is created but not laid out.
    if (auto* buttons = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
        buttons->insertWidget(buttons->indexOf(btnCancel), BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { forms::runHandler([this] { BitBtn1Click(); }); });
}

// Qt sends a show event each time a hidden window is shown again, so shown_ limits FormShow to the
// first one.
void TfrmVfYhglCancel::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    // Set before FormShow runs, so a further show event arriving meanwhile does not fill the
    // combos twice.
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmVfYhglCancel::FormShow() {
    lib::FillComboFromSQL(QString::fromUtf16(kFactoriesSql), cbbFactory);
    lib::FillYearMonthCombo(cbbMonth);
}

// 取消抛转: the dialog stays open, so the base's closing OK is not run.
void TfrmVfYhglCancel::btnOKClick() {
    ExecOperator(5);
}

void TfrmVfYhglCancel::BitBtn1Click() {
    ExecOperator(6);
}

void TfrmVfYhglCancel::ExecOperator(int flag) {
    // A flag other than 5 gets the settlement question, so a further flag would need its own text
    // here.
    const QString question = flag == 5 ? QStringLiteral("确定要进行\"取消抛砖\"操作吗？")
                                       : QStringLiteral("确定要进行\"取消结算\"操作吗？");
    if (ui::question(question, ui::mbYes | ui::mbNo, QStringLiteral("确定取消")) != ui::mbYes)
        return;
    db::StoredProc proc(core::dm->dbcon, QStringLiteral("PVf_CalcOilBouns"));
    const auto text = [&](const char* name, int size, const QString& value) {
        proc.addParam(QString::fromLatin1(name), db::ParamType::Text, size, db::ParamDir::Input, value);
    };
    text("@compid", 2, core::dm->CompID);
    text("@factid", 2, core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed());
    text("@yymm", 6, cbbMonth->currentText().trimmed());
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
    text("@userid", 10, core::dm->UserID);
    // On a database error the message is shown and the success text is skipped. The dialog stays
    // open in both cases, ready for another month.
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::errorBox(e.message());
        return;
    }
    ui::information(QStringLiteral("操作成功!"));
}

}  // namespace torva::fleet
