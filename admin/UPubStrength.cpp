/*
 * Sets up a two-column grid and matching editors for strength and memo, both bound to dsMain;
 * everything else is left to the base form.
 */
#include "admin/UPubStrength.h"

#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubStrength::TfrmPubStrength(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubStrength"));
    setWindowTitle(QStringLiteral("强度等级信息"));
    gdtv->addColumn(QStringLiteral("强度"), QStringLiteral("strength"));
    gdtv->addColumn(QStringLiteral("备注"), QStringLiteral("memo"), 160);

    auto* form = new QFormLayout(pnlMain);
    // The closing true makes the grade a required entry; the memo is added without it and may stay
    // blank.
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("强度"), QStringLiteral("edtstrength"), &dsMain,
                                QStringLiteral("strength"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("备注"), QStringLiteral("edtmemo"), &dsMain,
                                QStringLiteral("memo"));
}

}  // namespace torva::admin
