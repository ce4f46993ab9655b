// Fuel sheets on the real databases: the vehicle's work since its last refuelling as the server
// reads it (baselines, trips, pumped volume, limits), the users' fuel-sheet defaults and the
// odometer-baseline screen.
#include "fleet/UVfCheLiangLiChengSheZhi.h"
#include "fleet/UVfYhgl.h"
#include "framework/db/storedproc.h"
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

class FuelTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kFixture)));
    }
    // Runs a procedure with the values given; the server's refusal, or empty.
    QString run(const QString& name, const QVariantList& values, db::ResultSet* result = nullptr) {
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        EXPECT_TRUE(def) << name.toStdString();
        if (!def)
            return QStringLiteral("no procedure");
        db::StoredProc proc(dm->dbcon, name);
        for (size_t i = 0; i < def->params.size(); ++i)
            proc.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                          values.at(qsizetype(i)));
        try {
            proc.open();
            if (result && !proc.results().empty())
                *result = proc.takeResult();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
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
        const QString refused = run(QStringLiteral("PVf_ReadSbbmData"), {car, at}, &rs);
        if (!refused.isEmpty())
            return refused;
        EXPECT_EQ(rs.rows.size(), 1u);
        if (rs.rows.empty())
            return {};
        QStringList cells;
        for (const char* name : {"tn", "fltj", "bsfl", "htlc", "sclc", "scjysj", "zdyl", "zdlc"}) {
            const int col = rs.indexOf(QString::fromLatin1(name));
            EXPECT_GE(col, 0) << name;
            const QVariant v = col >= 0 ? rs.rows[0][size_t(col)] : QVariant();
            cells << (v.typeId() == QMetaType::QDateTime
                          ? v.toDateTime().toString(QStringLiteral("MM-dd hh:mm"))
                          : QString::number(v.toDouble()));
        }
        return cells.join(QLatin1Char(' '));
    }
};

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

TEST_F(FuelTest, WorkSinceTheBaselineAndThenSinceTheLaterRefuelling) {
    EXPECT_EQ(work(QStringLiteral("C01"), at(5, 20)), QStringLiteral("2 17 0 24 10000 11-01 08:00 120 500"));
    EXPECT_EQ(work(QStringLiteral("C01"), at(6, 20)), QStringLiteral("3 21 30 31 10000 11-01 08:00 120 500"));

    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into Vf_YhglMx (JYDH, itemid, SBBM, JYSJ, BCJY, BCLC) "
                                            "values ('01JY261105001', 1, 'C01', :t, 40, 10200)"),
                             {{QStringLiteral("t"), at(5, 12)}}));
    // Only the trip after the refuelling counts; the refuelling before 12:00 still sees the baseline.
    EXPECT_EQ(work(QStringLiteral("C01"), at(5, 20)), QStringLiteral("1 9 0 12 10200 11-05 12:00 120 500"));
    EXPECT_EQ(work(QStringLiteral("C01"), at(6, 20)), QStringLiteral("2 13 30 19 10200 11-05 12:00 120 500"));
    EXPECT_EQ(work(QStringLiteral("C01"), at(5, 11)), QStringLiteral("1 8 0 12 10000 11-01 08:00 120 500"));
}

TEST_F(FuelTest, VehicleWithoutRefuellingReadsZeroAndAnUnknownOneIsRefused) {
    db::ResultSet rs;
    EXPECT_EQ(run(QStringLiteral("PVf_ReadSbbmData"), {QStringLiteral("C02"), at(6, 20)}, &rs), QString());
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_TRUE(rs.rows[0][size_t(rs.indexOf(QStringLiteral("scjysj")))].isNull());
    EXPECT_EQ(work(QStringLiteral("C02"), at(6, 20)), QStringLiteral("1 6 0 12 0 0 0 0"));
    EXPECT_EQ(work(QStringLiteral("X9"), at(6, 20)), QStringLiteral("设备编码X9不存在！"));
}

TEST_F(FuelTest, DefaultsAreKeptPerUserAndFactoryFromALine) {
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Vf_YhglMx (JYDH, itemid, SBBM, CSBM, YHBM, GRBM) values "
                                      "('J1', 1, 'C01', 'V1', 'Y1', 'G1'), "
                                      "('J1', 2, 'C01', 'V2', 'Y2', 'G2')")));
    const auto defaults = [&](const QString& user, const QString& factid) {
        db::ResultSet rs;
        EXPECT_EQ(run(QStringLiteral("PVf_SaveYhDefault"),
                      {QStringLiteral("01"), factid, QString(), user, QString(), 2}, &rs),
                  QString());
        QStringList out;
        for (const db::Row& r : rs.rows) out << r[0].toString() + r[1].toString() + r[2].toString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(defaults(QStringLiteral("U1"), QStringLiteral("01")), QString());
    for (const char* item : {"1", "2"})
        EXPECT_EQ(run(QStringLiteral("PVf_SaveYhDefault"),
                      {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("J1"), QStringLiteral("U1"),
                       QString::fromLatin1(item), 1}),
                  QString());
    EXPECT_EQ(defaults(QStringLiteral("U1"), QStringLiteral("01")), QStringLiteral("V2Y2G2"));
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
    ASSERT_EQ(form->qryMain.recordCount(), 1);

    // The stored baseline itself is found when it is saved again at its own time.
    form->spdEditClick();
    user->clear();
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"加油时间输入错误！(已经存在此加油时间之后的加油数据)"}));
    form->spdCancelClick();

    form->spdAddClick();
    form->qryMain.setValue(QStringLiteral("SBBM"), QStringLiteral("C01"));
    form->qryMain.setValue(QStringLiteral("JYSJ"), at(1, 7));
    form->qryMain.setValue(QStringLiteral("BCLC"), 9000);
    user->clear();
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"加油时间输入错误！(已经存在此加油时间之后的加油数据)"}));
    form->qryMain.setValue(QStringLiteral("JYSJ"), at(2, 7));
    user->clear();
    form->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList({"保存成功！"}));
    EXPECT_EQ(rows(QStringLiteral("select itemid, sbbm, cast(bclc as integer), cast(bcjy as integer) from "
                                  "Vf_YhglMx where jydh = 'ST001' order by itemid")),
              QStringList({"1 C01 10000 0", "2 C01 9000 0"}));
    EXPECT_EQ(form->qryMain.recordCount(), 2);
}

TEST(FuelLineCheck, RunsItsChecksInOrder) {
    struct Case {
        fleet::FuelLineFigures line;
        const char* refusal;
        double sjlc, msxc, mkhy;
    };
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
        EXPECT_DOUBLE_EQ(got.msxc, c.msxc);
        EXPECT_DOUBLE_EQ(got.mkhy, c.mkhy);
    }
}

TEST(FuelLineAudit, RefusalNeedsARemarkAndTheFirstAuditorStays) {
    const QDateTime first(QDate(2026, 11, 5), QTime(9, 0)), second(QDate(2026, 11, 6), QTime(9, 0));
    fleet::FuelLineAudit line;
    line.agreed = false;
    line.remark = QStringLiteral("  ");
    EXPECT_EQ(fleet::BeforeAuditPost(line, QStringLiteral("U1"), first), QStringLiteral("请输入审核意见！"));
    EXPECT_TRUE(line.auditor.isEmpty());
    line.remark = QStringLiteral("油耗偏高");
    EXPECT_EQ(fleet::BeforeAuditPost(line, QStringLiteral("U1"), first), QString());
    line.agreed = true;
    EXPECT_EQ(fleet::BeforeAuditPost(line, QStringLiteral("U2"), second), QString());
    EXPECT_EQ(line.auditor, QStringLiteral("U1"));
    EXPECT_EQ(line.audited, first);
}

}  // namespace
