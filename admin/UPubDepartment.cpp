/*
 * Sets up the department tree and its two editors; loading, moving and saving rows is left to
 * TfrmBaseTree. Tree and editors share the current row through the base form's dataset.
 */
#include "admin/UPubDepartment.h"

#include "framework/ui/dbform.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubDepartment::TfrmPubDepartment(QWidget* parent) : forms::TfrmBaseTree(parent) {
    setObjectName(QStringLiteral("frmPubDepartment"));
    setWindowTitle(QStringLiteral("部门设置"));
    // Rows hang together by id and pid, while deptid is only the label, so a changed department
    // code does not detach the departments below it.
    SetTreeFields(QStringLiteral("id"), QStringLiteral("pid"), QStringLiteral("deptid"));
    tvLeft->setDisplayCaption(QStringLiteral("部门代码"));
    tvLeft->addColumn(QStringLiteral("部门名称"), QStringLiteral("name"), 120);
    TreeEditable = true;

    auto* form = new QFormLayout(pnlMain);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("部门代码："), QStringLiteral("edtdeptid"), &dsMain,
                                QStringLiteral("deptid"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("部门名称："), QStringLiteral("edtname"), &dsMain,
                                QStringLiteral("name"));
}

}  // namespace torva::admin
