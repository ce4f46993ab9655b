// Fuel sheets on the real databases: the vehicle's work since its last refuelling as the server
// reads it (baselines, trips, pumped volume, limits), the users' fuel-sheet defaults and the
// odometer-baseline screen.
#include "app/UMain.h"
#include "fleet/UVfCheLiangLiChengSheZhi.h"
#include "fleet/UVfYhgl.h"
#include "fleet/UVfYhglCheck.h"
#include "fleet/UVfYhglPrice.h"
#include "framework/db/storedproc.h"
#include "framework/forms/USelectData.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/treeview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

using namespace torva;

namespace {

// Vehicle C01 (limits 120 L, 500 km) has a baseline of 10000 km on 1 November; task sheet S1 of
// 5 November (12 km) carried two of its trips (8 and 9 m³) and one of C02; it pumped 50 m³ on a
// sheet of 1 November and 30 m³ on one of 6 November. C02 has no limits and no refuelling.
constexpr char16_t kFixture[] =
    uR"(insert into pub_car (compid, carid, sycb, useing, zdyl, zdlc) values ('01', 'C01', '01', '1', 120, 500), ('01', 'C02', '01', '1', null, null);
insert into Vf_YhglMx (JYDH, itemid, SBBM, JYSJ, BCJY, BCLC) values ('ST001', 1, 'C01', '2026-11-01 08:00:00', 0, 10000);
insert into pd_shiph (compid, factid, shipid, shipdate, miles) values ('01', '01', 'S0', '20261101', 5), ('01', '01', 'S1', '20261105', 12), ('01', '01', 'S2', '20261106', 7);
insert into pd_shipb (compid, factid, shipid, bodyno, carid, shipqty, shiptime) values
  ('01', '01', 'S1', 1, 'C01', 8, '2026-11-05 10:00:00'), ('01', '01', 'S1', 2, 'C01', 9, '2026-11-05 14:00:00'),
  ('01', '01', 'S1', 3, 'C02', 6, '2026-11-05 15:00:00'), ('01', '01', 'S2', 1, 'C01', 4, '2026-11-06 09:00:00');
insert into PD_ShipC (shipid, carid, qty) values ('S0', 'C01', 50), ('S2', 'C01', 30);)";

// Gives the tests the vehicles and trips of kFixture and three ways to read results as text: run
// for a procedure's refusal, rows for a select and work for a vehicle's figures.
class FuelTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kFixture)));
    }
    // Runs a procedure with the values given; the server's refusal, or empty.
    QString run(const QString& name, const QVariantList& values, db::ResultSet* result = nullptr) {
        // The procedure's own definition supplies names, types, sizes and directions, so callers
        // give plain values in the order of its parameters.
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        EXPECT_TRUE(def) << name.toStdString();
        if (!def)
            return QStringLiteral("no procedure");
        db::StoredProc proc(dm->dbcon, name);
        // Values are matched by position. at() needs a valid index, so a caller has to pass at
        // least as many values as the procedure has parameters.
        for (size_t i = 0; i < def->params.size(); ++i)
            proc.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                          values.at(qsizetype(i)));
        try {
            proc.open();
            // The first result set is moved out. If the procedure returns none, the caller's
            // result is left as it was.
            if (result && !proc.results().empty())
                *result = proc.takeResult();
        } catch (const db::DbError& e) {
            // A refusal is an expected outcome here. It is returned as text so that a test can
            // compare the message, and an empty string means success.
            return e.message();
        }
        return {};
    }
    // Turns each row into one line with its cells separated by blanks. Numbers go through
    // QString::number, so 10000.0 becomes 10000, and padding is trimmed. A null cell leaves an
    // empty text, which shows as two blanks in a row.
    QStringList rows(const QString& sql) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                          : v.toString().trimmed());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    // The vehicle's work up to the time as "tn fltj bsfl htlc sclc scjysj zdyl zdlc".
    QString work(const QString& car, const QDateTime& at) {
        db::ResultSet rs;
        // The refusal takes the place of the figures, so a test can expect a message from this
        // method in the same way as a row of numbers.
        const QString refused = run(QStringLiteral("PVf_ReadSbbmData"), {car, at}, &rs);
        if (!refused.isEmpty())
            return refused;
        EXPECT_EQ(rs.rows.size(), 1u);
        if (rs.rows.empty())
            return {};
        QStringList cells;
        // The order of these names fixes the order of the numbers in the expected texts.
        for (const char* name : {"tn", "fltj", "bsfl", "htlc", "sclc", "scjysj", "zdyl", "zdlc"}) {
            const int col = rs.indexOf(QString::fromLatin1(name));
            EXPECT_GE(col, 0) << name;
            const QVariant v = col >= 0 ? rs.rows[0][size_t(col)] : QVariant();
            // A time is shown as month, day, hour and minute, anything else as a number. A null
            // comes out as 0, so a test that has to tell null from zero must look at the result
            // set itself.
            cells << (v.typeId() == QMetaType::QDateTime
                          ? v.toDateTime().toString(QStringLiteral("MM-dd hh:mm"))
                          : QString::number(v.toDouble()));
        }
        return cells.join(QLatin1Char(' '));
    }
};

// Short form for a full hour in November 2026, the month of all the dates in the fixtures.
QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

// Sheet J9901 of 5 November with two lines of C01 (the first audited by U1) and sheet J9902 of
// 6 November with one line; supplier V9901, fuel Y91, refueller G91 and a second factory 02.
constexpr char16_t kSheets[] =
    uR"(insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '二分厂', 3);
insert into scm_Supplyer (compid, vendid, shortname, longname, vendType) values ('01', 'V9901', '加油站', '城东加油站', '油品');
insert into pub_BaseData (idnum, ctype, code, codename, compid) values (99001, '油品编码', 'Y91', '0#柴油', '01'), (99002, '加油工编码', 'G91', '赵加油', '01');
insert into Vf_YhglZd (JYDH, JYRQ, factid, compid) values ('J9901', '2026-11-05 00:00:00', '01', '01'), ('J9902', '2026-11-06 00:00:00', '01', '01');
insert into Vf_YhglMx (JYDH, itemid, SBBM, CSBM, YHBM, GRBM, JYSJ, BCJY, SCLC, BCLC, shjg, shry, shrq) values
  ('J9901', 1, 'C01', 'V1', 'Y1', 'G1', '2026-11-05 09:00:00', 40, 10000, 10300, '1', 'U1', '2026-11-05 18:00:00'),
  ('J9901', 2, 'C01', 'V9901', 'Y91', 'G91', '2026-11-05 15:00:00', 30, 10300, 10500, null, null, null),
  ('J9902', 1, 'C02', 'V9901', 'Y91', 'G91', '2026-11-06 09:00:00', 30, 500, 800, null, null, null);)";

// Adds fuel sheets on top of the vehicles and trips. The sheets contain refuellings of C01, which
// is why the tests of the bare procedure use FuelTest instead.
class FuelScreenTest : public FuelTest {
protected:
    void SetUp() override {
        FuelTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kSheets)));
    }
    // Opens the screen of the node on the sheets of November.
    template <class Screen>
    std::unique_ptr<Screen> openSheets(int node) {
        auto form = test::openMenuScreen<Screen>(*dm, node);
        if (!form)
            return form;
        // The filter is set before the query because the screen opens with a range around today,
        // which need not include the sheets of 5 and 6 November.
        form->filter.from->setValue(at(1, 0));
        form->filter.to->setValue(at(30, 0));
        form->spdQueryClick();
        // Later steps act on the current sheet, so the form is handed over standing on J9901,
        // whose first line is audited and whose second is not.
        EXPECT_TRUE(form->qryMain.locate({QStringLiteral("JYDH")}, {QStringLiteral("J9901")}));
        return form;
    }
    // The next pick dialog chooses the row of the key.
    void willPick(const QString& key) {
        // This only registers what to do; it runs when the dialog opens, after this method has
        // returned. The key is therefore captured by value.
        user->onDialog(QStringLiteral("frmSelectData"), [key](QDialog& d) {
            auto& s = static_cast<forms::TfrmSelectData&>(d);
            // The query has to fill the list before a row can be located. The double click on that
            // row then picks it, as a user would do.
            s.btnQuery->click();
            ASSERT_TRUE(s.qryQuery.locate({s.KeyField}, {key}));
            s.dgvSelCellDblClick();
        });
    }
};

TEST_F(FuelTest, WorkSinceTheBaselineAndThenSinceTheLaterRefuelling) {
    // By 5 November 20:00 C01 has made two trips with 8 + 9 = 17 m³ on a 12 km sheet, so 2 * 12 =
    // 24 km. The 50 m³ pumped on the sheet of 1 November are not counted after that day's baseline
    // at 08:00.
    EXPECT_EQ(work(QStringLiteral("C01"), at(5, 20)), QStringLiteral("2 17 0 24 10000 11-01 08:00 120 500"));
    // One day later the trip of S2 is added: 17 + 4 = 21 m³ and 24 + 7 = 31 km, and the 30 m³
    // pumped on the sheet of 6 November now count.
    EXPECT_EQ(work(QStringLiteral("C01"), at(6, 20)), QStringLiteral("3 21 30 31 10000 11-01 08:00 120 500"));

    // A refuelling at 12:00 falls between the two trips of 5 November and splits the work of one
    // task sheet.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into Vf_YhglMx (JYDH, itemid, SBBM, JYSJ, BCJY, BCLC) "
                                            "values ('01JY261105001', 1, 'C01', :t, 40, 10200)"),
                             {{QStringLiteral("t"), at(5, 12)}}));
    // Only the trip after the refuelling counts; the refuelling before 12:00 still sees the baseline.
    EXPECT_EQ(work(QStringLiteral("C01"), at(5, 20)), QStringLiteral("1 9 0 12 10200 11-05 12:00 120 500"));
    // From 12:00 on there are the trips of 9 and 4 m³, 13 in all, and 12 + 7 = 19 km; the last
    // reading is now 10200.
    EXPECT_EQ(work(QStringLiteral("C01"), at(6, 20)), QStringLiteral("2 13 30 19 10200 11-05 12:00 120 500"));
    // Asked for 11:00, the procedure must leave out what came later: one trip of 8 m³ and the
    // baseline reading of 10000.
    EXPECT_EQ(work(QStringLiteral("C01"), at(5, 11)), QStringLiteral("1 8 0 12 10000 11-01 08:00 120 500"));
}

TEST_F(FuelTest, VehicleWithoutRefuellingReadsZeroAndAnUnknownOneIsRefused) {
    db::ResultSet rs;
    EXPECT_EQ(run(QStringLiteral("PVf_ReadSbbmData"), {QStringLiteral("C02"), at(6, 20)}, &rs), QString());
    ASSERT_EQ(rs.rows.size(), 1u);
    // The null is checked in the result set, since the text made by work shows 0 for a null time
    // as well as for a zero.
    EXPECT_TRUE(rs.rows[0][size_t(rs.indexOf(QStringLiteral("scjysj")))].isNull());
    // C02 has its one trip of 6 m³ on S1, 12 km. Last reading, last time and both limits come out
    // as 0 because the vehicle has none of them.
    EXPECT_EQ(work(QStringLiteral("C02"), at(6, 20)), QStringLiteral("1 6 0 12 0 0 0 0"));
    EXPECT_EQ(work(QStringLiteral("X9"), at(6, 20)), QStringLiteral("设备编码X9不存在！"));
}

// The last value tells the procedure what to do: 1 stores the codes of a given line as the user's
// defaults, 2 reads them back.
TEST_F(FuelTest, DefaultsAreKeptPerUserAndFactoryFromALine) {
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Vf_YhglMx (JYDH, itemid, SBBM, CSBM, YHBM, GRBM) values "
                                      "('J1', 1, 'C01', 'V1', 'Y1', 'G1'), "
                                      "('J1', 2, 'C01', 'V2', 'Y2', 'G2')")));
    // Reading needs no sheet and no line, so both are passed empty. Several rows would be joined
    // by commas, which makes a second set of defaults visible in the comparison.
    const auto defaults = [&](const QString& user, const QString& factid) {
        db::ResultSet rs;
        EXPECT_EQ(run(QStringLiteral("PVf_SaveYhDefault"),
                      {QStringLiteral("01"), factid, QString(), user, QString(), 2}, &rs),
                  QString());
        QStringList out;
        for (const db::Row& r : rs.rows) out << r[0].toString() + r[1].toString() + r[2].toString();
        return out.join(QLatin1Char(','));
    };
    // Nothing has been stored yet, and reading must then give no row instead of a refusal.
    EXPECT_EQ(defaults(QStringLiteral("U1"), QStringLiteral("01")), QString());
    for (const char* item : {"1", "2"})
        EXPECT_EQ(run(QStringLiteral("PVf_SaveYhDefault"),
                      {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("J1"), QStringLiteral("U1"),
                       QString::fromLatin1(item), 1}),
                  QString());
    // Both lines were saved in turn, and just the codes of the second are left: a new save
    // replaces the user's defaults and adds no further row.
    EXPECT_EQ(defaults(QStringLiteral("U1"), QStringLiteral("01")), QStringLiteral("V2Y2G2"));
    // Another factory, or another user in the same factory, must not see these defaults.
    EXPECT_EQ(defaults(QStringLiteral("U1"), QStringLiteral("02")), QString());
    EXPECT_EQ(defaults(QStringLiteral("U2"), QStringLiteral("01")), QString());
    EXPECT_EQ(run(QStringLiteral("PVf_SaveYhDefault"),
                  {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("J1"), QStringLiteral("U1"),
                   QStringLiteral("9"), 1}),
              QStringLiteral("加油明细不存在！"));
}

TEST_F(FuelTest, BaselineScreenRefusesTimesNotAfterTheVehiclesLastBaseline) {
    auto form = test::openMenuScreen<fleet::TfrmVfCheLiangLiChengSheZhi>(*dm, 7152);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    // The one record is the baseline of C01 from the fixture.
    ASSERT_EQ(form->qryMain.recordCount(), 1);

    // The stored baseline itself is found when it is saved again at its own time.
    form->spdEditClick();
    user->clear();
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"加油时间输入错误！(已经存在此加油时间之后的加油数据)"}));
    form->spdCancelClick();

    form->spdAddClick();
    form->qryMain.setValue(QStringLiteral("SBBM"), QStringLiteral("C01"));
    // 07:00 is an hour before the stored baseline of 1 November 08:00, so the save is refused.
    form->qryMain.setValue(QStringLiteral("JYSJ"), at(1, 7));
    form->qryMain.setValue(QStringLiteral("BCLC"), 9000);
    user->clear();
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"加油时间输入错误！(已经存在此加油时间之后的加油数据)"}));
    // The refused record is still being edited, so changing the time alone is enough. 2 November
    // lies after the baseline and is accepted, although the reading of 9000 is lower than the
    // stored 10000.
    form->qryMain.setValue(QStringLiteral("JYSJ"), at(2, 7));
    user->clear();
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"保存成功！"}));
    EXPECT_EQ(rows(QStringLiteral("select itemid, sbbm, cast(bclc as integer), cast(bcjy as integer) from "
                                  "Vf_YhglMx where jydh = 'ST001' order by itemid")),
              QStringList({"1 C01 10000 0", "2 C01 9000 0"}));
    EXPECT_EQ(form->qryMain.recordCount(), 2);
}

// Follows one sheet from its header to two stored lines. The script's own J99 lines are removed
// first because their later readings of C01 would take the place of the baseline.
TEST_F(FuelScreenTest, NewLineTakesTheDefaultsFetchesTheVehiclesWorkAndStoresItsFigures) {
    // Only the baseline precedes the refuellings of this test.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Vf_YhglMx where JYDH like 'J99%'")));
    // The defaults must be in the table before the form is made, since the screen has already read
    // them when it opens.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Vf_YhglDefault (compid, factid, userid, gycs, ypbm, grbm) "
                                      "values (:c, :f, :u, 'V9901', 'Y91', 'G91')"),
                       {{QStringLiteral("c"), dm->CompID},
                        {QStringLiteral("f"), dm->FactID},
                        {QStringLiteral("u"), dm->UserID}}));
    auto form = test::openMenuScreen<fleet::TfrmVfYhgl>(*dm, 7150);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->DefaultSupplier + form->DefaultFuel + form->DefaultRefueller,
              QStringLiteral("V9901Y91G91"));
    EXPECT_EQ(form->filter.to->value().date(), QDate::currentDate());
    // The screen opens on the last 30 days up to today.
    EXPECT_EQ(form->filter.from->value().date(), QDate::currentDate().addDays(-30));
    form->spdQueryClick();
    form->spdAddClick();
    const QString jydh = form->qryMain.value(QStringLiteral("JYDH")).toString();
    // The number is given on adding and starts with the factory followed by JY.
    EXPECT_TRUE(jydh.startsWith(dm->FactID + QStringLiteral("JY"))) << jydh.toStdString();
    user->clear();
    // The header is stored before the first line is begun.
    form->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList({"保存成功！"}));

    form->btnDetailWidth->click();
    ASSERT_EQ(form->dstDetail.state(), db::Dataset::State::Insert);
    EXPECT_EQ(form->dstDetail.value(QStringLiteral("CSBM")).toString(), QStringLiteral("V9901"));
    // The time is preset from the clock. A minute is allowed for the steps in between, so a slow
    // run does not fail.
    EXPECT_LE(form->dstDetail.value(QStringLiteral("JYSJ")).toDateTime().secsTo(QDateTime::currentDateTime()),
              60);
    // The preset time is replaced by 5 November 20:00, the moment for which the vehicle's work is
    // known: two trips, 17 m³ and 24 km.
    form->dstDetail.setValue(QStringLiteral("JYSJ"), at(5, 20));

    // One or two characters fetch nothing; an unknown vehicle is shown and changes nothing.
    form->dstDetail.setValue(QStringLiteral("SBBM"), QStringLiteral("C0"));
    user->clear();
    // Leaving the field is what triggers the fetch; setting the value alone does not do it, so the
    // test calls the handler after each change it wants fetched.
    form->SBBMExit();
    EXPECT_TRUE(user->texts().isEmpty());
    form->dstDetail.setValue(QStringLiteral("SBBM"), QStringLiteral("X99"));
    form->SBBMExit();
    EXPECT_EQ(user->texts(), QStringList({"产生异常:设备编码X99不存在！"}));
    // The failed fetch must not leave a last reading behind that belongs to no vehicle.
    EXPECT_TRUE(form->dstDetail.value(QStringLiteral("SCLC")).isNull());

    form->dstDetail.setValue(QStringLiteral("SBBM"), QStringLiteral("C01"));
    user->clear();
    form->SBBMExit();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join('|').toStdString();
    // The limits of C01 come with the same fetch as its work.
    EXPECT_EQ(form->MaxFuel, 120);
    EXPECT_EQ(form->MaxDistance, 500);
    form->dstDetail.setValue(QStringLiteral("BCJY"), 40);
    form->dstDetail.setValue(QStringLiteral("BCLC"), 10300);
    form->BCLCExit();
    // 10300 - 10000 = 300 km on 40 L gives 300 / 40 = 7.5 km per litre.
    EXPECT_DOUBLE_EQ(form->dstDetail.value(QStringLiteral("MSXC")).toDouble(), 7.5);
    form->BitBtnSave->click();
    EXPECT_EQ(user->texts(), QStringList({"数据保存成功！"}));
    // The line must keep the fetched work as well as the figures worked out from it: 300 km, 7.5
    // and 40 / 300 = 0.13, the last two stored here as 750 and 13. Rounding before the cast keeps
    // a value just below a whole number from being cut down by one.
    EXPECT_EQ(
        rows(QStringLiteral("select itemid, sbbm, csbm, cast(sclc as integer), cast(sjlc as integer), "
                            "cast(round(msxc * 100) as integer), cast(round(mkhy * 100) as integer), tn, "
                            "cast(fltj as integer), cast(htlc as integer) from Vf_YhglMx "
                            "where jydh = '%1'")
                 .arg(jydh)),
        QStringList({"1 C01 V9901 10000 300 750 13 2 17 24"}));

    // Over the vehicle's limit the line stays unsaved; the limits are those of the line's own
    // vehicle when it is checked, so another vehicle without limits passes.
    form->btnDetailWidth->click();
    form->dstDetail.setValue(QStringLiteral("JYSJ"), at(6, 20));
    form->dstDetail.setValue(QStringLiteral("SBBM"), QStringLiteral("C01"));
    form->SBBMExit();
    // The last reading is now that of the line just saved, no longer the baseline's 10000.
    EXPECT_DOUBLE_EQ(form->dstDetail.value(QStringLiteral("SCLC")).toDouble(), 10300);
    // 130 L is over the limit of 120, while 10400 - 10300 = 100 km is well within 500, so the fuel
    // limit alone is the reason for the refusal.
    form->dstDetail.setValue(QStringLiteral("BCJY"), 130);
    form->dstDetail.setValue(QStringLiteral("BCLC"), 10400);
    user->clear();
    form->BitBtnSave->click();
    EXPECT_EQ(user->texts(), QStringList({"本次加油数据不能大于最大加油量: 120.00"}));
    EXPECT_EQ(form->dstDetail.state(), db::Dataset::State::Insert);
    // SBBMExit is not called after this change. The save has to look up the limits of C02 itself;
    // with those last fetched for C01 the 130 L would be refused again.
    form->dstDetail.setValue(QStringLiteral("SBBM"), QStringLiteral("C02"));
    user->clear();
    form->BitBtnSave->click();
    EXPECT_EQ(user->texts(), QStringList({"数据保存成功！"}));
    EXPECT_EQ(
        rows(
            QStringLiteral("select itemid, sbbm from Vf_YhglMx where jydh = '%1' order by itemid").arg(jydh)),
        QStringList({"1 C01", "2 C02"}));
}

TEST_F(FuelScreenTest, PicksWriteOnlyIntoALineBeingEdited) {
    auto form = openSheets<fleet::TfrmVfYhgl>(7150);
    ASSERT_TRUE(form);
    // No line is being edited yet, so the button must not even open its dialog.
    form->btnCSBM->click();
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    form->btnDetailWidth->click();
    // Each pick has its own button, target field and key; the keys are those of the supplier, fuel
    // type, refueller and vehicle in the fixtures.
    const std::tuple<QToolButton*, const char*, const char*> picks[] = {{form->btnCSBM, "CSBM", "V9901"},
                                                                        {form->btnYHBM, "YHBM", "Y91"},
                                                                        {form->btnGRBM, "GRBM", "G91"},
                                                                        {form->btnSBBM, "SBBM", "C01"}};
    for (const auto& [button, field, key] : picks) {
        SCOPED_TRACE(field);
        // The handler is set up again before each click, because each pick needs another key.
        willPick(QString::fromLatin1(key));
        button->click();
        EXPECT_EQ(form->dstDetail.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(key));
    }
    // The vehicle picked is fetched as if typed: the sheet's second line is its last refuelling.
    EXPECT_DOUBLE_EQ(form->dstDetail.value(QStringLiteral("SCLC")).toDouble(), 10500);
    // A message here would mean that one of the picks or the fetch for the vehicle was refused.
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join('|').toStdString();
}

TEST_F(FuelScreenTest, AuditedLinesGuardTheirLineAndSheetAndASheetGoesWithItsLines) {
    auto form = openSheets<fleet::TfrmVfYhgl>(7150);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->dstDetail.recordCount(), 2);
    const QString audited = QStringLiteral("本笔加油数据已经审核，不能再编辑!");
    // The form stands on the first line of J9901, which is audited. That one line blocks editing
    // the sheet, deleting the sheet and deleting the line, all with the same message.
    for (QToolButton* button : {form->spdEdit, form->spdDelete, form->SpeedButton1}) {
        user->clear();
        button->click();
        EXPECT_EQ(user->texts(), QStringList({audited})) << button->objectName().toStdString();
    }
    EXPECT_FALSE(form->qryMain.editing());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from Vf_YhglMx where jydh = 'J9901'")),
              QStringList({"2"}));

    // 保存为默认值 keeps the focused line's codes; the unaudited line is deleted after the question.
    form->dstDetail.last();
    // The current line is now the second one, whose supplier, fuel and refueller codes differ from
    // those of the first, so the stored defaults show which line was read.
    form->SpeedButton3->click();
    EXPECT_EQ(rows(QStringLiteral("select gycs, ypbm, grbm from Vf_YhglDefault")),
              QStringList({"V9901 Y91 G91"}));
    user->clear();
    // Deleting a line asks for yes, whereas deleting a whole sheet further down asks for OK; the
    // wrong answer would not confirm the question.
    user->answer(ui::mbYes);
    form->SpeedButton1->click();
    EXPECT_EQ(user->texts(), QStringList({"确定要删除第2行吗?"}));
    EXPECT_EQ(form->dstDetail.recordCount(), 1);

    // A line whose figures fail stays, and the check writes nothing into it.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Vf_YhglMx set BCLC = 500 where JYDH = 'J9902'")));
    // The figures were changed in the database, to a reading of 500 against a last reading of 500.
    // Moving to the sheet loads its line with them, and a distance of 0 is refused.
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("JYDH")}, {QStringLiteral("J9902")}));
    user->clear();
    form->SpeedButton1->click();
    EXPECT_EQ(user->texts(), QStringList({"请输入正确的加油数据!(本次里程不能小于上次里程!)"}));
    EXPECT_FALSE(form->dstDetail.editing());
    // SJLC was null in the script and must still be null: the check works out its figures without
    // writing them to a line it refuses.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from Vf_YhglMx where JYDH = 'J9902' and SJLC is null")),
              QStringList({"1"}));

    user->clear();
    user->answer(ui::mbOK);
    // The sheet itself can go although its line has figures that fail; that check stands in the
    // way of deleting the single line only.
    form->spdDelete->click();
    // J9902 must be missing here altogether. A line left behind would show up as a group of its
    // own, while J9901 still has the one audited line.
    EXPECT_EQ(
        rows(QStringLiteral("select jydh, count(*) from Vf_YhglMx where jydh like 'J99%' group by jydh")),
        QStringList({"J9901 1"}));
    EXPECT_EQ(rows(QStringLiteral("select jydh from Vf_YhglZd where jydh like 'J99%'")),
              QStringList({"J9901"}));
}

// The audit screen uses the members of the entry screen for other purposes: btnDetailWidth,
// BitBtnEdit, SpeedButton1 and BitBtnSave now move to the first, previous, next and last line.
TEST_F(FuelScreenTest, AuditMovesThroughTheLinesAndKeepsTheFirstAuditor) {
    auto form = openSheets<fleet::TfrmVfYhglCheck>(7151);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("油耗管理审核"));
    EXPECT_EQ(form->btnDetailWidth->text(), QStringLiteral("首项(&F)"));
    ASSERT_EQ(form->dstDetail.recordCount(), 2);
    // Gives the new position after a click, or the message if the move was refused. Positions
    // count from 0, so the two lines are 0 and 1.
    const auto moved = [&](QToolButton* button) {
        user->clear();
        button->click();
        return user->texts().isEmpty() ? QString::number(form->dstDetail.recNo()) : user->texts().join('|');
    };
    EXPECT_EQ(moved(form->btnDetailWidth), QStringLiteral("已经是第一条记录！"));
    EXPECT_EQ(moved(form->SpeedButton1), QStringLiteral("1"));
    EXPECT_EQ(moved(form->SpeedButton1), QStringLiteral("已经是最后一条记录！"));
    EXPECT_EQ(moved(form->BitBtnEdit), QStringLiteral("0"));
    EXPECT_EQ(moved(form->BitBtnEdit), QStringLiteral("已经是第一条记录！"));
    EXPECT_EQ(moved(form->BitBtnSave), QStringLiteral("1"));

    // Only the audit fields take typing; a refusal needs a remark.
    form->SpeedButton3->click();
    // SpeedButton3 starts the audit of the line. The fuel figures stay locked, the remark opens,
    // and the result is preset to 1, although nothing was stored for this line.
    ASSERT_TRUE(form->dstDetail.editing());
    EXPECT_TRUE(form->edtBCJY->isReadOnly());
    EXPECT_FALSE(form->edtShsm->isReadOnly());
    EXPECT_EQ(form->dstDetail.value(QStringLiteral("shjg")).toString(), QStringLiteral("1"));
    form->dstDetail.setValue(QStringLiteral("shjg"), QStringLiteral("0"));
    user->clear();
    // On this screen BitBtnCancel saves the audit. The refusal without a remark leaves the line in
    // edit, so the remark can still be added.
    form->BitBtnCancel->click();
    EXPECT_EQ(user->texts(), QStringList({"请输入审核意见！"}));
    ASSERT_TRUE(form->dstDetail.editing());
    form->dstDetail.setValue(QStringLiteral("shsm"), QStringLiteral("油耗偏高"));
    form->BitBtnCancel->click();
    EXPECT_FALSE(form->dstDetail.editing());
    // Result and remark come first and auditor and time last, because the comparison below cuts
    // the text after its second part.
    const QString stamp =
        QStringLiteral("select shjg, shsm, shry, shrq from Vf_YhglMx where jydh = 'J9901' and itemid = 2");
    const QStringList first = rows(stamp);
    ASSERT_EQ(first.size(), 1);
    // The time at the end comes from the clock, so only the part before it can be compared with a
    // fixed text.
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("0 油耗偏高 ") + dm->UserID + QLatin1Char(' ')))
        << first[0].toStdString();

    // A second user now audits the same line. The user is changed on dm, from which the screen
    // takes the auditor.
    dm->UserID = QStringLiteral("U9");
    form->SpeedButton3->click();
    form->dstDetail.setValue(QStringLiteral("shjg"), QStringLiteral("1"));
    form->BitBtnCancel->click();
    const QStringList second = rows(stamp);
    ASSERT_EQ(second.size(), 1);
    // section with 2 gives everything from the third part on, which is the auditor and the time.
    // This works as long as the remark contains no blank. Both must be the same as after the first
    // audit, while the result changes to 1.
    EXPECT_EQ(second[0].section(QLatin1Char(' '), 2), first[0].section(QLatin1Char(' '), 2));
    EXPECT_TRUE(second[0].startsWith(QStringLiteral("1 "))) << second[0].toStdString();

    // 取消 drops the change.
    form->SpeedButton3->click();
    form->dstDetail.setValue(QStringLiteral("shsm"), QStringLiteral("x"));
    // BitBtn1 is the button that drops the edit on this screen.
    form->BitBtn1->click();
    EXPECT_FALSE(form->dstDetail.editing());
}

TEST_F(FuelScreenTest, AuditIsRefusedInAClosedStoresMonthOfTheStoredSheetDate) {
    // The closing record covers November 2026 for factory 01, and so the 5 November of sheet
    // J9901.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) "
                                      "values ('GZ9901', '2', '202611', '01', '01')")));
    auto form = openSheets<fleet::TfrmVfYhglCheck>(7151);
    ASSERT_TRUE(form);
    // The header's edit buffer moved to an open month does not open the stored one.
    form->qryMain.edit();
    // 1 December would be an open month. A check that read the date from the header's buffer would
    // let the audit through.
    form->qryMain.setValue(QStringLiteral("JYRQ"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    user->clear();
    form->SpeedButton3->click();
    EXPECT_EQ(user->texts(), QStringList({"已经关帐，不允许再编辑！"}));
    EXPECT_FALSE(form->dstDetail.editing());
    // Drops the changed date, so the second attempt differs from the first in the closing record
    // alone.
    form->qryMain.cancel();
    // Once the month is open again the line goes to edit.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = 'GZ9901'")));
    user->clear();
    // The form was not opened again, so the month has to be checked at each click and not just
    // once when the screen opens.
    form->SpeedButton3->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join('|').toStdString();
    EXPECT_TRUE(form->dstDetail.editing());
}

// A sheet never gets an empty number: without a numbering rule for the caption (the entry's rule
// removed; the audit has none) 新增 then 保存, or leaving with 是, is refused with the required-field
// message and nothing is stored; with the rule the same steps save a numbered sheet.
TEST_F(FuelScreenTest, SheetWithoutANumberIsRefusedOnBothScreens) {
    const QString required = QStringLiteral("红色部分为必输项，不能为空");
    // Null, an empty text and blanks all count as an empty number here.
    const QString emptyNumbers =
        QStringLiteral("select count(*) from Vf_YhglZd where coalesce(trim(JYDH), '') = ''");
    // The case with the rule has to come first: the rule is deleted in the second pass and stays
    // deleted for the rest of the test.
    const struct {
        int node;
        bool rule;
    } cases[] = {{7150, true}, {7150, false}, {7151, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        if (!c.rule) {
            EXPECT_DB(
                dm->dbcon.exec(QStringLiteral("delete from SYS_MaxNo where frmcaption = '加油单录入'")));
        }
        // The audit screen is derived from the entry screen, so one form type can serve for both
        // nodes.
        auto form = openSheets<fleet::TfrmVfYhgl>(c.node);
        ASSERT_TRUE(form);
        form->spdAdd->click();
        ASSERT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
        // Read before the save, because the number has to be given, or left out, on adding.
        const QString jydh = form->qryMain.value(QStringLiteral("JYDH")).toString().trimmed();
        user->clear();
        form->spdSave->click();
        if (c.rule) {
            EXPECT_EQ(user->texts(), QStringList({"保存成功！"}));
            EXPECT_TRUE(jydh.startsWith(dm->FactID + QStringLiteral("JY"))) << jydh.toStdString();
            EXPECT_EQ(rows(QStringLiteral("select count(*) from Vf_YhglZd where JYDH = '%1'").arg(jydh)),
                      QStringList({"1"}));
            // The checks below this point are for a sheet without a number.
            continue;
        }
        EXPECT_TRUE(jydh.isEmpty()) << jydh.toStdString();
        EXPECT_EQ(user->texts(), QStringList({required}));
        // The refused sheet stays in edit, which is why leaving the screen brings up the question
        // about saving.
        EXPECT_TRUE(form->qryMain.editing());
        user->clear();
        // Yes leads to another attempt to save, and this must be refused with the same message
        // instead of storing the sheet on the way out.
        user->answer(ui::mbYes);
        form->spdQuit->click();
        EXPECT_EQ(user->texts(), QStringList({QStringLiteral("数据已有修改，是否保存？"), required}));
        EXPECT_EQ(rows(emptyNumbers), QStringList({"0"}));
        // Drops the unsaved sheet before the form is destroyed at the end of the pass.
        form->spdCancel->click();
    }
}

// The seeded administrator adds fuel sheets on 加油单录入 but not on 油耗管理审核, which audits the
// lines of sheets already there.
TEST_F(FuelScreenTest, SeededAdministratorHasNoAddOnTheAudit) {
    // With the flag cleared the main window asks for a login, and the rights then come from the
    // stored user instead of the flags that the other tests pass in. The handler must be
    // registered before the window exists.
    dm->LoggedIn = false;
    user->onDialog(QStringLiteral("frmSysLogin"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtUser"))->setText(QStringLiteral("0001"));
        d.findChild<QLineEdit*>(QStringLiteral("edtPwd"))->setText(QString::fromLatin1(test::kAdminPassword));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    app::TfrmMain m(*dm);
    m.show();
    // The main window ends itself if the login fails, and there would then be no menu to work
    // with.
    ASSERT_FALSE(m.terminated());
    for (const auto& [text, adds] : {std::pair{"加油单录入", true}, std::pair{"油耗管理审核", false}}) {
        SCOPED_TRACE(text);
        QTreeWidgetItem* node = nullptr;
        // The whole tree is searched by text, since the row may sit at any depth. The loop ends at
        // the first match.
        for (QTreeWidgetItemIterator it(m.tvMenu); *it && !node; ++it)
            if ((*it)->text(0) == QString::fromUtf8(text))
                node = *it;
        ASSERT_TRUE(node);
        m.tvMenu->setCurrentItem(node);
        m.tvMenuDblClick();
        QMdiSubWindow* sub = m.mdi->activeSubWindow();
        // The cast also succeeds for the audit screen, which is derived from TfrmVfYhgl. Without
        // an active window the pointer is null and the next check stops the test.
        auto* screen = sub ? qobject_cast<fleet::TfrmVfYhgl*>(sub->widget()) : nullptr;
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->windowTitle(), QString::fromUtf8(text));
        // Edit has to show on both screens, so a missing add button is a matter of that one right
        // and not of a screen without rights.
        EXPECT_EQ(!screen->spdAdd->isHidden(), adds);
        EXPECT_FALSE(screen->spdEdit->isHidden());
    }
}

TEST_F(FuelScreenTest, PriceDialogKeepsPricesFuelTypesAndRefuellersOfTheCompany) {
    // The price of company 02 is dated 2099, so it lies after any date used below. It would turn
    // up in the counts if the query left out the company.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Vf_Yhgl_Price (compid, factid, csbm, ypbm, gyrq, price) values "
                       "('01', '01', 'V9901', 'Y91', '2026-01-01 00:00:00', 7.1), ('02', '01', 'V9901', "
                       "'Y91', '2099-01-01 00:00:00', 9)")));
    auto form = test::openMenuScreen<fleet::TfrmVfYhglPrice>(*dm, 7153);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dtGyrq->value().date(), QDate::currentDate());
    EXPECT_EQ(form->pgcMain->tabText(2), QStringLiteral("厂商加油工设置"));
    EXPECT_EQ(form->qryYpbm.recordCount(), 1);
    EXPECT_EQ(form->qryJyg.recordCount(), 1);

    // A new fuel type and refueller are stamped with their list, company and a number of their own.
    EXPECT_DB(form->qryYpbm.append());
    form->qryYpbm.setValue(QStringLiteral("code"), QStringLiteral("Y92"));
    form->qryYpbm.setValue(QStringLiteral("codename"), QStringLiteral("92#汽油"));
    EXPECT_DB(form->qryYpbm.post());
    EXPECT_DB(form->qryJyg.append());
    form->qryJyg.setValue(QStringLiteral("code"), QStringLiteral("G92"));
    // Holds each column's button handler as a member pointer with the field it fills and the key
    // to pick. The first key, Y92, is the fuel type posted just above, so that pick also shows it
    // can be chosen at once.
    const std::tuple<void (fleet::TfrmVfYhglPrice::*)(), const char*, const char*> jygPicks[] = {
        {&fleet::TfrmVfYhglPrice::cxGridDBColumn1PropertiesButtonClick, "prop1", "Y92"},
        {&fleet::TfrmVfYhglPrice::cxGridDBColumn3PropertiesButtonClick, "prop2", "V9901"},
        {&fleet::TfrmVfYhglPrice::cxGridDBColumn5PropertiesButtonClick, "prop3", "01"}};
    for (const auto& [pick, field, key] : jygPicks) {
        willPick(QString::fromLatin1(key));
        EXPECT_DB(((*form).*pick)());
        EXPECT_EQ(form->qryJyg.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(key));
    }
    EXPECT_DB(form->qryJyg.post());
    // 99002 is the highest number in the script, so a larger one is newly given. Y92 has no prop
    // values: its three empty cells leave four blanks between 01 and new.
    EXPECT_EQ(rows(QStringLiteral("select ctype, code, compid, prop1, prop2, prop3, "
                                  "case when idnum > 99002 then 'new' else 'old' end from pub_BaseData "
                                  "where code in ('Y92', 'G92') order by code")),
              QStringList({"加油工编码 G92 01 Y92 V9901 01 new", "油品编码 Y92 01    new"}));

    // The query reads the company's prices from the date on; a new price is stamped.
    form->SpeedButton1->click();
    // The query starts from today, and the company's only price began on 1 January 2026.
    EXPECT_EQ(form->qryPrice.recordCount(), 0);
    form->dtGyrq->setValue(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    // The entries begin with their code, so a search by prefix finds them whatever name follows. A
    // code not found would give -1 and clear the choice.
    form->cbbSupplier->setCurrentIndex(
        form->cbbSupplier->findText(QStringLiteral("V9901"), Qt::MatchStartsWith));
    form->cbbFuel->setCurrentIndex(form->cbbFuel->findText(QStringLiteral("Y91"), Qt::MatchStartsWith));
    form->SpeedButton1->click();
    EXPECT_EQ(form->qryPrice.recordCount(), 1);
    // The stored price belongs to factory 01. Choosing 02 must therefore empty the list, while
    // supplier, fuel and date stay as they were.
    form->cbbFactory->setCurrentIndex(form->cbbFactory->findText(QStringLiteral("02"), Qt::MatchStartsWith));
    form->SpeedButton1->click();
    EXPECT_EQ(form->qryPrice.recordCount(), 0);
    EXPECT_DB(form->qryPrice.append());
    const std::tuple<void (fleet::TfrmVfYhglPrice::*)(), const char*, const char*> pricePicks[] = {
        {&fleet::TfrmVfYhglPrice::btvDtlPriceColumn1PropertiesButtonClick, "factid", "01"},
        {&fleet::TfrmVfYhglPrice::btvDtlPriceColumn3PropertiesButtonClick, "csbm", "V9901"},
        {&fleet::TfrmVfYhglPrice::btvDtlPriceColumn7PropertiesButtonClick, "ypbm", "Y92"}};
    // The picks work on the new record just appended and fill in factory, supplier and fuel in
    // turn.
    for (const auto& [pick, field, key] : pricePicks) {
        willPick(QString::fromLatin1(key));
        EXPECT_DB(((*form).*pick)());
        EXPECT_EQ(form->qryPrice.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(key));
    }
    form->qryPrice.setValue(QStringLiteral("gyrq"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    form->qryPrice.setValue(QStringLiteral("price"), 8.05);
    EXPECT_DB(form->qryPrice.post());
    // Company and user were not set by the test and must have been stamped on saving. The price is
    // compared as 805, rounded before the cast so that a binary fraction cannot turn 8.05 into
    // 804.
    EXPECT_EQ(
        rows(QStringLiteral("select compid, factid, csbm, ypbm, cast(round(price * 100) as integer), updid "
                            "from Vf_Yhgl_Price where ypbm = 'Y92'")),
        QStringList({QStringLiteral("01 01 V9901 Y92 805 ") + dm->UserID}));
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join('|').toStdString();
}

// Needs no database, because CheckJiaYouShuJu works on the figures alone. They are given in the
// order fuel, last reading, this reading, audited, fuel limit and distance limit.
TEST(FuelLineCheck, RunsItsChecksInOrder) {
    struct Case {
        fleet::FuelLineFigures line;
        const char* refusal;
        double sjlc, msxc, mkhy;
    };
    // The audited line also has no fuel and no distance, so its message shows that the audit is
    // checked first. Wrong input leaves the three results at 0, but a line over a limit still gets
    // them. A limit of 0 means none: 130 L passes there and fails against 120.
    const Case cases[] = {
        {{40, 1000, 1300, false, 0, 0}, "", 300, 7.5, 0.13},
        {{40, 1000, 1300, false, 120, 500}, "", 300, 7.5, 0.13},
        {{40, 1000, 1000, false, 0, 0}, "请输入正确的加油数据!(本次里程不能小于上次里程!)", 0, 0, 0},
        {{0, 1000, 1300, false, 0, 0}, "请输入正确的加油数据!(本次加油输入错误!)", 0, 0, 0},
        {{0, 1000, 1000, true, 0, 0}, "本笔加油数据已经审核，不能再编辑!", 0, 0, 0},
        {{130, 1000, 1300, false, 0, 0}, "", 300, 2.31, 0.43},
        {{130, 1000, 1300, false, 120, 500}, "本次加油数据不能大于最大加油量: 120.00", 300, 2.31, 0.43},
        {{40, 1000, 1600, false, 120, 500}, "实际里程不能大于最大行驶里程: 500.00", 600, 15, 0.07},
    };
    for (const Case& c : cases) {
        const fleet::FuelLineCheck got = fleet::CheckJiaYouShuJu(c.line);
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(got.refusal, QString::fromUtf8(c.refusal));
        EXPECT_DOUBLE_EQ(got.sjlc, c.sjlc);
        // Distance and fuel are divided both ways and rounded to two places: 300 / 130 = 2.31 and
        // 130 / 300 = 0.43. The comparison allows for no more than the last few bits, so an
        // unrounded result would fail.
        EXPECT_DOUBLE_EQ(got.msxc, c.msxc);
        EXPECT_DOUBLE_EQ(got.mkhy, c.mkhy);
    }
}

TEST(FuelLineAudit, RefusalNeedsARemarkAndTheFirstAuditorStays) {
    const QDateTime first(QDate(2026, 11, 5), QTime(9, 0)), second(QDate(2026, 11, 6), QTime(9, 0));
    fleet::FuelLineAudit line;
    line.agreed = false;
    // A remark made of blanks counts as none.
    line.remark = QStringLiteral("  ");
    EXPECT_EQ(fleet::BeforeAuditPost(line, QStringLiteral("U1"), first), QStringLiteral("请输入审核意见！"));
    // A refused audit must leave the line unmarked; otherwise the auditor of the failed attempt
    // would count as the first one.
    EXPECT_TRUE(line.auditor.isEmpty());
    line.remark = QStringLiteral("油耗偏高");
    EXPECT_EQ(fleet::BeforeAuditPost(line, QStringLiteral("U1"), first), QString());
    line.agreed = true;
    // The second user's audit succeeds, but the auditor field is already filled, so name and time
    // stay those of U1 on 5 November.
    EXPECT_EQ(fleet::BeforeAuditPost(line, QStringLiteral("U2"), second), QString());
    EXPECT_EQ(line.auditor, QStringLiteral("U1"));
    EXPECT_EQ(line.audited, first);
}

}  // namespace
