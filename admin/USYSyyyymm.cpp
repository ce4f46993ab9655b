/*
 * Lays out the grid and edit panel for accounting periods and fills in the defaults of a new one.
 * The panel's editors are bound to the current row through dsMain; querying and saving are left to
 * the base form, so the defaults set in spdAddClick are written when the user saves. The list of
 * subsystem codes fills the combo box here and the one in TfrmSysAntiClose.
 */
#include "admin/USYSyyyymm.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

const QStringList& TfrmSYSyyyymm::subsystemCodes() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. Both forms that use the list preset MMS, so that code has to stay in it.
    static const QStringList codes = {QStringLiteral("SDS"), QStringLiteral("MMS"), QStringLiteral("QMS"),
                                      QStringLiteral("PMS"), QStringLiteral("VFS"), QStringLiteral("AMS"),
                                      QStringLiteral("HRS"), QStringLiteral("DMS"), QStringLiteral("ARS"),
                                      QStringLiteral("APS"), QStringLiteral("FIS")};
    return codes;
}

TfrmSYSyyyymm::TfrmSYSyyyymm(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmSYSyyyymm"));
    setWindowTitle(QStringLiteral("期别"));
    gdtv->addColumn(QStringLiteral("期别名称"), QStringLiteral("cayymm"), 80);
    gdtv->addColumn(QStringLiteral("厂别"), QStringLiteral("factid"), 60);
    gdtv->addColumn(QStringLiteral("开始日期"), QStringLiteral("bdate"), 100).displayFormat =
        QStringLiteral("yyyy-MM-dd");
    gdtv->addColumn(QStringLiteral("截止日期"), QStringLiteral("edate"), 100).displayFormat =
        QStringLiteral("yyyy-MM-dd");
    gdtv->addColumn(QStringLiteral("关帐否"), QStringLiteral("closed"), 60).editor = ui::EditorKind::Check;
    gdtv->applyColumns();

    // Month and subsystem are part of the row's key, so a row is not stored without them.
    auto* form = new QFormLayout(pnlMain);
    // The closing true marks the field as required. Six characters are what a year and month such
    // as 202403 take up.
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("期别名称："), QStringLiteral("edtcayymm"), &dsMain,
                                QStringLiteral("cayymm"), true)
        ->setMaxLength(6);
    ui::addDbEditor<ui::DbDateEdit>(form, QStringLiteral("开始日期："), QStringLiteral("edtbdate"), &dsMain,
                                    QStringLiteral("bdate"));
    ui::addDbEditor<ui::DbDateEdit>(form, QStringLiteral("截止日期："), QStringLiteral("edtedate"), &dsMain,
                                    QStringLiteral("edate"));
    ui::addDbCheck(form, QStringLiteral("关帐否"), QStringLiteral("chkclosed"), &dsMain,
                   QStringLiteral("closed"));
    cbbsyscode =
        ui::addDbEditor<ui::DbComboBox>(form, QStringLiteral("子系统："), QStringLiteral("cbbsyscode"),
                                        &dsMain, QStringLiteral("syscode"), true);
    // The codes are added after the combo box was bound to syscode, so it is refreshed once its
    // list is there.
    cbbsyscode->addItems(subsystemCodes());
    cbbsyscode->refresh();
}

// A new month belongs to the login factory, whose rows the login and the month close read, and to
// the raw-material subsystem that the month close writes.
void TfrmSYSyyyymm::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // When the base has not started a new row, the current one is an existing period, and the
    // defaults would overwrite its factory, subsystem and closed flag.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // The panel has no editor for factid, so it is set here. The subsystem is a preset that the
    // user can still change in the combo box before saving.
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("syscode"), QStringLiteral("MMS"));
    qryMain.setValue(QStringLiteral("closed"), QStringLiteral("0"));
}

}  // namespace torva::admin
