/*
 * Lists the swipe cards in a grid with a panel of editors, and shows each card's driver by name
 * although the row holds only the employee number. FormShow must run first, because it sets the
 * statement that spdQueryClick needs to load the names. One loaded list then feeds both the
 * panel's combo and the grid's driver column.
 */
#include "admin/UPubCard.h"

#include "framework/core/Udm.h"
#include "framework/lib/staffcombo.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QLabel>

namespace torva::admin {

namespace {

constexpr char16_t kDriverLookupSql[] =
    uR"(select empid, empname, deptid, compid from hr_employee where onoff = '1' and driver = '1' order by empid)";

}  // namespace

TfrmPubCard::TfrmPubCard(QWidget* parent) : forms::TfrmBaseGrid(parent), qryDriverLookup(this) {
    setObjectName(QStringLiteral("frmPubCard"));
    setWindowTitle(QStringLiteral("刷卡卡片设置"));
    qryDriverLookup.setReadOnly(true);
    gdtv->addColumn(QStringLiteral("卡号"), QStringLiteral("cardid"), 120);
    gdtv->addColumn(QStringLiteral("车号"), QStringLiteral("carid"), 100);
    gdtv->addColumn(QStringLiteral("司机"), QStringLiteral("empid"), 100).editor =
        ui::EditorKind::LookupCombo;

    auto* form = new QFormLayout(pnlMain);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("IC卡号"), QStringLiteral("edtcardid"), &dsMain,
                                QStringLiteral("cardid"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("车号"), QStringLiteral("edtcarid"), &dsMain,
                                QStringLiteral("carid"));
    // The driver is the row's key, so a card cannot be saved without one.
    cbbempid = ui::addDbEditor<ui::DbLookupCombo>(form, QStringLiteral("司机"), QStringLiteral("cbbempid"),
                                                  &dsMain, QStringLiteral("empid"), true);
}

void TfrmPubCard::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    DriverSQL = QString::fromUtf16(kDriverLookupSql);
}

void TfrmPubCard::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    // The names are loaded once: later queries find the lookup open and leave here, as does a
    // query made before FormShow has set DriverSQL.
    if (qryDriverLookup.active() || DriverSQL.isEmpty())
        return;
    dm().OpenBizQuery(DriverSQL, qryDriverLookup);
    lib::ShowStaffItems(qryDriverLookup, {cbbempid});
    // Index 2 is the third column added in the constructor, and cells 0 and 1 are empid and
    // empname in the select list. Reordering either one means changing this loop too.
    ui::GridColumn& driver = gdtv->column(2);
    driver.lookupItems.clear();
    for (int r = 0; qryDriverLookup.active() && r < qryDriverLookup.recordCount(); ++r)
        driver.lookupItems.emplace_back(qryDriverLookup.cell(r, 0), qryDriverLookup.cell(r, 1).toString());
    gdtv->applyColumns();
}

}  // namespace torva::admin
