/*
 * Keeps the register of raw material samples, one sampling day at a time. The query reads the
 * day's samples and, the first time, also the staff for the two people lists. A new record takes
 * the queried day as both its sampling and its request date, and the request pick then searches by
 * that request date. The chosen request fills the material, supplier and category fields through
 * the dataset, so the bound editors follow without code of their own.
 */
#include "quality/UQMmaterialSample.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

// The upper limit is excluded, so samples taken at any time of the day are found and those of the
// next midnight are not.
constexpr char16_t kSamplesSql[] =
    uR"(select * from QS_YCQYJL where QYRQ >= :bdate and QYRQ < :eafter order by QYRQ desc)";
// A null driver flag is no driver.
constexpr char16_t kStaffSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee
where onoff = '1' and coalesce(driver, '0') <> '1' order by empid)";
// Left joins keep a request in the list even if its material or supplier is not found; the
// supplier name or the category is then null.
constexpr char16_t kRequestsSql[] =
    uR"(select a.WTBH, a.matid, a.matname, a.matspec, c.shortname, b.matType
from QS_SYWTD a left join MM_material b on a.matid = b.matid left join SCM_Supplyer c on a.vendid = c.vendid
where a.WTRQ >= :bdate and a.WTRQ < :eafter order by a.WTBH)";

}  // namespace

TfrmQMmaterialSample::TfrmQMmaterialSample(QWidget* parent) : forms::TfrmBaseGrid(parent), qryEmployee(this) {
    setObjectName(QStringLiteral("frmQMmaterialSample"));
    setWindowTitle(QStringLiteral("原材取样记录"));
    // The cast relies on the query panel having a horizontal layout. The label and the day editor
    // go to places 0 and 1, ahead of what the panel already holds.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    bdate = new ui::DateEdit(pnlQry);
    bdate->setObjectName(QStringLiteral("bdate"));
    bdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    query->insertWidget(0, new QLabel(QStringLiteral("取样日期"), pnlQry));
    query->insertWidget(1, bdate);

    gdtv->addColumns({{u"取样编号", u"DemoNo", 120},
                      {u"取样日期", u"QYRQ", 90},
                      {u"委托编号", u"WTBH", 120},
                      {u"原料代号", u"MatID", 70},
                      {u"原料名称", u"CLMC", 110},
                      {u"品种规格", u"PZGG", 100},
                      {u"供应厂商", u"CDCJ", 110},
                      {u"原料品种", u"matType", 70}});
    // Index 1 is QYRQ in the list above and has to follow it if the columns are reordered.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    ui::EditorGrid block(grid, &dsMain, 2);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dbedtDemoNo = block.add<ui::DbEdit>(0, 0, QStringLiteral("取样编号"), QStringLiteral("DemoNo"));
    dbdtQYRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("取样日期"), QStringLiteral("QYRQ"));
    btnWtbh = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("委托编号"), QStringLiteral("WTBH"), false,
                                              btnWtbhButton, QStringLiteral("btnWtbhButton"));
    dbdtWTRQ = block.add<ui::DbDateEdit>(1, 1, QStringLiteral("委托日期"), QStringLiteral("WTRQ"));
    // This editor and the next three stay local, because after construction they are reached
    // through their dataset fields alone.
    auto* matId = block.add<ui::DbEdit>(2, 0, QStringLiteral("原料代号"), QStringLiteral("MatID"));
    auto* name = block.add<ui::DbEdit>(2, 1, QStringLiteral("原料名称"), QStringLiteral("CLMC"));
    auto* spec = block.add<ui::DbEdit>(3, 0, QStringLiteral("品种规格"), QStringLiteral("PZGG"));
    auto* vendor = block.add<ui::DbEdit>(3, 1, QStringLiteral("供应厂商"), QStringLiteral("CDCJ"));
    dbcbbmatType = block.add<ui::DbComboBox>(4, 0, QStringLiteral("原料品种"), QStringLiteral("matType"));
    block.add<ui::DbEdit>(4, 1, QStringLiteral("样品重量(kg)"), QStringLiteral("YPSL"));
    block.add<ui::DbEdit>(5, 0, QStringLiteral("代表重量(T)"), QStringLiteral("DBSL"));
    block.add<ui::DbEdit>(5, 1, QStringLiteral("出厂编号"), QStringLiteral("CCBH"));
    block.add<ui::DbEdit>(6, 0, QStringLiteral("准用证号"), QStringLiteral("ZYZH"));
    block.add<ui::DbEdit>(6, 1, QStringLiteral("质保单编号"), QStringLiteral("ZBDBH"));
    block.add<ui::DbEdit>(7, 0, QStringLiteral("复试编号"), QStringLiteral("FSBGBH"));
    block.add<ui::DbEdit>(7, 1, QStringLiteral("取样地点"), QStringLiteral("QYDD"));
    block.add<ui::DbEdit>(8, 0, QStringLiteral("检验项目"), QStringLiteral("JYXM"), false, 2);
    dblcbQYR = block.add<ui::DbLookupCombo>(9, 0, QStringLiteral("取样人"), QStringLiteral("QYR"));
    dblcbJLR = block.add<ui::DbLookupCombo>(9, 1, QStringLiteral("记录人"), QStringLiteral("JLR"));
    block.add<ui::DbMemo>(10, 0, QStringLiteral("备注"), QStringLiteral("BZ"), false, 2);
    dbchkisDemo = block.addCheck(11, 0, QStringLiteral("是否是样品"), QStringLiteral("isDemo"));
    block.stretchEditorColumns();
    // The pick also writes the category, but this list is not among the read-only editors below,
    // so the user can still choose another one.
    dbcbbmatType->addItems({QStringLiteral("水泥"), QStringLiteral("黄砂"), QStringLiteral("石子"),
                            QStringLiteral("粉煤灰"), QStringLiteral("矿粉"), QStringLiteral("掺合料"),
                            QStringLiteral("外加剂"), QStringLiteral("水")});
    // The editors are of different classes, so the list names their common base FieldLink; a plain
    // braced list of these pointers would not compile. It holds the number, the date and what the
    // request supplies.
    for (ui::FieldLink* shown : std::initializer_list<ui::FieldLink*>{dbedtDemoNo, dbdtQYRQ, btnWtbh, matId,
                                                                      name, spec, vendor, dbchkisDemo})
        shown->keepReadOnly = true;
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnWtbhButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnWtbhPropertiesButtonClick(); }); });
}

void TfrmQMmaterialSample::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // The day returns to today whenever the form is shown, so the first query has a date to work
    // with.
    bdate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TfrmQMmaterialSample::spdQueryClick() {
    // With no day entered, the samples already shown stay as they are.
    if (bdate->isEmpty())
        return;
    const QDate day = bdate->value().date();
    dm().OpenBizQuery(QString::fromUtf16(kSamplesSql), qryMain,
                      {{QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
                       {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}});
    SetBrowseButtons();
    // The staff is read once per form. Code meant to run after each query belongs above this test,
    // since later queries end here.
    if (qryEmployee.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kStaffSql), qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbQYR, nullptr, QString());
    ui::showLookupItems(qryEmployee, dblcbJLR, nullptr, QString());
}

void TfrmQMmaterialSample::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The defaults go only into a record that is really being inserted; otherwise they would
    // overwrite the current one.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // The queried day is used, or today when none is entered, in both cases at midnight.
    const QDateTime day(bdate->isEmpty() ? QDate::currentDate() : bdate->value().date(), QTime(0, 0));
    qryMain.setValue(QStringLiteral("QYR"), dm().UserID);
    qryMain.setValue(QStringLiteral("JLR"), dm().UserID);
    qryMain.setValue(QStringLiteral("QYRQ"), day);
    // The request date starts equal to the sampling date. For a request made on another day, the
    // user changes WTRQ first and then opens the pick.
    qryMain.setValue(QStringLiteral("WTRQ"), day);
    // The window caption is the key passed for the numbering, so a change of the title also
    // changes what the number is asked for.
    const QString number = dm().NewBillNo(windowTitle().trimmed(), dm().FactID, day);
    // Without a number the field gets null, not an empty text.
    qryMain.setValue(QStringLiteral("DemoNo"), number.isEmpty() ? QVariant() : QVariant(number));
}

void TfrmQMmaterialSample::btnWtbhPropertiesButtonClick() {
    // The pick writes into the current record, so it opens only while that record is being edited
    // or inserted.
    if (!qryMain.editing())
        return;
    // The search day is the record's request date, independent of the day in the query panel.
    const QDate day = qryMain.value(QStringLiteral("WTRQ")).toDateTime().date();
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kRequestsSql);
    d.LookupParams = {{QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
                      {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}};
    // Source and target names pair up by position: matname goes to CLMC, matspec to PZGG and
    // shortname to CDCJ. Both lists have to keep the same length and order.
    d.LookupSourceFields = QStringLiteral("WTBH;matid;matname;matspec;shortname;matType");
    d.LookupTargetFields = QStringLiteral("WTBH;MatID;CLMC;PZGG;CDCJ;matType");
    // The captions follow the column order of the select, so a column added or moved there needs
    // the same change here.
    d.LookupCaptions = QStringLiteral("委托编号;原料代号;原料名称;原料规格;供应厂商;原料品种");
    d.LookupSearchField = QStringLiteral("WTBH");
    d.LookupTitle = QStringLiteral("委托编号");
    d.ShowLookup(qryMain);
}

}  // namespace torva::quality
