#pragma once
// Opens the screen of a menu row as the main window does: the row's hand-over with every right,
// the class made through the form registry, shown and kept by the caller.
#include "framework/core/Udm.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"

#include <gtest/gtest.h>
#include <memory>

namespace torva::test {

template <class Screen>
std::unique_ptr<Screen> openMenuScreen(core::Tdm& dm, const QString& menuText) {
    db::ResultSet row;
    try {
        row = dm.conSys.select(
            QStringLiteral("select NodeID, MainSQL, OrderSQL, FrmName, SubSysID from S_Tree where Text = :t"),
            {{QStringLiteral("t"), menuText}});
    } catch (const db::DbError& e) {
        ADD_FAILURE() << "database error: " << qUtf8Printable(e.details());
        return nullptr;
    }
    if (row.rows.size() != 1) {
        ADD_FAILURE() << "no single menu row " << menuText.toStdString();
        return nullptr;
    }
    forms::HandOver& h = forms::handOver();
    h = forms::HandOver{};
    h.NodeID = row.rows[0][0].toString();
    h.NodeText = menuText;
    h.MainSQL = row.rows[0][1].toString();
    h.OrderSQL = row.rows[0][2].toString();
    h.SubSysID = row.rows[0][4].toInt();
    h.CanAdd = h.CanEdit = h.CanDelete = h.CanAudit = h.CanPrint = true;
    const forms::FormClass* formClass = forms::FormRegistry::instance().find(row.rows[0][3].toString());
    if (!formClass) {
        ADD_FAILURE() << "class not registered: " << row.rows[0][3].toString().toStdString();
        return nullptr;
    }
    std::unique_ptr<Screen> screen(dynamic_cast<Screen*>(formClass->create(nullptr)));
    EXPECT_TRUE(screen) << "the menu row makes another class";
    if (screen) {
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
    }
    return screen;
}

}  // namespace torva::test
