#include "admin/UPubUnit.h"

#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubUnit::TfrmPubUnit(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubUnit"));
    setWindowTitle(QStringLiteral("计量单位设置"));
    auto* form = new QFormLayout(pnlMain);
    // The code is the row's key within the company: a row without one is refused, not stored blank.
    const std::tuple<const char16_t*, const char16_t*, bool> fields[] = {{u"计量单位编码", u"unitid", true},
                                                                         {u"计量单位名称", u"uname", false},
                                                                         {u"备注信息", u"remark", false}};
    for (const auto& [label, field, required] : fields) {
        const QString caption = QString::fromUtf16(label);
        const QString name = QString::fromUtf16(field);
        gdtv->addColumn(caption, name, 100);
        ui::addDbEditor<ui::DbEdit>(form, caption, QStringLiteral("edt") + name, &dsMain, name, required);
    }
}

}  // namespace torva::admin
