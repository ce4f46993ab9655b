/*
 * Edits the catalogue of admixture test items: a list of name, class and material, with three
 * editors on the same main row. The constructor makes the controls, and FormShow loads the
 * material names to choose from once the base has run.
 */
#include "quality/UQMwjjxm.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

constexpr char16_t kAdmixturesSql[] =
    uR"(select matname from MM_Material where useing = '1' and matType = '外加剂' order by matname)";

}  // namespace

TfrmQMwjjxm::TfrmQMwjjxm(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMwjjxm"));
    setWindowTitle(QStringLiteral("外加剂试验项目"));
    gdtv->addColumns(
        {{u"项目名称", u"ItemName", 160}, {u"项目类别", u"ItemType", 100}, {u"试验物质", u"ItemMat", 120}});
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 1);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ItemName = block.add<ui::DbEdit>(0, 0, QStringLiteral("项目名称"), QStringLiteral("ItemName"), true);
    ItemType = block.add<ui::DbEdit>(1, 0, QStringLiteral("项目类别"), QStringLiteral("ItemType"));
    ItemMat = block.add<ui::DbComboBox>(2, 0, QStringLiteral("试验物质"), QStringLiteral("ItemMat"));
    // Typing stays possible so that an item can name a material that the query leaves out, such as
    // one no longer in use.
    ItemMat->setEditable(true);
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch(1);
}

void TfrmQMwjjxm::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // Emptied first so that showing the form again does not list a name twice; refresh follows the
    // refill to bring back the row's own text.
    ItemMat->clear();
    for (const db::Row& row : dm().dbcon.select(QString::fromUtf16(kAdmixturesSql)).rows)
        ItemMat->addItem(row.at(0).toString());
    ItemMat->refresh();
}

}  // namespace torva::quality
