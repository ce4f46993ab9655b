/*
 * Edits a plant's weighbridge settings: the serial port values, and the input mode, byte count,
 * separator and order by which the indicator's output is read. The constructor builds the grid and
 * the editors over the base form's dataset and fills the combos with fixed choices. The first
 * query that opens also loads the plant names for the lookup.
 */
#include "materials/UMMPoundSet.h"

#include "framework/core/Udm.h"
#include "materials/materialspub.h"

#include <QVBoxLayout>

namespace torva::materials {

namespace {

constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";

}  // namespace

TfrmMMPoundSet::TfrmMMPoundSet(QWidget* parent) : forms::TfrmBaseGrid(parent), qryFactory(this) {
    setObjectName(QStringLiteral("frmMMPoundSet"));
    setWindowTitle(QStringLiteral("地磅资料设定"));
    gdtv->addColumns({{u"厂别", u"FactID", 90},
                      {u"COM端口", u"port", 60},
                      {u"波特率", u"rate", 60},
                      {u"校验方式", u"parity", 60},
                      {u"开始位", u"begbit", 50},
                      {u"结束位", u"endbit", 50},
                      {u"串口接收模式", u"inputmode", 80},
                      {u"缓冲字节数", u"bits", 70},
                      {u"分隔判定符", u"flag", 70},
                      {u"读数顺序", u"seq", 60}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dblcbFactID = block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别"), QStringLiteral("FactID"));
    dblcbFactID->keyField = true;
    dbcbbPort = block.add<ui::DbComboBox>(1, 0, QStringLiteral("COM端口"), QStringLiteral("port"));
    dbcbbRate = block.add<ui::DbComboBox>(1, 1, QStringLiteral("波特率"), QStringLiteral("rate"));
    dbcbbParity = block.add<ui::DbComboBox>(2, 0, QStringLiteral("校验方式"), QStringLiteral("parity"));
    dbcbbBegbit = block.add<ui::DbComboBox>(2, 1, QStringLiteral("开始位"), QStringLiteral("begbit"));
    dbcbbEndbit = block.add<ui::DbComboBox>(3, 0, QStringLiteral("结束位"), QStringLiteral("endbit"));
    dbcbbInputmode =
        block.add<ui::DbComboBox>(3, 1, QStringLiteral("串口接收模式"), QStringLiteral("inputmode"));
    // Despite its name, bits counts bytes: the reader waits until its buffer holds at least this
    // many, then takes the whole buffer as one frame. With 8, a piece of 5 bytes shows nothing
    // yet, and 4 more give one frame of 9, not of 8.
    dbcbbBits =
        block.add<ui::DbComboBox>(4, 0, QStringLiteral("缓冲字节数(触发读数刷新)"), QStringLiteral("bits"));
    dbedtFlag =
        block.add<ui::DbEdit>(4, 1, QStringLiteral("分隔判定符(ASCII码适用)"), QStringLiteral("flag"));
    dbcbbSeq = block.add<ui::DbComboBox>(5, 0, QStringLiteral("读数顺序"), QStringLiteral("seq"));
    // The items are bare port numbers; COM stands only in the caption.
    dbcbbPort->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    dbcbbRate->addItems({QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
                         QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                         QStringLiteral("14400")});
    dbcbbParity->addItems({QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E")});
    dbcbbBegbit->addItems(
        {QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("5")});
    dbcbbEndbit->addItems({QStringLiteral("1"), QStringLiteral("2")});
    dbcbbInputmode->addItems({QStringLiteral("Text"), QStringLiteral("Binary")});
    // The range 1 to 10 is also the one the weighbridge reader's threshold keeps to, so a wider
    // list here needs a wider range there.
    for (int bytes = 1; bytes <= 10; ++bytes) dbcbbBits->addItem(QString::number(bytes));
    dbcbbSeq->addItems({QStringLiteral("正"), QStringLiteral("反")});
    panel->addWidget(editors);
    panel->addStretch(1);
}

void TfrmMMPoundSet::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    // Stops when the main query did not open, and also when the plants are already loaded, so the
    // plant query is not repeated with each search.
    if (!qryMain.active() || qryFactory.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kPlantsSql), qryFactory);
    // FactID is spelled as in the grid column and the combo, the two places that show this lookup.
    ui::showLookupItems(qryFactory, dblcbFactID, gdtv, QStringLiteral("FactID"));
}

}  // namespace torva::materials
