/*
 * Lays out the form for inspection sheets: the grid's columns, a head block, three tabs and a foot
 * block. The editors are bound to dsMain, so they all show and change the same current row, and no
 * field values are copied between them by hand. Loading, saving and button states are left to the
 * base class.
 */
#include "quality/UQMQsCheck.h"

#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::quality {

TfrmQMQsCheck::TfrmQMQsCheck(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMQsCheck"));
    setWindowTitle(QStringLiteral("质量检查表"));
    gdtv->addColumns({{u"取样日期", u"QYRQ", 90},
                      {u"检查编号", u"BGBH", 120},
                      {u"取样编号", u"DemoNO", 120},
                      {u"任务单号", u"RWDBH", 110},
                      {u"工程名称", u"GCMC", 160}});
    // Index 0 is QYRQ in the list above and must follow it if the columns are reordered.
    gdtv->column(0).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    // Qt accepts only one layout per widget, so this works only while pnlMain has none yet.
    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    // Gives a widget its own grid layout and returns an editor grid over it; pairs is the number
    // of label and editor pairs in a row. The layout belongs to the widget, so it outlives the
    // returned helper.
    const auto block = [this](QWidget* parentWidget, int pairs) {
        auto* grid = new QGridLayout(parentWidget);
        grid->setContentsMargins(6, 6, 6, 6);
        ui::EditorGrid editors(grid, &dsMain, pairs);
        editors.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return editors;
    };
    auto* head = new QWidget(pnlMain);
    ui::EditorGrid top = block(head, 3);
    top.add<ui::DbDateEdit>(0, 0, QStringLiteral("取样日期"), QStringLiteral("QYRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    top.add<ui::DbEdit>(0, 1, QStringLiteral("检查编号"), QStringLiteral("BGBH"))->keepReadOnly = true;
    btnDemoNO = top.addWithButton<ui::DbEdit>(0, 2, QStringLiteral("取样编号"), QStringLiteral("DemoNO"),
                                              false, btnDemoNOButton, QStringLiteral("btnDemoNOButton"));
    top.stretchEditorColumns();
    panel->addWidget(head);

    pgcCheck = new QTabWidget(pnlMain);
    pgcCheck->setObjectName(QStringLiteral("pgcCheck"));
    tsBase = new QWidget(pgcCheck);
    ui::EditorGrid base = block(tsBase, 2);
    base.add<ui::DbEdit>(0, 0, QStringLiteral("任务单号"), QStringLiteral("RWDBH"));
    base.add<ui::DbEdit>(0, 1, QStringLiteral("配比编号"), QStringLiteral("PHBBH"));
    base.add<ui::DbEdit>(1, 0, QStringLiteral("工程名称"), QStringLiteral("GCMC"));
    // BGBH already has an editor in the head block. This second one is built separately to carry
    // its own object name, edtBGBH2, and is read-only like the first.
    auto* number =
        ui::boundEditor<ui::DbEdit>(tsBase, &dsMain, QStringLiteral("BGBH"), QStringLiteral("edtBGBH2"));
    number->keepReadOnly = true;
    base.place(1, 1, QStringLiteral("检查编号"), number);
    auto* mixer = base.add<ui::DbComboBox>(2, 0, QStringLiteral("搅拌机"), QStringLiteral("BJBH"));
    // The first entry is a single value naming all three mixers, stored as the text "1,2,3".
    mixer->addItems({QStringLiteral("1,2,3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    base.add<ui::DbEdit>(2, 1, QStringLiteral("超量百分比%"), QStringLiteral("MPBH_PER"));
    base.add<ui::DbEdit>(3, 0, QStringLiteral("调整时间"), QStringLiteral("TZSJ"));
    base.stretchEditorColumns();
    // The fields take rows 0 to 3; the empty row 4 absorbs spare height and keeps them at the top.
    static_cast<QGridLayout*>(tsBase->layout())->setRowStretch(4, 1);
    pgcCheck->addTab(tsBase, QStringLiteral("基本信息"));
    tsRecord1 = new QWidget(pgcCheck);
    pgcCheck->addTab(tsRecord1, QStringLiteral("检查记录1"));
    tsRecord2 = new QWidget(pgcCheck);
    pgcCheck->addTab(tsRecord2, QStringLiteral("检查记录2"));
    // The tabs take the height left over between the head and foot blocks, which have no stretch.
    panel->addWidget(pgcCheck, 1);

    auto* foot = new QWidget(pnlMain);
    ui::EditorGrid bottom = block(foot, 4);
    bottom.add<ui::DbDateEdit>(0, 0, QStringLiteral("报告日期"), QStringLiteral("BGRQ"))
        ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    bottom.add<ui::DbEdit>(0, 1, QStringLiteral("试验人"), QStringLiteral("SYRY"));
    bottom.add<ui::DbEdit>(0, 2, QStringLiteral("计算人"), QStringLiteral("JSRY"));
    bottom.add<ui::DbEdit>(0, 3, QStringLiteral("审核人"), QStringLiteral("SHRY"));
    bottom.stretchEditorColumns();
    panel->addWidget(foot);
}

}  // namespace torva::quality
