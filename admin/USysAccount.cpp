/*
 * Shows the account sets in a read-only list, with closing as the one command that is wired up.
 * The query runs when the dialog is first shown, not in the constructor, and goes through
 * runHandler like the exit button.
 */
#include "admin/USysAccount.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/gridview.h"
#include "framework/ui/layouthelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// The company's full name, or its short name while it has none.
constexpr char16_t kAccountSql[] =
    uR"(select cast(:dbname as varchar(50)) as ztbh, coalesce(nullif(longname, ''), shortname) as ztmc
from pub_company where compid = :compid)";

}  // namespace

TfrmSysAccount::TfrmSysAccount(QWidget* parent) : QDialog(parent), qryAccount(this) {
    setObjectName(QStringLiteral("frmSysAccount"));
    setWindowTitle(QStringLiteral("帐套管理"));
    qryAccount.setReadOnly(true);
    auto* layout = new QHBoxLayout(this);
    dbgAccount = new ui::GridTableView(this);
    dbgAccount->setObjectName(QStringLiteral("dbgAccount"));
    dbgAccount->setDataset(&qryAccount);
    dbgAccount->addColumn(QStringLiteral("帐套编号"), QStringLiteral("ztbh"), 100).readOnly = true;
    dbgAccount->addColumn(QStringLiteral("帐套名称"), QStringLiteral("ztmc"), 220).readOnly = true;
    // Together with the read-only dataset and columns, this keeps the grid from opening a cell
    // editor.
    dbgAccount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAccount->verticalHeader()->hide();
    layout->addWidget(dbgAccount, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    btnCreate = ui::addButton(buttons, QStringLiteral("创建"), QStringLiteral("btnCreate"));
    btnEdit = ui::addButton(buttons, QStringLiteral("修改"), QStringLiteral("btnEdit"));
    btnDelete = ui::addButton(buttons, QStringLiteral("删除"), QStringLiteral("btnDelete"));
    for (QPushButton* b : {btnCreate, btnEdit, btnDelete}) b->setEnabled(false);
    buttons->addStretch();
    btnExit = ui::addButton(buttons, QStringLiteral("退出"), QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btnExitClick(); }); });
    resize(460, 240);
}

void TfrmSysAccount::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is reopened. The flag is set before the load, so a
    // further show event, even one during FormShow, does not start the query again.
    if (shown_)
        return;
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmSysAccount::FormShow() {
    core::Tdm& dm = *core::dm;
    // The database name is passed in and selected back as ztbh, while the row itself comes from
    // pub_company; if that table lacks the login company, the list stays empty.
    dm.OpenBizQuery(QString::fromUtf16(kAccountSql), qryAccount,
                    {{QStringLiteral("dbname"), dm.LinkBizDB}, {QStringLiteral("compid"), dm.CompID}});
}

void TfrmSysAccount::btnExitClick() {
    // Closes the dialog with the result Rejected.
    reject();
}

}  // namespace torva::admin
