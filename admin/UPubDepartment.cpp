#include "admin/UPubDepartment.h"

#include "framework/ui/dbedits.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubDepartment::TfrmPubDepartment(QWidget* parent) : forms::TfrmBaseTree(parent) {
    setObjectName(QStringLiteral("frmPubDepartment"));
    setWindowTitle(QStringLiteral("部门设置"));
    SetTreeFields(QStringLiteral("id"), QStringLiteral("pid"), QStringLiteral("deptid"));
    tvLeft->setDisplayCaption(QStringLiteral("部门代码"));
    tvLeft->addColumn(QStringLiteral("部门名称"), QStringLiteral("name"), 120);
    TreeEditable = true;

    auto* form = new QFormLayout(pnlMain);
    const std::pair<const char16_t*, const char16_t*> fields[] = {{u"部门代码：", u"deptid"},
                                                                  {u"部门名称：", u"name"}};
    for (const auto& [label, field] : fields) {
        auto* edit = new ui::DbEdit(pnlMain);
        edit->setObjectName(QStringLiteral("edt") + QString::fromUtf16(field));
        edit->bind(&dsMain, QString::fromUtf16(field));
        form->addRow(QString::fromUtf16(label), edit);
    }
}

}  // namespace torva::admin
