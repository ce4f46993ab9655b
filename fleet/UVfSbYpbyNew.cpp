/*
 * Asks for a factory and a month, and hands them back as plain codes in two public fields that the
 * caller reads once the dialog has closed.
 */
#include "fleet/UVfSbYpbyNew.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"

#include <QComboBox>
#include <QFormLayout>
#include <QShowEvent>

namespace torva::fleet {

namespace {

constexpr char16_t kFactoriesSql[] =
    uR"(select factid || '   ' || factname as factid from pub_factory order by factid)";

}  // namespace

TfrmVfSbYpbyNew::TfrmVfSbYpbyNew(QWidget* parent) : forms::TfrmBaseSDI(parent) {
    setObjectName(QStringLiteral("frmVfSbYpbyNew"));
    setWindowTitle(QStringLiteral("设备预排保养新增"));
    auto* form = new QFormLayout(pnlClient);
    cbbFactory = new QComboBox(pnlClient);
    cbbFactory->setObjectName(QStringLiteral("cbbFactory"));
    cbbMonth = new QComboBox(pnlClient);
    cbbMonth->setObjectName(QStringLiteral("cbbMonth"));
    form->addRow(QStringLiteral("厂别"), cbbFactory);
    form->addRow(QStringLiteral("年月"), cbbMonth);
    pnlClient->setMinimumWidth(280);
}

void TfrmVfSbYpbyNew::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    // A dialog can receive several show events; the flag keeps the combos from being filled again,
    // which could lose the user's choice.
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmVfSbYpbyNew::FormShow() {
    if (!Purpose.isEmpty())
        setWindowTitle(QStringLiteral("选择厂别、年月"));
    lib::FillYearMonthCombo(cbbMonth);
    lib::FillComboFromSQL(QString::fromUtf16(kFactoriesSql), cbbFactory);
}

void TfrmVfSbYpbyNew::btnOKClick() {
    // The entry reads code, three spaces, name, and only the code is kept. Both fields are set
    // before the base handler runs, so they are ready when it finishes the dialog.
    FactID = core::Tdm::SplitCodeName(cbbFactory->currentText(), true).trimmed();
    YearMonth = cbbMonth->currentText().trimmed();
    forms::TfrmBaseSDI::btnOKClick();
}

}  // namespace torva::fleet
