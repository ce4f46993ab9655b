#include "admin/UPubArea.h"

#include "framework/ui/dbedits.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubArea::TfrmPubArea(QWidget* parent) : forms::TfrmBaseTree(parent) {
    setObjectName(QStringLiteral("frmPubArea"));
    setWindowTitle(QStringLiteral("地区资料维护"));
    SetTreeFields(QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("Areaid"));
    tvLeft->setDisplayCaption(QStringLiteral("地区代号"));
    tvLeft->addColumn(QStringLiteral("地区名称"), QStringLiteral("areaname"), 120);
    TreeEditable = true;

    auto* form = new QFormLayout(pnlMain);
    const std::pair<const char16_t*, const char16_t*> fields[] = {{u"地区代号：", u"areaid"},
                                                                  {u"地区名称：", u"areaname"}};
    for (const auto& [label, field] : fields) {
        auto* edit = new ui::DbEdit(pnlMain);
        edit->setObjectName(QStringLiteral("edt") + QString::fromUtf16(field));
        edit->bind(&dsMain, QString::fromUtf16(field));
        form->addRow(QString::fromUtf16(label), edit);
    }
}

}  // namespace torva::admin
