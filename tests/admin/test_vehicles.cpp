// The vehicle, card and standard-mix screens opened from their seeded menu nodes on the real
// databases: the model guard and the stamps of a vehicle, its drivers and configuration pages,
// saved column layouts, the trip record through car_shiplist, driver cards, and the mixes with
// their defaults, required fields, filter and the lines taken from the tested batches.
#include "admin/UPubBom.h"
#include "admin/UPubCar.h"
#include "admin/UPubCard.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace torva;

namespace {

// Drivers in and out of service, a salesman; three vehicles, two with a driver card; trips of
// C01 and C02 in March and April; samples taken now and one long ago, each tested on its day; mixes of
// factories 01 and 03.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, driver, onoff) values ('01', 'D001', '张师傅', '1', '1'),
  ('01', 'D002', '李师傅', '1', '1'), ('01', 'D003', '陈师傅', '1', '1'), ('01', 'D009', '王师傅', '1', '0'), ('01', 'S001', '赵经理', '0', '1');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);
insert into pub_car (compid, carid, cphm, csys, carlist, vendid) values ('01', 'C01', '沪A10001', '白色', '1', '01'),
  ('01', 'C02', '沪A10002', '红色', '2', '03'), ('01', 'X01', '苏E99999', '白色', '1', '01');
insert into pub_card (compid, empid, cardid, carid) values ('01', 'D001', 'IC01', 'C01'), ('01', 'D002', 'IC02', 'C02');
insert into pd_shiph (compid, factid, shipid, saletype, shipdate, custName, engname) values
  ('01', '01', 'PH01', 'SH', '20260301', '申江建设', '滨江花园'), ('01', '01', 'PH02', 'SH', '20260315', '浦东路桥', '临港大道'),
  ('01', '01', 'PH03', 'SH', '20260401', '申江建设', '滨江花园');
insert into pd_shipb (compid, factid, shipid, bodyno, shipdate, carid, empid, shipqty) values
  ('01', '01', 'PH01', 1, '20260301', 'C01', 'D001', 12), ('01', '01', 'PH02', 1, '20260315', 'C01', 'D002', 8.5),
  ('01', '01', 'PH02', 2, '20260315', 'C02', 'D002', 10), ('01', '01', 'PH03', 1, '20260401', 'C01', 'D001', 6);
insert into QS_YCQYJL (DemoNo, QYRQ, matType, MatID, CLMC, PZGG, CDCJ) values
  ('YP1', getdate(), '水泥', 'SN01', '普通硅酸盐水泥', 'P.O42.5', '华东水泥厂'),
  ('YP2', getdate(), '黄砂', 'HS01', '中砂', 'Ⅱ区', '长江砂场'),
  ('YP3', getdate(), '外加剂', 'WJ01', '减水剂', '标准型', '新材料公司'),
  ('YP9', '2020-01-01 08:00:00', '水泥', 'SN02', '普通硅酸盐水泥', 'P.O52.5', '华东水泥厂');
insert into QS_SNSY (SYBH, DemoNO, SYRQ) values ('YP1', 'YP1', getdate()), ('YP9', 'YP9', '2020-01-01 08:00:00');
insert into QS_SHASY (SYBH, DemoNO, SYRQ) values ('YP2', 'YP2', getdate());
insert into QS_WJJSY (SYBH, DemoNO, SYRQ) values ('YP3', 'YP3', getdate());
insert into QS_BOM (compid, factid, formulaid, strength, slump, diameter, zzl, phb, useing) values
  ('01', '01', 'C30-01', 'C30', '180', '5-25', 2380, '1:2:3', '1'), ('01', '01', 'C25-01', 'C25', '180', '5-25', 2370, '1:2:3', '1'),
  ('01', '03', 'C30-01', 'C30', '160', '5-20', 2390, '1:2:3', '1'), ('01', '03', 'XC30', 'C30', '160', '5-20', 2390, '1:2:3', '1'),
  ('01', '03', 'C35-01', 'C35', '160', '5-20', 2400, '1:2:3', '1');
insert into QS_BOMb (factid, formulaid, matid, matType, qty) values ('03', 'C30-01', 'SN01', '水泥', 300),
  ('03', 'C35-01', 'SN01', '水泥', 330);)";

// The strength grades belong to the organisation's base data; made here when that table is not there yet.
constexpr char16_t kStrengths[] =
    uR"(create table if not exists VuzDb.pub_strength (strength varchar(20) not null, memo varchar(100), primary key (strength));
insert into pub_strength (strength) values ('C25'), ('C30'), ('C35') on conflict do nothing;)";

// Sends a left press and release to the row, straight to the viewport and handled before the call
// returns. The point is the centre of the row's first cell, so the view must already have laid the
// row out. With no modifier a click selects afresh; Ctrl lets a multi-selecting view add the row
// to the selection.
void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    const QPoint global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(view.viewport(), &press);
    // A release event reports the buttons still held after it, hence NoButton here while the press
    // carries LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(view.viewport(), &release);
}

// Collects one field of all the rows as text, in dataset order, so comparisons check the sorting
// too. A negative field index gives an empty list, the same answer as a dataset with no rows.
QStringList column(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// Seeds the rows above before each test and opens screens through the shared handover record.
// Tests drive the real widgets, read what the user was told from user, and check what was stored
// through scalar and dm->dbcon.
class VehiclesTest : public test::DbTest {
protected:
    // The base set-up comes first because both scripts run on dm's connection. The grades script
    // tolerates a table and grades that are already there, while kRows consists of plain inserts.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kStrengths)));
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    void TearDown() override {
        // The handover is one shared record, so it is emptied here; otherwise the SQL and rights
        // of this test's menu node would still be in it when the next test starts.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // The screen of a seeded menu node, handed over as the main window does, and shown.
    template <class T>
    std::unique_ptr<T> open(int node) {
        // The screen's title and statements come from the menu table on conSys, so a test runs the
        // seeded SQL and not a copy written here.
        const db::ResultSet rs = dm->conSys.select(
            QStringLiteral("select Text, MainSQL, OrderSQL, SubSysID from S_Tree where NodeID = :n"),
            {{QStringLiteral("n"), node}});
        // EXPECT is used because gtest's ASSERT macros return without a value, which a helper that
        // returns something cannot do. The same holds in vehicles().
        EXPECT_EQ(rs.rows.size(), 1u);
        forms::HandOver& h = forms::handOver();
        // Clearing first keeps values of an earlier open() out of fields not set below. The record
        // must be complete before create<T>(), because the form is built from what is handed over.
        h = forms::HandOver{};
        h.NodeID = QString::number(node);
        h.NodeText = rs.rows.at(0)[0].toString();
        h.MainSQL = rs.rows.at(0)[1].toString();
        h.OrderSQL = rs.rows.at(0)[2].toString();
        h.SubSysID = rs.rows.at(0)[3].toInt();
        // All three rights are granted so that the add, edit and delete buttons can be exercised.
        h.CanAdd = h.CanEdit = h.CanDelete = true;
        std::unique_ptr<T> f(forms::TfrmBase::create<T>());
        // The unique_ptr owns the form. If closing also deleted it, it would be destroyed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    // The vehicles whose plate holds the text, through the generated query panel.
    std::unique_ptr<admin::TfrmPubCar> vehicles(const QString& plate = QStringLiteral("A"),
                                                const QString& locate = QStringLiteral("C01")) {
        // The default text A matches 沪A10001 and 沪A10002 but not 苏E99999, so the list holds C01
        // and C02. The plate editor is generated and has no member in the form, so it is found by
        // its object name.
        auto f = open<admin::TfrmPubCar>(1141);
        auto* edit = f->pnlQry->findChild<QLineEdit*>(QStringLiteral("cphm"));
        EXPECT_TRUE(edit);
        if (edit)
            edit->setText(plate);
        f->spdQuery->click();
        // Makes the wanted vehicle current, C01 by default. The driver, configuration, trip and
        // repair checks depend on that row.
        EXPECT_TRUE(f->qryMain.locate({QStringLiteral("carid")}, {locate}));
        return f;
    }
    QVariant scalar(const QString& sql) { return dm->dbcon.scalar(sql); }
};

// Saves the same new vehicle twice: first without a model, which must be refused with nothing
// written, then with one. The second save works on the record left open by the first.
TEST_F(VehiclesTest, VehicleWithoutModelIsRefusedAndWithOneIsStampedAndSaved) {
    auto f = vehicles();
    QStringList labels;
    for (const QLabel* l : f->pnlQry->findChildren<QLabel*>()) labels << l->text().trimmed();
    EXPECT_TRUE(labels.contains(QStringLiteral("车牌号码")) && labels.contains(QStringLiteral("车身颜色")));
    EXPECT_EQ(column(f->qryMain, QStringLiteral("carid")), QStringList({"C01", "C02"}));

    f->spdAdd->click();
    auto* carid = f->pnlMain->findChild<ui::DbEdit*>(QStringLiteral("edtcarid"));
    auto* tonnage = f->pnlMain->findChild<ui::DbEdit*>(QStringLiteral("edttonnage"));
    ASSERT_TRUE(carid && tonnage);
    for (auto [edit, text] : {std::pair{carid, "C09"}, std::pair{tonnage, "31"}}) {
        edit->setText(QString::fromLatin1(text));
        // QLineEdit emits textEdited for typing only, not for setText, so the signal is raised by
        // hand to make the editor act as if the user had typed.
        Q_EMIT edit->textEdited(edit->text());
    }
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("设备型号不能为空！")});
    // The refused record stays in edit with its values, so the user can add the model and save
    // again; the table has no C09 yet.
    EXPECT_TRUE(f->qryMain.editing());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pub_car where carid = 'C09'")).toInt(), 0);

    // Messages add up until cleared. Without this the refusal above would still be in the list
    // compared after the second save.
    user->clear();
    const int model = f->cbbvendid->findData(QStringLiteral("02"));
    ASSERT_GE(model, 0);
    f->cbbvendid->setCurrentIndex(model);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user, so it is raised here as well.
    Q_EMIT f->cbbvendid->activated(model);
    f->qryMain.setValue(QStringLiteral("carlist"), QStringLiteral("1"));
    f->qryMain.setValue(QStringLiteral("useing"), QStringLiteral("1"));
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The test enters neither car12 nor compid, updid and updtime, so the values checked from here
    // on are supplied by the screen or the database, not by typing.
    EXPECT_EQ(scalar(QStringLiteral("select car12 from pub_car where carid = 'C09'")).toString(),
              QStringLiteral("x"));
    const db::ResultSet saved = dm->dbcon.select(
        QStringLiteral("select vendid, tonnage, compid, updid, updtime from pub_car where carid = 'C09'"));
    // ASSERT stops the test here, because the checks below index the first row.
    ASSERT_EQ(saved.rows.size(), 1u);
    EXPECT_EQ(saved.rows[0][0].toString(), QStringLiteral("02"));
    EXPECT_DOUBLE_EQ(saved.rows[0][1].toDouble(), 31.0);
    EXPECT_EQ(saved.rows[0][2].toString(), QStringLiteral("01"));
    EXPECT_EQ(saved.rows[0][3].toString(), QStringLiteral("0001"));
    EXPECT_FALSE(saved.rows[0][4].isNull());
}

// The drivers list is a detail of the current vehicle: C01 has the card of D001, and moving to C02
// must show IC02. All later steps work on C02.
TEST_F(VehiclesTest, DriversFollowTheVehicleAndAreAddedSavedAndDeleted) {
    auto f = vehicles();
    EXPECT_EQ(column(f->qryDriver, QStringLiteral("empid")), QStringList{"D001"});
    // Only employed drivers are offered, on the panel and in the drivers grid.
    QStringList offered;
    for (int i = 0; i < f->cbbempid->count(); ++i) offered << f->cbbempid->itemData(i).toString();
    // D009 is left out because onoff is 0 and S001 because driver is 0. The leading empty entry
    // lets a vehicle have no driver.
    EXPECT_EQ(offered, QStringList({"", "D001", "D002", "D003"}));
    f->qryMain.locate({QStringLiteral("carid")}, {QStringLiteral("C02")});
    EXPECT_EQ(column(f->qryDriver, QStringLiteral("cardid")), QStringList{"IC02"});

    // A row typed into the drivers grid's new-item row belongs to the vehicle shown.
    f->qryDriver.append();
    f->qryDriver.setValue(QStringLiteral("empid"), QStringLiteral("D003"));
    f->qryDriver.setValue(QStringLiteral("cardid"), QStringLiteral("IC77"));
    f->spdDSave->click();
    // The test sets only empid and cardid; C02 is filled in from the vehicle that is current when
    // the row is added.
    EXPECT_EQ(scalar(QStringLiteral("select carid from pub_card where cardid = 'IC77'")).toString(),
              QStringLiteral("C02"));
    f->spdDEdit->click();
    f->qryDriver.setValue(QStringLiteral("cardid"), QStringLiteral("IC78"));
    f->spdDCancel->click();
    // IC78 was only in the edited row, so cancelling must leave no trace of it in the table.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pub_card where cardid = 'IC78'")).toInt(), 0);

    // Deletion acts on the current driver row, so the cursor is put on D002 first; D003 was the
    // last one touched.
    ASSERT_TRUE(f->qryDriver.locate({QStringLiteral("empid")}, {QStringLiteral("D002")}));
    // The first click is answered No and must keep the row, the second Yes. The message list has
    // not been cleared since the start, so the two questions being its whole content also shows
    // that saving the driver gave no message.
    user->answer(ui::mbNo);
    f->spdDDel->click();
    user->answer(ui::mbYes);
    f->spdDDel->click();
    EXPECT_EQ(user->texts(), QStringList({QStringLiteral("确定要删除当前记录吗？"),
                                          QStringLiteral("确定要删除当前记录吗？")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pub_card where empid = 'D002'")).toInt(), 0);
    // D003 still being listed proves that the two clicks together removed just one row.
    EXPECT_EQ(column(f->qryDriver, QStringLiteral("empid")), QStringList{"D003"});
}

// Takes one configuration row of C01 through its whole life with the page's own buttons:
// SpeedButton1 starts it, SpeedButton3 saves it and SpeedButton2 deletes it after a question.
TEST_F(VehiclesTest, ConfigurationRowsAreKeptPerVehicle) {
    auto f = vehicles();
    EXPECT_TRUE(f->qryConfig.isEmpty());
    f->SpeedButton1->click();  // editing an empty list starts a new row
    ASSERT_EQ(f->qryConfig.state(), db::Dataset::State::Insert);
    f->qryConfig.setValue(QStringLiteral("bdate"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    f->qryConfig.setValue(QStringLiteral("factid"), QStringLiteral("03"));
    f->SpeedButton3->click();
    // carid was never entered, so finding the row under C01 shows that it was tied to the current
    // vehicle.
    EXPECT_EQ(scalar(QStringLiteral("select factid from Vf_CarPeiZhi where carid = 'C01'")).toString(),
              QStringLiteral("03"));
    user->answer(ui::mbYes);
    f->SpeedButton2->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Vf_CarPeiZhi")).toInt(), 0);
}

// One button saves column widths for whichever grid has the focus, and the name stored in frmname
// tells the layouts apart: the list uses the screen title, the configuration grid the title
// followed by Config.
TEST_F(VehiclesTest, SavedWidthsOfTheFocusedGridReturnWithTheNextQuery) {
    auto f = vehicles();
    f->tvConfig->setFocus();
    f->tvConfig->setColumnWidthOf(1, 150);
    f->spdColWidth->click();
    // Saving writes one row per column of the focused grid, not just the column that changed.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Sys_ColumnWidth where frmname = '设备资料维护Config'"))
            .toInt(),
        f->tvConfig->columnCount());
    // The list's own layout must stay untouched while a detail grid has the focus.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Sys_ColumnWidth where frmname = '设备资料维护'")).toInt(),
        0);
    // The width is changed again without saving. When the query brings back 150 instead of 40, it
    // can only have come from the stored layout.
    f->tvConfig->setColumnWidthOf(1, 40);
    f->spdQuery->click();
    EXPECT_EQ(f->tvConfig->columnWidthOf(1), 150);

    // Without a detail grid focused the list's own layout is saved.
    f->gdtv->setFocus();
    f->spdColWidth->click();
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Sys_ColumnWidth where frmname = '设备资料维护'")).toInt(),
        f->gdtv->columnCount());
}

// Runs the procedure directly for several date ranges first, then through the trip page, so a
// failure shows whether the procedure or the screen is at fault.
TEST_F(VehiclesTest, ShipListGivesTheVehiclesTripsOfTheDays) {
    struct Case {
        const char* carid;
        QDate from, to;
        QStringList shipids;
    };
    // C01 has trips on 1 March, 15 March and 1 April. The first range therefore leaves out PH03 by
    // one day, and the second falls between two trips. The third is a single day, for which PH02
    // must come back through its C02 line. X01 has no trips at all.
    const Case cases[] = {
        {"C01", QDate(2026, 3, 1), QDate(2026, 3, 31), {"PH01", "PH02"}},  // both ends included
        {"C01", QDate(2026, 3, 2), QDate(2026, 3, 14), {}},
        {"C02", QDate(2026, 3, 15), QDate(2026, 3, 15), {"PH02"}},
        {"X01", QDate(2026, 1, 1), QDate(2026, 12, 31), {}},
    };
    for (const Case& c : cases) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("car_shiplist"));
        proc.addParam(QStringLiteral("@carid"), db::ParamType::Text, 20, db::ParamDir::Input,
                      QString::fromLatin1(c.carid));
        proc.addParam(QStringLiteral("@bdate"), db::ParamType::Date, 20, db::ParamDir::Input,
                      c.from.startOfDay());
        proc.addParam(QStringLiteral("@edate"), db::ParamType::Date, 20, db::ParamDir::Input,
                      c.to.startOfDay());
        proc.addParam(QStringLiteral("@cartype"), db::ParamType::Text, 12, db::ParamDir::Input,
                      QStringLiteral("1"));
        // A non-fatal check lets the remaining cases run after a failure; the text streamed below
        // names the vehicle and start day that failed.
        EXPECT_DB(proc.open());
        db::Dataset rows;
        rows.openResult(proc.takeResult());
        EXPECT_EQ(column(rows, QStringLiteral("shipid")), c.shipids)
            << c.carid << " " << qPrintable(c.from.toString());
    }

    auto f = vehicles();
    f->dtpShipBegin->setValue(QDate(2026, 3, 1).startOfDay());
    f->dtpShipEnd->setValue(QDate(2026, 4, 30).startOfDay());
    f->BitBtn1->click();
    // A failed run reports itself by a message, so an empty list here means the rows below come
    // from a run that succeeded.
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(column(f->qryShipList, QStringLiteral("shipid")), QStringList({"PH01", "PH02", "PH03"}));
    // The driver is taken per trip line: the C01 line of PH02 was driven by D002 although C01's
    // card belongs to D001.
    EXPECT_EQ(column(f->qryShipList, QStringLiteral("name")), QStringList({"张师傅", "李师傅", "张师傅"}));
    EXPECT_EQ(column(f->qryShipList, QStringLiteral("custname")),
              QStringList({"申江建设", "浦东路桥", "申江建设"}));
    // The footer adds the C01 lines only: 12 + 8.5 + 6 = 26.5. The 10 that C02 carried on PH02 is
    // not in it.
    EXPECT_DOUBLE_EQ(f->tv1->summaryValue(1).toDouble(), 26.5);

    // A run that fails says so instead of showing an empty trip list.
    f->dtpShipBegin->clear();
    f->BitBtn1->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("产生异常:起止日期不能为空！")});
    // The dataset must be closed, not left showing the three trips of the previous run.
    EXPECT_FALSE(f->qryShipList.active());
}

// WX1 and WX2 differ in djlx and jaf and are both listed, so neither field filters. WX3 falls one
// day too late and WX4 belongs to C02.
TEST_F(VehiclesTest, RepairPageListsTheVehiclesRepairOrdersOfTheDays) {
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral("insert into Vf_SbwxZd (wxdh, djlx, bxrq, factid, sbbm, jaf) values ('WX1', '1', "
                       "'2026-03-10 09:00:00', '01', "
                       "'C01', '0'), ('WX2', '2', '2026-03-31 17:00:00', '01', 'C01', '1'), ('WX3', '1', "
                       "'2026-04-01 08:00:00', '01', "
                       "'C01', '0'), ('WX4', '1', '2026-03-10 09:00:00', '01', 'C02', '0');")));
    auto f = vehicles();
    f->dtpRepairBegin->setValue(QDate(2026, 3, 1).startOfDay());
    // The picker holds midnight at the start of 31 March, yet WX2 was reported at 17:00 that day
    // and must appear: the end date stands for the whole day.
    f->dtpRepairEnd->setValue(QDate(2026, 3, 31).startOfDay());
    f->BitBtn2->click();
    EXPECT_EQ(column(f->qryRepair, QStringLiteral("wxdh")), QStringList({"WX1", "WX2"}));
}

// Adds a card by the same two-step pattern as the vehicle test: a save without a driver is
// refused, then the same record is completed and saved.
TEST_F(VehiclesTest, CardsNeedADriverChosenAmongEmployedDrivers) {
    auto f = open<admin::TfrmPubCard>(1142);
    f->spdQuery->click();
    EXPECT_EQ(column(f->qryMain, QStringLiteral("cardid")), QStringList({"IC01", "IC02"}));
    QStringList offered;
    for (int i = 0; i < f->cbbempid->count(); ++i) offered << f->cbbempid->itemText(i);
    // Each entry shows the name, two spaces and the code. Unlike the vehicle page there is no
    // empty entry, so index 0 is already a driver.
    EXPECT_EQ(offered, QStringList({"张师傅  D001", "李师傅  D002", "陈师傅  D003"}));
    // The card row stores only the driver's code; the grid must show the name that belongs to it.
    EXPECT_EQ(f->gdtv->displayText(0, 2), QStringLiteral("张师傅"));

    // D002's seeded card is removed first, so that the final lookup by empid can find only the new
    // card IC05.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from pub_card where empid = 'D002'")));
    f->spdAdd->click();
    auto* cardid = f->pnlMain->findChild<ui::DbEdit*>(QStringLiteral("edtcardid"));
    ASSERT_TRUE(cardid);
    cardid->setText(QStringLiteral("IC05"));
    Q_EMIT cardid->textEdited(cardid->text());
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    user->clear();
    // Index 1 is D002 in the list checked above, the driver whose card was just removed.
    f->cbbempid->setCurrentIndex(1);
    Q_EMIT f->cbbempid->activated(1);
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(scalar(QStringLiteral("select cardid from pub_card where empid = 'D002'")).toString(),
              QStringLiteral("IC05"));
}

TEST_F(VehiclesTest, MixFilterByFactoryAndCode) {
    auto f = open<admin::TfrmPubBom>(1143);
    EXPECT_EQ(f->cbbFactory->currentText(), QStringLiteral("01   总部"));
    // The date pickers start at the week ending today. They decide which tested batches are
    // offered when mix lines are picked, as the batch test below relies on.
    EXPECT_EQ(f->dtpBegin->date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(f->dtpEnd->date(), QDate::currentDate());
    struct Case {
        QString factory;
        QString code;
        QStringList expected;  // factid/formulaid
    };
    // The code matches anywhere and in either case: C30 finds XC30 but not C35-01, and c30 finds
    // the same mixes as C30. An empty factory or code does not restrict. Results are ordered by
    // factory, then code, which is why C25-01 comes before C30-01 although it was seeded after it.
    const Case cases[] = {
        {QStringLiteral("03"), QStringLiteral("C30"), {"03/C30-01", "03/XC30"}},
        {QStringLiteral("01"), QString(), {"01/C25-01", "01/C30-01"}},
        {QString(), QStringLiteral("c30"), {"01/C30-01", "03/C30-01", "03/XC30"}},
    };
    for (const Case& c : cases) {
        // Index 0 is the entry for no particular factory. The others start with the code and three
        // spaces, as in the 01 entry above, so a prefix search finds them without knowing the
        // name.
        f->cbbFactory->setCurrentIndex(
            c.factory.isEmpty()
                ? 0
                : f->cbbFactory->findText(c.factory + QStringLiteral("   "), Qt::MatchStartsWith));
        f->edtFormulaid->setText(c.code);
        f->spdQuery->click();
        QStringList got;
        for (int r = 0; r < f->qryMain.recordCount(); ++r)
            got << f->qryMain.cell(r, f->qryMain.fieldIndex(QStringLiteral("factid"))).toString() +
                       QLatin1Char('/') +
                       f->qryMain.cell(r, f->qryMain.fieldIndex(QStringLiteral("formulaid"))).toString();
        EXPECT_EQ(got, c.expected) << qPrintable(c.factory) << " " << qPrintable(c.code);
    }
    // The lines follow the current mix.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("factid"), QStringLiteral("formulaid")},
                                  {QStringLiteral("03"), QStringLiteral("C30-01")}));
    // C30-01 exists in factories 01 and 03, so the mix is located by both fields. The single
    // quantity 300 is the line seeded for factory 03.
    EXPECT_EQ(column(f->adsBomb, QStringLiteral("qty")), QStringList{"300"});
}

// Checks the defaults of a new mix, then saves it with only its code filled in, and finally
// completes the same record.
TEST_F(VehiclesTest, NewMixStartsWithItsDefaultsAndNeedsItsRequiredFields) {
    auto f = open<admin::TfrmPubBom>(1143);
    f->spdQuery->click();
    f->spdAdd->click();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    const std::pair<const char*, const char*> defaults[] = {{"factid", "01"},     {"lb", "夏季"},
                                                            {"jbff", "机械搅拌"}, {"jdff", "机械振动"},
                                                            {"yhff", "标准养护"}, {"useing", "1"}};
    // Field names are plain ASCII, but the values hold Chinese text and must be read as UTF-8.
    for (const auto& [field, value] : defaults)
        EXPECT_EQ(f->qryMain.value(QString::fromLatin1(field)).toString(), QString::fromUtf8(value)) << field;
    // The dataset keeps the code 01 while the combo box shows the factory's name.
    EXPECT_EQ(f->cbbfactid->currentText(), QStringLiteral("总部"));

    f->qryMain.setValue(QStringLiteral("formulaid"), QStringLiteral("C40-01"));
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    auto* slump = f->pnlMain->findChild<ui::DbEdit*>(QStringLiteral("edtslump"));
    auto* code = f->pnlMain->findChild<ui::DbEdit*>(QStringLiteral("edtformulaid"));
    ASSERT_TRUE(slump && code);
    // Only the editors still empty are marked red: slump has no default and was not filled in,
    // whereas the code was.
    EXPECT_TRUE(slump->styleSheet().contains(QStringLiteral("red")));
    EXPECT_FALSE(code->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QS_BOM where formulaid = 'C40-01'")).toInt(), 0);

    user->clear();
    const std::pair<const char*, QVariant> rest[] = {{"slump", QStringLiteral("180")},
                                                     {"diameter", QStringLiteral("5-25")},
                                                     {"zzl", 2400},
                                                     {"strength", QStringLiteral("C35")},
                                                     {"phb", QStringLiteral("1:1.8:2.9")}};
    for (const auto& [field, value] : rest) f->qryMain.setValue(QString::fromLatin1(field), value);
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // yhff was not entered by the test, so this shows that a default is stored and not merely
    // displayed.
    EXPECT_EQ(scalar(QStringLiteral("select yhff from QS_BOM where factid = '01' and formulaid = 'C40-01'"))
                  .toString(),
              QStringLiteral("标准养护"));
}

// Follows the lines of mix C35-01 of factory 03 from the batch dialog to the table: picking,
// typing a quantity, cancelling a pick and deleting a line. Each stage starts from the rows the
// one before left behind.
TEST_F(VehiclesTest, ThreeChosenBatchesMakeThreeLinesOfTheMixesFactory) {
    // Removes the seeded line of this mix, so every line counted below was made by the test.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from QS_BOMb where formulaid = 'C35-01'")));
    auto f = open<admin::TfrmPubBom>(1143);
    f->cbbFactory->setCurrentIndex(f->cbbFactory->findText(QStringLiteral("03   "), Qt::MatchStartsWith));
    f->spdQuery->click();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("formulaid")}, {QStringLiteral("C35-01")}));
    EXPECT_TRUE(f->adsBomb.isEmpty());

    // Lines change only while their mix is edited.
    f->colmatTestIDPropertiesButtonClick();
    // The button does nothing while the mix is only being viewed, and the grid does not open a
    // line for editing by itself. Both change once spdEdit is clicked.
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    EXPECT_FALSE(f->tvBomb->autoEdit());
    f->spdEdit->click();
    EXPECT_TRUE(f->tvBomb->autoEdit());

    int offered = 0;
    // The handler must be in place before the button is called, because it runs during that call;
    // offered is read right after it. The cast relies on the name given here belonging to this
    // dialog class.
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [&](QDialog& d) {
        auto& dialog = static_cast<forms::TfrmBaseMultiSelect&>(d);
        offered = dialog.qryHelp.recordCount();
        clickRow(*dialog.dtvmain, 0);
        clickRow(*dialog.dtvmain, 1, Qt::ControlModifier);
        clickRow(*dialog.dtvmain, 2, Qt::ControlModifier);
        dialog.btnOk->click();
    });
    f->colmatTestIDPropertiesButtonClick();
    EXPECT_EQ(offered, 3);  // the sample of 2020 lies outside the days
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    // The lines are read from the database before the mix is saved, so the pick itself must
    // already have written them. Sorting by matTestID puts them in the order of the expected
    // lists.
    const db::ResultSet lines = dm->dbcon.select(QStringLiteral(
        "select matTestID, matType, matid, matname, matSpec, vendName, factid, qty from QS_BOMb "
        "where formulaid = 'C35-01' order by matTestID"));
    ASSERT_EQ(lines.rows.size(), 3u);
    const QStringList expected[] = {{"YP1", "水泥", "SN01", "普通硅酸盐水泥", "P.O42.5", "华东水泥厂", "03"},
                                    {"YP2", "黄砂", "HS01", "中砂", "Ⅱ区", "长江砂场", "03"},
                                    {"YP3", "外加剂", "WJ01", "减水剂", "标准型", "新材料公司", "03"}};
    // The first seven columns are compared as text. The last of them, factid 03, comes from the
    // mix, as the samples carry no factory. The eighth, qty, is checked for null on its own.
    for (size_t r = 0; r < 3; ++r) {
        QStringList got;
        for (size_t c = 0; c < 7; ++c) got << lines.rows[r][c].toString();
        EXPECT_EQ(got, expected[r]);
        EXPECT_TRUE(lines.rows[r][7].isNull());  // quantities are still to be typed
    }
    EXPECT_EQ(f->adsBomb.recordCount(), 3);

    // A quantity typed into a line is saved with the mix.
    ASSERT_TRUE(f->adsBomb.locate({QStringLiteral("matid")}, {QStringLiteral("HS01")}));
    f->adsBomb.edit();
    f->adsBomb.setValue(QStringLiteral("qty"), 760);
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("select qty from QS_BOMb where formulaid = 'C35-01' and matid = 'HS01'"))
            .toDouble(),
        760.0);

    // A cancelled pick leaves only the empty line the button started.
    f->spdEdit->click();
    // Replaces the handler that picked three rows, so this time the dialog closes without a
    // choice.
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [](QDialog& d) { d.reject(); });
    f->colmatTestIDPropertiesButtonClick();
    EXPECT_EQ(f->adsBomb.state(), db::Dataset::State::Insert);
    f->spdCancel->click();
    // Cancelling the mix drops the empty line, and both the grid and the table are back at the
    // three picked lines.
    EXPECT_EQ(f->adsBomb.recordCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QS_BOMb where formulaid = 'C35-01'")).toInt(), 3);

    // Ctrl+Del removes a line after asking, while the mix is edited.
    f->spdEdit->click();
    ASSERT_TRUE(f->adsBomb.locate({QStringLiteral("matid")}, {QStringLiteral("WJ01")}));
    // Clears the save message so that only the two questions remain to be compared.
    user->clear();
    // The same key is sent twice: No must keep the line WJ01, Yes must remove it. One line gone
    // after two questions proves both answers were respected.
    for (ui::MsgButton answer : {ui::mbNo, ui::mbYes}) {
        user->answer(answer);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(f->tvBomb, &del);
    }
    EXPECT_EQ(user->texts(), QStringList({QStringLiteral("确定要删除当前记录吗？"),
                                          QStringLiteral("确定要删除当前记录吗？")}));
    EXPECT_EQ(column(f->adsBomb, QStringLiteral("matid")), QStringList({"SN01", "HS01"}));
    // The table already has two lines although the mix is still being edited: deleting a line
    // takes effect at once, without waiting for spdSave.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QS_BOMb where formulaid = 'C35-01'")).toInt(), 2);
}

TEST_F(VehiclesTest, DeletingAMixDeletesItsLines) {
    auto f = open<admin::TfrmPubBom>(1143);
    f->cbbFactory->setCurrentIndex(0);
    f->spdQuery->click();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("factid"), QStringLiteral("formulaid")},
                                  {QStringLiteral("03"), QStringLiteral("C30-01")}));
    // This question is confirmed with OK, while the deletion of a driver or a mix line is
    // confirmed with Yes.
    user->answer(ui::mbOK);
    f->spdDelete->click();
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from QS_BOM where factid = '03' and formulaid = 'C30-01'"))
            .toInt(),
        0);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from QS_BOMb where factid = '03' and formulaid = 'C30-01'"))
            .toInt(),
        0);
    // The line of C35-01 in the same factory must survive, so the lines are removed by mix and not
    // by factory alone.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QS_BOMb where formulaid = 'C35-01'")).toInt(), 1);
}

}  // namespace
