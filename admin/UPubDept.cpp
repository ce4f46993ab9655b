/*
 * Sets up the flat department list and its two editors, and leaves querying and saving to
 * TfrmBaseGrid. Grid and editors show the same current row.
 */
#include "admin/UPubDept.h"

#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubDept::TfrmPubDept(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubDept"));
    setWindowTitle(QStringLiteral("部门设置"));
    gdtv->addColumn(QStringLiteral("部门代码"), QStringLiteral("deptid"));
    gdtv->addColumn(QStringLiteral("部门名称"), QStringLiteral("name"), 120);

    auto* form = new QFormLayout(pnlMain);
    // The closing true makes the field required, here and for the name below, so neither can be
    // left blank.
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("部门代码"), QStringLiteral("edtdeptid"), &dsMain,
                                QStringLiteral("deptid"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("部门名称"), QStringLiteral("edtname"), &dsMain,
                                QStringLiteral("name"), true);
}

}  // namespace torva::admin
