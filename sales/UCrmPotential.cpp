/*
 * Lists prospective customers in the base form's grid and edits the current one through editors
 * bound to the same row. Querying and saving are left to the base class; added here are the
 * lookups, the pickers and the values filled in for the user. Employees and credit levels are
 * loaded when the form is shown so the grid can display their codes by name, while the pickers
 * write the codes into the row being edited.
 */
#include "sales/UCrmPotential.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "sales/UCRMcust.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

const char16_t kCreditLevels[] = u"信用等级设置";

}  // namespace

// Only builds and connects the widgets; the two lists stay empty until FormShow.
TfrmCrmPotential::TfrmCrmPotential(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryEmployee(this), qryCrlevel(this) {
    setObjectName(QStringLiteral("frmCrmPotential"));
    setWindowTitle(QStringLiteral("潜在客户"));

    gdtv->addColumns({{u"客户代号", u"custid", 80},
                      {u"客户全称", u"longname", 200},
                      {u"简称", u"shortname", 90},
                      {u"客户类型", u"custType", 70},
                      {u"业务员", u"empid", 80},
                      {u"信用等级", u"crlevel", 70},
                      {u"电话", u"tel", 100},
                      {u"传真", u"fax", 100},
                      {u"营业地址", u"addr", 200},
                      {u"联系人", u"contack", 70},
                      {u"联系人电话", u"cmotel", 100},
                      {u"使用否", u"useing", 50}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = crmEditorBlock(editors, dsMain);
    dbedtCustid = block.add<ui::DbEdit>(0, 0, QStringLiteral("客户代号"), QStringLiteral("custid"), true);
    dbedtLongname = block.add<ui::DbEdit>(1, 0, QStringLiteral("全称"), QStringLiteral("longname"), true, 2);
    dbedtShortname = block.add<ui::DbEdit>(2, 0, QStringLiteral("简称"), QStringLiteral("shortname"), true);
    dbcbbCustType =
        block.add<ui::DbComboBox>(2, 1, QStringLiteral("客户类型"), QStringLiteral("custType"), true);
    dbedtEmpid = block.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("业务员"), QStringLiteral("empid"),
                                                 false, btnEmpid, QStringLiteral("btnEmpid"));
    dbedtCrlevel =
        block.addWithButton<ui::DbEdit>(3, 1, QStringLiteral("信用等级"), QStringLiteral("crlevel"), false,
                                        btnCrlevel, QStringLiteral("btnCrlevel"));
    dbedtTel = block.add<ui::DbEdit>(4, 0, QStringLiteral("电话"), QStringLiteral("tel"));
    dbedtFax = block.add<ui::DbEdit>(4, 1, QStringLiteral("传真"), QStringLiteral("fax"));
    dbedtAddr = block.add<ui::DbEdit>(5, 0, QStringLiteral("营业地址"), QStringLiteral("addr"), false, 2);
    dbedtContack = block.add<ui::DbEdit>(6, 0, QStringLiteral("联系人"), QStringLiteral("contack"));
    dbedtCmotel = block.add<ui::DbEdit>(6, 1, QStringLiteral("联系人电话"), QStringLiteral("cmotel"));
    dbchkUseing = block.addCheck(7, 0, QStringLiteral("使用否"), QStringLiteral("useing"));
    // The choices are fixed here rather than read from a code list. The empty first entry lets the
    // type be left blank.
    dbcbbCustType->addItems(
        {QString(), QStringLiteral("施工方"), QStringLiteral("开发商"), QStringLiteral("业主")});
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnEmpid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnEmpidClick(); }); });
    connect(btnCrlevel, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnCrlevelClick(); }); });
    // The signal comes on Enter as well as on leaving the editor, and also while no edit is under
    // way, so the handler checks for that itself.
    connect(dbedtLongname, &QLineEdit::editingFinished, this,
            [this] { forms::runHandler([this] { dbedtLongnameExit(); }); });
}

// The lists must be loaded before they are passed on. No combo is given, as both fields are edited
// in plain editors with a picker button; only the grid columns take the names.
void TfrmCrmPotential::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadEmployees(qryEmployee);
    lib::LoadBaseData(qryCrlevel, QString::fromUtf16(kCreditLevels));
    ui::showLookupItems(qryEmployee, nullptr, gdtv, QStringLiteral("empid"));
    ui::showLookupItems(qryCrlevel, nullptr, gdtv, QStringLiteral("crlevel"));
}

void TfrmCrmPotential::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The default is set only when the base class really began a new row; otherwise it would
    // change the prospect that happens to be current.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("useing"), QStringLiteral("1"));
}

// The pickers only serve a row being edited, so a pick never starts an edit the toolbar does
// not know of.
void TfrmCrmPotential::btnEmpidClick() {
    if (qryMain.editing())
        lib::PickEmployee(qryMain, QStringLiteral("empid"));
}

// Picks from the same code list that FormShow loads for the grid, so a chosen level has its name
// there.
void TfrmCrmPotential::btnCrlevelClick() {
    if (qryMain.editing())
        lib::PickBaseData(qryMain, QStringLiteral("crlevel"), QString::fromUtf16(kCreditLevels));
}

// Prospects take their short name from the long name as customers do.
void TfrmCrmPotential::dbedtLongnameExit() {
    // Looking through the records also leaves this editor; without the check that would write to a
    // row nobody is editing.
    if (!qryMain.editing())
        return;
    // The long name is read from the row, not from the editor. The short name is replaced each
    // time, so one typed by hand lasts only until the long name's editor is left again during an
    // edit.
    qryMain.setValue(QStringLiteral("shortname"),
                     crmShortName(qryMain.value(QStringLiteral("longname")).toString()));
}

}  // namespace torva::sales
