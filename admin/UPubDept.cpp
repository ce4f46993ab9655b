#include "admin/UPubDept.h"

#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubDept::TfrmPubDept(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubDept"));
    setWindowTitle(QStringLiteral("部门设置"));
    gdtv->addColumn(QStringLiteral("部门代码"), QStringLiteral("deptid"));
    gdtv->addColumn(QStringLiteral("部门名称"), QStringLiteral("name"), 120);

    auto* form = new QFormLayout(pnlMain);
    const std::pair<const char16_t*, const char16_t*> fields[] = {{u"部门代码", u"deptid"},
                                                                  {u"部门名称", u"name"}};
    for (const auto& [label, field] : fields) {
        auto* edit = new ui::DbEdit(pnlMain);
        edit->setObjectName(QStringLiteral("edt") + QString::fromUtf16(field));
        edit->bind(&dsMain, QString::fromUtf16(field));
        edit->setProperty("Tag", 1);
        form->addRow(QString::fromUtf16(label), edit);
    }
}

}  // namespace torva::admin
