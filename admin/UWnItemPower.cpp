/*
 * Edits which alert items each role may have, as a role list on the left and that role's rows of
 * Wn_Yjxmqx on the right. qryPower is a detail of qryRoles by roleid, so choosing a role loads its
 * items, where only chk can be changed. The constructor just sets up the queries; the first
 * showEvent opens them through FormShow. btnGenClick has the rows rebuilt by a stored procedure
 * and openPower then reads them again on the same role.
 */
#include "admin/UWnItemPower.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// Roles are taken from the permission rows themselves, so a role without a row is not listed.
// Distinct is needed because a role has a row for each factory and item.
constexpr char16_t kRolesSql[] = uR"(select distinct roleid, roleName from Wn_Yjxmqx order by roleid)";
constexpr char16_t kPowerSql[] = uR"(select * from Wn_Yjxmqx where roleid = :roleid order by factid, xmbm)";

}  // namespace

TfrmWnItemPower::TfrmWnItemPower(QWidget* parent) : QDialog(parent), qryRoles(this), qryPower(this) {
    setObjectName(QStringLiteral("frmWnItemPower"));
    setWindowTitle(QStringLiteral("项目权限管理"));
    resize(860, 520);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* roles = new ui::Grid(split);
    gdtvRoles = roles->view();
    gdtvRoles->setObjectName(QStringLiteral("gdtvRoles"));
    gdtvRoles->setDataset(&qryRoles);
    gdtvRoles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdtvRoles->addColumn(QStringLiteral("角色"), QStringLiteral("roleid"), 60);
    gdtvRoles->addColumn(QStringLiteral("角色名称"), QStringLiteral("roleName"), 120);
    auto* power = new ui::Grid(split);
    gdtvPower = power->view();
    gdtvPower->setObjectName(QStringLiteral("gdtvPower"));
    gdtvPower->setDataset(&qryPower);
    gdtvPower->setAutoEdit(true);
    // The first pair is written out so that the element type can be deduced; the others may then
    // be plain braces.
    for (const auto& [caption, field] : {std::pair{u"厂别", u"factname"},
                                         {u"类别", u"lbmc"},
                                         {u"项目编码", u"xmbm"},
                                         {u"项目名称", u"xmmc"},
                                         {u"项目意义", u"xmyy"},
                                         {u"同意", u"chk"}}) {
        ui::GridColumn& c = gdtvPower->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
        // QStringView compares the characters; comparing the bare pointers would depend on whether
        // the compiler merges equal literals. Only chk comes out editable, and so gets the check
        // box.
        c.readOnly = QStringView(field) != u"chk";
        if (!c.readOnly)
            c.editor = ui::EditorKind::Check;
    }
    gdtvPower->applyColumns();
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    // Holds the addresses of the members, since the buttons are created in the loop below.
    const std::pair<QPushButton**, std::pair<const char16_t*, const char16_t*>> defs[] = {
        {&btnSave, {u"btnSave", u"保存(&S)"}},
        {&btnGen, {u"btnGen", u"重新生成订购列表(&R)"}},
        {&btnExit, {u"btnExit", u"退出(&E)"}}};
    for (const auto& [button, names] : defs) {
        *button = new QPushButton(QString::fromUtf16(names.second), this);
        (*button)->setObjectName(QString::fromUtf16(names.first));
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    layout->addLayout(buttons);

    qryRoles.setConnection(&core::dm->dbcon);
    qryRoles.setSQL(QString::fromUtf16(kRolesSql));
    qryRoles.setReadOnly(true);
    qryPower.setConnection(&core::dm->dbcon);
    qryPower.setSQL(QString::fromUtf16(kPowerSql));
    // Gives :roleid the value of the current role row, so qryPower needs no parameter set by hand.
    qryPower.setMaster(&qryRoles, {{QStringLiteral("roleid"), QStringLiteral("roleid")}});
    // Copies the button pointers, so it must stand after the loop that creates them.
    const std::pair<QPushButton*, void (TfrmWnItemPower::*)()> handlers[] = {
        {btnSave, &TfrmWnItemPower::btnSaveClick},
        {btnGen, &TfrmWnItemPower::btnGenClick},
        {btnExit, &TfrmWnItemPower::btnExitClick}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
}

void TfrmWnItemPower::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown. The flag is set before the call, so the
    // roles load once and a failed load is not tried again on the next show.
    if (!shown_) {
        shown_ = true;
        forms::runHandler([this] { FormShow(); });
    }
}

void TfrmWnItemPower::FormShow() {
    try {
        // Closing first makes the open read the roles afresh.
        qryRoles.close();
        qryRoles.open();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

// Reads the roles again without losing the user's place. The role must be fetched before the
// close, while there is a current row; if there was none, the invalid QVariant skips the search
// and the list stays where the open leaves it.
void TfrmWnItemPower::openPower() {
    const QVariant role =
        qryRoles.active() && !qryRoles.isEmpty() ? qryRoles.value(QStringLiteral("roleid")) : QVariant();
    qryRoles.close();
    qryRoles.open();
    if (role.isValid())
        qryRoles.locate({QStringLiteral("roleid")}, {role});
}

// Stays open: the next role's rows are edited in the same window.
void TfrmWnItemPower::btnSaveClick() {
    if (qryPower.editing())
        qryPower.post();
}

void TfrmWnItemPower::btnGenClick() {
    // Saves the pending tick before the procedure works on the table. It stands outside the try,
    // so an error here ends the handler and nothing is regenerated.
    if (qryPower.editing())
        qryPower.post();
    try {
        db::StoredProc proc(core::dm->dbcon, QStringLiteral("PWn_GenItemPower"));
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(e.message());
    }
    // Runs after a failure too, so the grids show what the table holds in either case.
    openPower();
}

void TfrmWnItemPower::btnExitClick() {
    // Discards only the row in edit; ticks posted earlier are kept.
    if (qryPower.editing())
        qryPower.cancel();
    reject();
}

}  // namespace torva::admin
