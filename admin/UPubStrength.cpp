#include "admin/UPubStrength.h"

#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubStrength::TfrmPubStrength(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubStrength"));
    setWindowTitle(QStringLiteral("强度等级信息"));
    gdtv->addColumn(QStringLiteral("强度"), QStringLiteral("strength"));
    gdtv->addColumn(QStringLiteral("备注"), QStringLiteral("memo"), 160);

    auto* form = new QFormLayout(pnlMain);
    auto* strength = new ui::DbEdit(pnlMain);
    strength->setObjectName(QStringLiteral("edtstrength"));
    strength->bind(&dsMain, QStringLiteral("strength"));
    strength->setProperty("Tag", 1);
    form->addRow(QStringLiteral("强度"), strength);
    auto* memo = new ui::DbEdit(pnlMain);
    memo->setObjectName(QStringLiteral("edtmemo"));
    memo->bind(&dsMain, QStringLiteral("memo"));
    form->addRow(QStringLiteral("备注"), memo);
}

}  // namespace torva::admin
