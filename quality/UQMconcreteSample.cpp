/*
 * Keeps the register of specimen groups: the base class supplies the day query, the staff lists
 * and the numbering, and this code adds the grid, the editors, the defaults of a new record and
 * the pick of a task sheet. A new record takes the queried day for its dates and its number. The
 * pick then searches by the record's PHRQ, so that date has to be right before the button is used.
 * The chosen sheet is written into the dataset, and the bound editors show it.
 */
#include "quality/UQMconcreteSample.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QToolButton>

namespace torva::quality {

namespace {

// Sheets of the day not confirmed as shipped; the shown columns first.
constexpr char16_t kSheetsSql[] =
    uR"(select a.shipid, a.engname, a.formulaid, b.longname, a.workpart, a.stgid, a.slump, a.preqty
from pd_shiph a left join crm_customer b on a.custid = b.custid
where (a.chk1 <> 'Y' or a.chk1 is null) and a.shipdate = :shipdate order by a.shipid desc)";

}  // namespace

TfrmQMconcreteSample::TfrmQMconcreteSample(QWidget* parent)
    : TfrmQMconcreteBase(parent, QStringLiteral("QS_HNTQYJL"), QStringLiteral("QYRQ"),
                         QStringLiteral("取样日期")) {
    setObjectName(QStringLiteral("frmQMconcreteSample"));
    setWindowTitle(QStringLiteral("混凝土取样记录"));
    gdtv->addColumns({{u"取样编号", u"DemoNo", 120},
                      {u"取样日期", u"QYRQ", 90},
                      {u"任务单号", u"RWDBH", 110},
                      {u"工程名称", u"GCMC", 140},
                      {u"施工单位", u"WTDW", 140},
                      {u"强度等级", u"QDDJ", 70},
                      {u"试块编号", u"SKBH", 90},
                      {u"试块尺寸", u"SKCC", 100}});
    // Index 1 is QYRQ in the list above; if the columns are reordered, this index has to follow.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    ui::EditorGrid block = editors(3);
    edtDemoNo = block.add<ui::DbEdit>(0, 0, QStringLiteral("取样编号"), QStringLiteral("DemoNo"), true);
    edtDemoNo->keepReadOnly = true;
    dtpQYRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("取样日期"), QStringLiteral("QYRQ"));
    dtpQYRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpQYSJ = block.add<ui::DbDateEdit>(0, 2, QStringLiteral("取样时间"), QStringLiteral("QYSJ"));
    dtpQYSJ->setDisplayFormat(QStringLiteral("HH:mm"));
    dtpPHRQ = block.add<ui::DbDateEdit>(1, 0, QStringLiteral("配合比日期"), QStringLiteral("PHRQ"));
    dtpPHRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnShipid = block.addWithButton<ui::DbEdit>(1, 1, QStringLiteral("任务单号"), QStringLiteral("RWDBH"),
                                                false, btnShipidButton, QStringLiteral("btnShipidButton"));
    btnShipid->keepReadOnly = true;
    // These seven fields are filled by the task sheet pick, as is RWDBH, so they are marked
    // read-only for typing.
    const std::pair<const char16_t*, const char16_t*> copied[] = {
        {u"工程名称", u"GCMC"}, {u"施工单位", u"WTDW"}, {u"施工部位", u"GCBW"}, {u"配比编号", u"PHBBH"},
        {u"强度等级", u"QDDJ"}, {u"坍落度", u"TLD"},    {u"出货数量", u"CHSL"}};
    // Counting goes on from the five cells already used: 5 gives row 1, place 2, and the seventh
    // field, at 11, gives row 3, place 2. An eighth would land on row 4, place 0, which the next
    // editor takes.
    int at = 5;
    for (const auto& [caption, field] : copied) {
        block.add<ui::DbEdit>(at / 3, at % 3, QString::fromUtf16(caption), QString::fromUtf16(field))
            ->keepReadOnly = true;
        ++at;
    }
    block.add<ui::DbEdit>(4, 0, QStringLiteral("试块编号"), QStringLiteral("SKBH"));
    block.add<ui::DbEdit>(4, 1, QStringLiteral("试块组数"), QStringLiteral("SKZS"));
    cbbSKCC = block.add<ui::DbComboBox>(4, 2, QStringLiteral("试块尺寸"), QStringLiteral("SKCC"));
    cbbSKCC->addItems({QStringLiteral("100*100*100"), QStringLiteral("150*150*150")});
    cbbJBJ = block.add<ui::DbComboBox>(5, 0, QStringLiteral("搅拌机"), QStringLiteral("JBJ"));
    cbbJBJ->addItems(
        {QStringLiteral("1,2,3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    block.add<ui::DbEdit>(5, 1, QStringLiteral("车号"), QStringLiteral("CH"));
    lkpSKZZ = block.add<ui::DbLookupCombo>(5, 2, QStringLiteral("试块制作人"), QStringLiteral("SKZZ"));
    lkpQYRY = block.add<ui::DbLookupCombo>(6, 0, QStringLiteral("取样人"), QStringLiteral("QYRY"));
    lkpUSR = block.add<ui::DbLookupCombo>(6, 1, QStringLiteral("记录人"), QStringLiteral("USR"));
    lkpCHK_MAN = block.add<ui::DbLookupCombo>(6, 2, QStringLiteral("审核人"), QStringLiteral("CHK_MAN"));
    block.add<ui::DbMemo>(7, 0, QStringLiteral("备注"), QStringLiteral("BZ"), false, 3);
    block.stretchEditorColumns();
    panel->addStretch(1);
    // Registered here in the constructor, so the lists are known before the first query opens the
    // staff.
    addPeople({lkpSKZZ, lkpQYRY, lkpUSR, lkpCHK_MAN});

    connect(btnShipidButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnShipidPropertiesButtonClick(); }); });
}

void TfrmQMconcreteSample::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The defaults go only into a record that is really being inserted; otherwise they would
    // overwrite the current one.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // This is midnight of the queried day, or of today when no day is entered. QYSJ gets the same
    // value, so its time starts as 00:00 for the user to fill in.
    const QDateTime day = queryDay();
    qryMain.setValue(QStringLiteral("USR"), dm().UserID);
    qryMain.setValue(QStringLiteral("PHRQ"), day);
    qryMain.setValue(QStringLiteral("QYRQ"), day);
    qryMain.setValue(QStringLiteral("QYSJ"), day);
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    // The number is drawn for the sampling day, which may differ from today.
    qryMain.setValue(QStringLiteral("DemoNo"), newNumber(day));
}

void TfrmQMconcreteSample::btnShipidPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // Sheets are searched by the task sheet date PHRQ, not by the sampling date QYRQ; the two
    // start equal but can be edited apart.
    const QDate day = qryMain.value(QStringLiteral("PHRQ")).toDateTime().date();
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kSheetsSql);
    // The ship date is compared for equality with a text without separators, so 5 March 2024 has
    // to be passed as 20240305.
    d.LookupParams = {{QStringLiteral("shipdate"), day.toString(QStringLiteral("yyyyMMdd"))}};
    d.LookupSourceFields = QStringLiteral("shipid;engname;formulaid;longname;workpart;stgid;slump;preqty");
    // Targets pair with the source names by position: shipid goes to RWDBH, formulaid to PHBBH,
    // preqty to CHSL. A new field needs an entry at the same place in both lists.
    d.LookupTargetFields = QStringLiteral("RWDBH;GCMC;PHBBH;WTDW;GCBW;QDDJ;TLD;CHSL");
    d.LookupCaptions = QStringLiteral("任务单号;工程名称;配比编号");
    d.LookupSearchField = QStringLiteral("shipid");
    d.LookupTitle = QStringLiteral("任务单号");
    d.ShowLookup(qryMain);
}

}  // namespace torva::quality
