/*
 * Builds the surcharge form on the base grid form: four list columns in gdtv and, in pnlMain, an
 * editor for each of the same four fields. The field names are all that ties a column to its
 * editor, so a renamed field has to change in both places.
 */
#include "sales/USDPriceSet.h"

#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

namespace torva::sales {

TfrmSDPriceSet::TfrmSDPriceSet(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmSDPriceSet"));
    setWindowTitle(QStringLiteral("加价信息设置"));
    gdtv->addColumn(QStringLiteral("加价代码"), QStringLiteral("ADDID"), 80);
    gdtv->addColumn(QStringLiteral("加价名称"), QStringLiteral("ADDNAME"), 120);
    gdtv->addColumn(QStringLiteral("加价金额"), QStringLiteral("ADDMONEY"), 80).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    gdtv->addColumn(QStringLiteral("加价类别"), QStringLiteral("ADDCLASS"), 100);

    auto* form = new QFormLayout(pnlMain);
    // The limit counts characters, so typed or pasted codes are cut after the twelfth.
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("加价代码："), QStringLiteral("edtAddID"), &dsMain,
                                QStringLiteral("ADDID"), true)
        ->setMaxLength(12);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("加价名称："), QStringLiteral("edtAddName"), &dsMain,
                                QStringLiteral("ADDNAME"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("加价金额："), QStringLiteral("edtAddMoney"), &dsMain,
                                QStringLiteral("ADDMONEY"), true);
    auto* kind =
        ui::addDbEditor<ui::DbComboBox>(form, QStringLiteral("加价类别："), QStringLiteral("cbAddClass"),
                                        &dsMain, QStringLiteral("ADDCLASS"), true);
    kind->addItems({QStringLiteral("泵车加价"), QStringLiteral("掺料加价"), QStringLiteral("抗渗加价"),
                    QStringLiteral("药剂加价"), QStringLiteral("特殊材料加价"), QStringLiteral("其他加价")});
    // Qt selects the first entry once items go into an empty combo box; without this reset the
    // form would show 泵车加价 before any row had supplied a kind.
    kind->setCurrentIndex(-1);
}

}  // namespace torva::sales
