/*
 * Opens a screen from its S_Tree row, found by menu text or node id. The row and the given rights
 * go into the shared hand-over record first and the registered form class is created after that,
 * so a form can read its node while it is being constructed. Any failure is added to the running
 * test and gives a null pointer, which callers must check.
 */
#include "tests/support/menuscreen.h"

#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"

#include <gtest/gtest.h>

namespace torva::test {

namespace {

// The columns are read by position in openNode, r[0] to r[5], so a change of their order here must
// be made there too.
constexpr auto kNodeSql = "select NodeID, Text, MainSQL, OrderSQL, FrmName, SubSysID from S_Tree where ";

std::unique_ptr<QWidget> openNode(core::Tdm& dm, const QString& where, const QVariant& value,
                                  const QString& shown, MenuRights rights) {
    db::ResultSet row;
    try {
        row = dm.conSys.select(QString::fromLatin1(kNodeSql) + where, {{QStringLiteral("v"), value}});
    } catch (const db::DbError& e) {
        ADD_FAILURE() << "database error: " << qUtf8Printable(e.details());
        return nullptr;
    }
    // Menu texts may repeat, so two matches are refused just like none.
    if (row.rows.size() != 1) {
        ADD_FAILURE() << "no single menu node " << shown.toStdString();
        return nullptr;
    }
    const db::Row& r = row.rows.front();
    forms::HandOver& h = forms::handOver();
    // Starts from an empty record, so a field not set below cannot keep a value of the screen
    // opened before.
    h = forms::HandOver{};
    h.NodeID = r[0].toString();
    h.NodeText = r[1].toString();
    h.MainSQL = r[2].toString();
    h.OrderSQL = r[3].toString();
    h.SubSysID = r[5].toInt();
    h.CanAdd = rights.add;
    h.CanEdit = rights.edit;
    h.CanDelete = rights.remove;
    h.CanAudit = rights.audit;
    h.CanPrint = rights.print;
    h.CanExport = rights.exportData;
    const forms::FormClass* formClass = forms::FormRegistry::instance().find(r[4].toString());
    if (!formClass) {
        ADD_FAILURE() << "class not registered: " << r[4].toString().toStdString();
        return nullptr;
    }
    std::unique_ptr<QWidget> screen(formClass->create(nullptr));
    if (!screen) {
        ADD_FAILURE() << "the class made nothing: " << r[4].toString().toStdString();
        return nullptr;
    }
    // The returned unique_ptr owns the widget; if close() deleted it as well, it would be
    // destroyed twice.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->show();
    return screen;
}

}  // namespace

std::unique_ptr<QWidget> openMenuWidget(core::Tdm& dm, const QString& menuText, MenuRights rights) {
    return openNode(dm, QStringLiteral("Text = :v"), menuText, menuText, rights);
}

std::unique_ptr<QWidget> openMenuWidget(core::Tdm& dm, int nodeId, MenuRights rights) {
    return openNode(dm, QStringLiteral("NodeID = :v"), nodeId, QString::number(nodeId), rights);
}

}  // namespace torva::test
