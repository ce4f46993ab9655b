/*
 * Shows repair items in the inherited grid and edits the current one through four editors bound to
 * the same record. The constructor lays out the columns and editors and registers one handler for
 * new records; loading and saving are left to the base form.
 */
#include "fleet/UVfWeiXiuXiangMu.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QDateTime>
#include <QGridLayout>
#include <QVBoxLayout>

namespace torva::fleet {

TfrmVfWeiXiuXiangMu::TfrmVfWeiXiuXiangMu(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmVfWeiXiuXiangMu"));
    setWindowTitle(QStringLiteral("维修项目设置"));
    gdtv->addColumns({{u"项目代码", u"wxxm", 80},
                      {u"项目名称", u"xmmc", 200},
                      {u"项目级别", u"xmjb", 60},
                      {u"标准工时", u"bzgs", 70}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    // Two label-and-editor pairs share a row, so the positions below are row and pair: (1, 1) is
    // the second pair of the second row.
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    block.add<ui::DbEdit>(0, 0, QStringLiteral("项目代码"), QStringLiteral("wxxm"), true)->keyField = true;
    block.add<ui::DbEdit>(0, 1, QStringLiteral("项目名称"), QStringLiteral("xmmc"), true);
    block.add<ui::DbComboBox>(1, 0, QStringLiteral("项目级别"), QStringLiteral("xmjb"))
        ->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    block.add<ui::DbEdit>(1, 1, QStringLiteral("标准工时(小时)"), QStringLiteral("bzgs"));
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();

    // A new item belongs to the login company.
    qryMain.onNewRecord.add([](db::Dataset& d) {
        // These fields have no editor here, so they are filled as soon as the record is begun; the
        // time is that moment, not the moment of saving.
        d.setValue(QStringLiteral("compid"), core::dm->CompID);
        d.setValue(QStringLiteral("updid"), core::dm->UserID);
        d.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
    });
}

}  // namespace torva::fleet
