/*
 * Pairs a grid of roles with a tree of menu nodes whose check boxes are the rights of one role.
 * Clicking a role runs OpenRights, which records the role in RightsRole and rebuilds the tree; a
 * tick then goes through rightTicked straight to the database under that same RightsRole, so the
 * two must stay in step. Deleting a role removes its rights and empties the tree if it was showing
 * them. Changes made to the tree by code are kept from looking like ticks by blocking its signals.
 */
#include "admin/URolePermissions.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// OpenRights reads these columns by position: PID is 1, treeID 2, treeCaption 3 and the rights 4
// to 10, so a change of order here must be made there too. The left join keeps rights whose node
// is not in S_Tree.
constexpr char16_t kRightsSql[] =
    uR"(select p.RoleID, p.PID, p.treeID, p.treeCaption, p.fquery, p.fadd, p.fedit, p.fdelete, p.ftoexcel, p.fprint, p.faudit
from SYS_RolePermissions p left join S_Tree t on p.treeID = t.NodeID
where p.RoleID = :role order by t.ParentID, t.OrderID, t.SubSysID)";
// %1: one of the seven rights columns below.
constexpr char16_t kTickSql[] =
    uR"(update SYS_RolePermissions set %1 = :v where RoleID = :role and treeID = :node)";
constexpr char16_t kDropRightsSql[] = uR"(delete from SYS_RolePermissions where RoleID = :role)";
// Index i means the same right here, in kRightCaptions and in the select above, and is shown in
// tree column i + 1: fedit has index 2 and column 3. The names go into kTickSql as text, since a
// column name can't be bound as a parameter.
constexpr const char* kRights[] = {"fquery", "fadd", "fedit", "fdelete", "ftoexcel", "fprint", "faudit"};
constexpr const char16_t* kRightCaptions[] = {u"查询", u"增加", u"修改", u"删除", u"导出", u"打印", u"审核"};
// Column 0 of each item keeps its treeID under this role, which rightTicked needs to find the row.
constexpr int kNodeRole = Qt::UserRole;

}  // namespace

TfrmRolePermissions::TfrmRolePermissions(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmRolePermissions"));
    setWindowTitle(QStringLiteral("角色权限管理"));
    gdtv->addColumn(QStringLiteral("角色代号"), QStringLiteral("RoleID"), 80);
    gdtv->addColumn(QStringLiteral("角色名称"), QStringLiteral("Description"), 140);
    gdtv->setAutoEdit(true);

    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    navRoles = new ui::DbNavigator(pnlMain);
    navRoles->setObjectName(QStringLiteral("navRoles"));
    navRoles->setDataset(&qryMain);
    layout->addWidget(navRoles);
    tlRights = new QTreeWidget(pnlMain);
    tlRights->setObjectName(QStringLiteral("tlRights"));
    QStringList headers{QStringLiteral("菜单名称")};
    for (const char16_t* caption : kRightCaptions) headers << QString::fromUtf16(caption);
    tlRights->setHeaderLabels(headers);
    tlRights->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tlRights->header()->setStretchLastSection(false);
    layout->addWidget(tlRights, 1);

    // Building the list belongs to the menu of the role grid; expanding and collapsing have the
    // tree's own menu.
    mniN1 = pmGrid->addAction(QStringLiteral("生成权限列表"));
    mniN1->setObjectName(QStringLiteral("mniN1"));
    pmRights = new QMenu(tlRights);
    pmRights->setObjectName(QStringLiteral("pmRights"));
    mniN2 = pmRights->addAction(QStringLiteral("全部展开"));
    mniN3 = pmRights->addAction(QStringLiteral("全部收缩"));
    tlRights->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped through
    // the viewport and not the tree itself.
    connect(tlRights, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmRights->popup(tlRights->viewport()->mapToGlobal(at)); });
    const std::pair<QAction*, void (TfrmRolePermissions::*)()> actions[] = {
        {mniN1, &TfrmRolePermissions::mniN1Click},
        {mniN2, &TfrmRolePermissions::mniN2Click},
        {mniN3, &TfrmRolePermissions::mniN3Click}};
    for (const auto& [action, handler] : actions)
        connect(action, &QAction::triggered, this,
                [this, h = handler] { forms::runHandler([&] { (this->*h)(); }); });
    // itemChanged also fires when code sets a check state, not only on a user's click.
    connect(tlRights, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        forms::runHandler([&] { rightTicked(item, column); });
    });
}

// A deleted role takes its rights along.
void TfrmRolePermissions::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    // The id is noted before the delete because the row can't be asked for it afterwards.
    qryMain.beforeDelete.add(
        [this](db::Dataset& d) { deletedRole_ = int(d.fieldByName(QStringLiteral("RoleID")).asInteger()); });
    qryMain.afterDelete.add([this](db::Dataset&) {
        dm().conSys.exec(QString::fromUtf16(kDropRightsSql), {{QStringLiteral("role"), deletedRole_}});
        if (deletedRole_ == RightsRole)
            OpenRights(0);
    });
}

void TfrmRolePermissions::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const db::Field role = qryMain.fieldByName(QStringLiteral("RoleID"));
    if (!role.isNull())
        OpenRights(int(role.asInteger()));
}

void TfrmRolePermissions::OpenRights(int roleId) {
    // Set before the read, so after a failed read the tree is empty but still belongs to this
    // role. Role 0 only clears the tree, and rightTicked then ignores ticks.
    RightsRole = roleId;
    const QSignalBlocker blocker(tlRights);
    tlRights->clear();
    if (roleId == 0)
        return;
    db::ResultSet rows;
    try {
        rows = dm().conSys.select(QString::fromUtf16(kRightsSql), {{QStringLiteral("role"), roleId}});
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    // Items are created first and linked in a second pass, because a child's row may come before
    // its parent's. The vector keeps the order of the select among siblings, which the hash would
    // lose.
    QHash<qint64, QTreeWidgetItem*> byNode;
    std::vector<std::pair<qint64, QTreeWidgetItem*>> items;
    for (const db::Row& r : rows.rows) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, r[3].toString());
        item->setData(0, kNodeRole, r[2]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        for (int i = 0; i < 7; ++i)
            item->setCheckState(i + 1, r[4 + i].toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        byNode.insert(r[2].toLongLong(), item);
        items.emplace_back(r[1].toLongLong(), item);
    }
    // A node whose PID matches no loaded treeID, or is its own, becomes a top-level item, so it
    // stays visible.
    for (const auto& [parent, item] : items) {
        QTreeWidgetItem* owner = byNode.value(parent);
        if (owner && owner != item)
            owner->addChild(item);
        else
            tlRights->addTopLevelItem(item);
    }
}

// Column 0 is the caption and has no right. Ticking column 1 for node 12 sets fquery to 1 in the
// row of RightsRole and node 12; unticking sets it to 0.
void TfrmRolePermissions::rightTicked(QTreeWidgetItem* item, int column) {
    if (!item || column < 1 || column > 7 || RightsRole == 0)
        return;
    const int value = item->checkState(column) == Qt::Checked ? 1 : 0;
    try {
        dm().conSys.exec(QString::fromUtf16(kTickSql).arg(QLatin1String(kRights[column - 1])),
                         {{QStringLiteral("v"), value},
                          {QStringLiteral("role"), RightsRole},
                          {QStringLiteral("node"), item->data(0, kNodeRole)}});
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        // The box goes back to its earlier state to match what is stored. Without the blocker this
        // change would call rightTicked again and send another update.
        const QSignalBlocker blocker(tlRights);
        item->setCheckState(column, value ? Qt::Unchecked : Qt::Checked);
    }
}

// A failure is shown; the role's rights are read again either way.
void TfrmRolePermissions::mniN1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const db::Field role = qryMain.fieldByName(QStringLiteral("RoleID"));
    if (role.isNull())
        return;
    try {
        db::StoredProc proc(dm().conSys, QStringLiteral("sys_CreatePermissionList"));
        proc.addParam(QStringLiteral("@roleid"), db::ParamType::Integer, 0, db::ParamDir::Input,
                      role.asInteger());
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    OpenRights(int(role.asInteger()));
}

void TfrmRolePermissions::mniN2Click() {
    tlRights->expandAll();
}

void TfrmRolePermissions::mniN3Click() {
    tlRights->collapseAll();
}

}  // namespace torva::admin
