/*
 * Opens another document screen by its menu caption. One query finds the menu node with the role's
 * rights, the registry turns the node's form name into a class, and the shared hand-over record is
 * filled before the screen is created. The screen is then given its document number through
 * ShowBill and placed in the caller's MDI area, or shown as a window of its own when there is
 * none.
 */
#include "stores/UDmChainOpen.h"

#include "framework/core/Udm.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>

namespace torva::stores {

namespace {

// The visible node of the caption, the role's rights on it first.
constexpr char16_t kNodeSql[] =
    uR"(select t.NodeID, t.FrmName, t.MainSQL, t.OrderSQL, t.SubSysID, p.fquery, p.fadd, p.fedit, p.fdelete,
  p.ftoexcel, p.fprint, p.faudit
from S_Tree t
left join SYS_RolePermissions p on p.treeID = t.NodeID and p.RoleID = :role
where t.Text = :caption and t.Visible = '1'
order by case when p.fquery = 1 then 0 else 1 end, t.NodeID limit 1)";

// The left join yields nulls when the role has no permission row, and null counts as no right.
bool right(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

}  // namespace

QWidget* OpenChainDocument(QWidget* from, const QString& caption, const QString& number) {
    core::Tdm& d = *core::dm;
    const db::ResultSet rs =
        d.conSys.select(QString::fromUtf16(kNodeSql),
                        {{QStringLiteral("role"), d.RoleID}, {QStringLiteral("caption"), caption.trimmed()}});
    // No menu node of the caption: that screen is not part of this build.
    if (rs.rows.empty())
        return nullptr;
    // Columns are read by position, so these indexes must follow the select list of kNodeSql: 5 is
    // fquery, 6 to 11 are fadd to faudit.
    if (!right(rs.rows.front()[5])) {
        ui::warning(QStringLiteral("您没有此功能权限!"));
        return nullptr;
    }
    const db::Row& node = rs.rows.front();
    const forms::FormClass* cls = forms::FormRegistry::instance().find(node[1].toString().trimmed());
    if (!cls || !cls->create)
        return nullptr;
    // Must be filled before create runs, so the new screen finds its own node's context and not
    // the caller's.
    forms::HandOver& h = forms::handOver();
    h.NodeID = node[0].toString();
    h.NodeText = caption.trimmed();
    h.MainSQL = node[2].toString().trimmed();
    h.OrderSQL = node[3].toString().trimmed();
    h.SubSysID = node[4].toInt();
    h.CanAdd = right(node[6]);
    h.CanEdit = right(node[7]);
    h.CanDelete = right(node[8]);
    h.CanExport = right(node[9]);
    h.CanPrint = right(node[10]);
    h.CanAudit = right(node[11]);
    QWidget* screen = cls->create(nullptr);
    if (screen->windowTitle().isEmpty())
        screen->setWindowTitle(h.NodeText);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* area = nullptr;
    // Climbs the parent chain from the caller to the nearest MDI area. A null from ends the loop
    // at once and leaves area null.
    for (QWidget* w = from; w && !area; w = w->parentWidget()) area = qobject_cast<QMdiArea*>(w);
    // ShowBill is called by name, so the screen must expose it to Qt's meta-object system. The
    // direct connection makes it finish before the window appears.
    QMetaObject::invokeMethod(screen, "ShowBill", Qt::DirectConnection, Q_ARG(QString, number));
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(screen);
        // Closing the subwindow then deletes it together with the screen inside; by default Qt
        // would only hide it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        screen->show();
    }
    return screen;
}

}  // namespace torva::stores
