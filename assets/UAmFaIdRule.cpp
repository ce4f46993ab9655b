/*
 * Maintains the numbering rules in a grid, with three editors bound to the current row. The
 * constructor lays out columns and editors and gives the two lookup queries their connection;
 * showing the form fills these queries and attaches each one to the combo and the grid column of
 * the same field.
 */
#include "assets/UAmFaIdRule.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

constexpr char16_t kFormatSql[] = uR"(select code, codename from pub_BaseData where ctype = '资产编号格式')";

}  // namespace

TfrmAmFaIdRule::TfrmAmFaIdRule(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryFormat(this), qryFactory(this) {
    setObjectName(QStringLiteral("frmAmFaIdRule"));
    setWindowTitle(QStringLiteral("资产编号设置"));
    gdtv->addColumn(QStringLiteral("厂别代号"), QStringLiteral("factid"), 80);
    gdtv->addColumn(QStringLiteral("资产编号格式"), QStringLiteral("IdRule"), 180);
    gdtv->addColumn(QStringLiteral("流水号位数"), QStringLiteral("NBit"), 80);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    // The prefix dbedt and the field name together form an editor's object name, such as
    // dbedtfactid. FormShow finds the combos by these names, so a change of prefix or field here
    // must be repeated there.
    ui::EditorGrid block(grid, &dsMain, 3, QStringLiteral("dbedt"));
    block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    block.add<ui::DbLookupCombo>(0, 1, QStringLiteral("资产编号格式"), QStringLiteral("IdRule"), true);
    block.add<ui::DbComboBox>(0, 2, QStringLiteral("流水号位数"), QStringLiteral("NBit"), true)
        ->addItems({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();
    qryFormat.setConnection(&core::dm->dbcon);
    qryFactory.setConnection(&core::dm->dbcon);
}

void TfrmAmFaIdRule::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // Both lookup queries are loaded before showLookupItems takes them as the source for a combo
    // and its column.
    core::dm->OpenBizQuery(QString::fromUtf16(kFormatSql), qryFormat);
    lib::LoadFactories(qryFactory);
    ui::showLookupItems(qryFactory, findChild<ui::DbLookupCombo*>(QStringLiteral("dbedtfactid")), gdtv,
                        QStringLiteral("factid"));
    ui::showLookupItems(qryFormat, findChild<ui::DbLookupCombo*>(QStringLiteral("dbedtIdRule")), gdtv,
                        QStringLiteral("IdRule"));
    // Runs after both lookups are attached, so the columns are applied with them in place.
    gdtv->applyColumns();
}

}  // namespace torva::assets
