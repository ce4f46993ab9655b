/*
 * Lays out a list and an edit form over the rows of QS_KZSY and wires one button. The work is done
 * once, in the constructor: the grid columns come first, then the input block, then the results
 * block, with the editors tied to the row's fields by name. The specimen number and the seven
 * fields after it are locked against typing, so the specimen is chosen through the button, whose
 * click goes to the base class's pickSpecimen.
 */
#include "quality/UQMantiFold.h"

#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::quality {

TfrmQMantiFold::TfrmQMantiFold(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_KZSY"), QString(), QString()) {
    setObjectName(QStringLiteral("frmQMantiFold"));
    setWindowTitle(QStringLiteral("混凝土抗折试验"));
    gdtv->addColumns({{u"报告编号", u"BGBH", 120},
                      {u"取样日期", u"QYRQ", 90},
                      {u"取样编号", u"DemoNO", 120},
                      {u"工程名称", u"GCMC", 140},
                      {u"强度等级", u"QDDJ", 70},
                      {u"龄期", u"LQ", 50}});
    // The index counts from 0 in the list above, so 1 is QYRQ. A column inserted before it would
    // move the format to the wrong field.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    edtBGBH = block.add<ui::DbEdit>(0, 0, QStringLiteral("报告编号"), QStringLiteral("BGBH"), true);
    dtpQYRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("取样日期"), QStringLiteral("QYRQ"));
    dtpQYRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    lkpDemoNO = block.addWithButton<ui::DbEdit>(0, 2, QStringLiteral("取样编号"), QStringLiteral("DemoNO"),
                                                false, lkpDemoNOButton, QStringLiteral("lkpDemoNOButton"));
    lkpDemoNO->keepReadOnly = true;
    const std::pair<const char16_t*, const char16_t*> copied[] = {
        {u"委托单位", u"WTDW"}, {u"强度等级", u"QDDJ"}, {u"配比编号", u"PHBBH"}, {u"任务单编号", u"RWDBH"},
        {u"工程名称", u"GCMC"}, {u"施工部位", u"GCBW"}, {u"试块编号", u"SKBH"}};
    // Cells are numbered across three columns, and 0 to 2 are taken above. Index 3 gives row 1,
    // column 0, and the seventh field has index 9, row 3, column 0. The age therefore starts at
    // row 3, column 1; another copied field would collide with it.
    int at = 3;
    for (const auto& [caption, field] : copied) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    auto* age = block.add<ui::DbComboBox>(3, 1, QStringLiteral("龄期(天)"), QStringLiteral("LQ"));
    age->addItems({QStringLiteral("7"), QStringLiteral("28")});
    auto* report = block.add<ui::DbDateEdit>(3, 2, QStringLiteral("报告日期"), QStringLiteral("BGRQ"));
    report->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    lkpSYRY = block.add<ui::DbLookupCombo>(4, 0, QStringLiteral("试验人"), QStringLiteral("SYRY"));
    lkpJSRY = block.add<ui::DbLookupCombo>(4, 1, QStringLiteral("计算人"), QStringLiteral("JSRY"));
    lkpSHRY = block.add<ui::DbLookupCombo>(4, 2, QStringLiteral("审核人"), QStringLiteral("SHRY"));
    block.stretchEditorColumns();
    addPeople({lkpSYRY, lkpJSRY, lkpSHRY});

    // The results group: shown only, nothing computes it.
    ui::EditorGrid results = editors(4);
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"抗折强度要求(MPa)", u"KZYQ"},       {u"破坏荷载1(KN)", u"PHHZ1"},
        {u"破坏荷载2(KN)", u"PHHZ2"},          {u"破坏荷载3(KN)", u"PHHZ3"},
        {u"平均破坏荷载(KN)", u"PJPHHZ"},      {u"平均抗折强度(MPa)", u"PJKZQD"},
        {u"折合标准试件强度(MPa)", u"ZHBZQD"}, {u"达设计等级的百分比%", u"DDSJQD"}};
    for (const auto& [caption, field] : shown)
        results.add<ui::DbEdit>(QString::fromUtf16(caption), QString::fromUtf16(field))->keepReadOnly = true;
    results.stretchEditorColumns();
    panel->addStretch(1);

    // addWithButton hands the button back through lkpDemoNOButton, so the connection has to follow
    // the building of the input block.
    connect(lkpDemoNOButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { lkpDemoNOPropertiesButtonClick(); }); });
}

}  // namespace torva::quality
