// The laboratory's mixes: the design lines a report takes from its standard mix (QM_GetPbbh), the
// adjustment lines with the aggregates' moisture (QM_GetTZBH), a trial mix made a standard mix
// (QM_Test2Bom), and the design request's task-sheet pick and save.
#include "framework/db/storedproc.h"
#include "framework/forms/uBaseMultiSelect.h"
#include "framework/ui/dateedit.h"
#include "quality/UQMBomAdjust.h"
#include "quality/UQMBomDesign.h"
#include "quality/UQMCertifier.h"
#include "quality/UQMDocs.h"
#include "quality/UQMtestBom.h"
#include "quality/UQMworkCheck.h"
#include "tests/quality/qualitytest.h"

#include <QTextEdit>
#include <QToolButton>

using namespace torva;

namespace {

using db::ParamDir;
using db::ParamType;
using quality::TfrmQMBomAdjust;
using quality::TfrmQMBomDesign;
using quality::TfrmQMCertifier;
using quality::TfrmQMDocs;
using quality::TfrmQMtestBom;

// Two standard mixes of factory 01 (Q9M1 of three lines, Q9M2 of one) and Q9M1 of factory 02.
constexpr char16_t kMixes[] =
    uR"(insert into QS_BOM (compid, factid, formulaid, strength, diameter, zzl, wcrate, wjrate, sharate) values
  ('01', '01', 'Q9M1', 'C30', '5-25', 2400, 0.45, 0.41, 42),
  ('01', '01', 'Q9M2', 'C35', '5-31.5', 2410, 0.40, 0.38, 40),
  ('01', '02', 'Q9M1', 'C30', '5-20', 2390, 0.5, 0.45, 43);
insert into QS_BOMb (compid, factid, formulaid, matid, matTestID, matType, matname, matSpec, vendName, qty) values
  ('01', '01', 'Q9M1', 'Q9S', 'Q9T1', '黄砂', '中砂', 'Q9中砂', '江砂厂', 770),
  ('01', '01', 'Q9M1', 'Q9G', 'Q9T2', '石子', '碎石', 'Q95-25', '青石矿', 1060),
  ('01', '01', 'Q9M1', 'Q9W', null, '水', '水', '', '', 172),
  ('01', '01', 'Q9M2', 'Q9C', 'Q9T3', '水泥', '水泥', 'P.O42.5', '海螺', 400),
  ('01', '02', 'Q9M1', 'Q9X', null, '水泥', '水泥', 'P.O42.5', '', 350);)";

// Every test starts with the three standard mixes loaded. The helpers call the stored procedures
// directly and turn query results into plain text lines, so the tests can compare a procedure's
// effect with and without a screen in between.
class MixTest : public test::QualityTest {
protected:
    // The base set-up has to run first, since the script is executed over the connection of dm.
    void SetUp() override {
        test::QualityTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kMixes)));
    }
    // Runs a procedure of text parameters of the given sizes; the refusal's message, or "".
    QString call(const QString& name, std::initializer_list<std::tuple<const char*, int, QString>> params) {
        // The parameters are added in the order given, each with its own size. A database error is
        // returned as its text instead of being thrown, so a test can expect success as an empty
        // string and a refusal as a non-empty one. Other exceptions still end the test.
        db::StoredProc p(dm->dbcon, name);
        for (const auto& [param, size, value] : params)
            p.addParam(QString::fromLatin1(param), ParamType::Text, size, ParamDir::Input, value);
        try {
            p.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // The factory is fixed at 01. Mix Q9M1 exists at factory 02 as well, with the single material
    // Q9X, so the three expected lines also show that the procedure keeps the factories apart.
    QString getPbbh(const QString& bgbh, const QString& phbh) {
        return call(QStringLiteral("QM_GetPbbh"),
                    {{"@factid", 24, QStringLiteral("01")}, {"@bgbh", 24, bgbh}, {"@phbh", 24, phbh}});
    }
    // Here tzbh names the adjustment that receives the lines and bgbh the design report they are
    // taken from; the latter must already have lines of its own.
    QString getTzbh(const QString& tzbh, const QString& bgbh) {
        return call(QStringLiteral("QM_GetTZBH"),
                    {{"@factid", 24, QStringLiteral("01")}, {"@tzbh", 24, tzbh}, {"@bgbh", 24, bgbh}});
    }
    // One string per row with its cells joined by a slash. Null and an empty text both become an
    // empty cell, so a trailing "//" stands for two cells without a value. Where null must be told
    // from zero or empty, this helper is not enough.
    QStringList rows(const QString& sql) {
        QStringList out;
        db::ResultSet r;
        EXPECT_DB(r = dm->dbcon.select(sql));
        for (const db::Row& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString().trimmed();
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
};

// Calls the procedure for the same report three times, twice with one mix and once with another,
// and compares the stored lines after each call.
TEST_F(MixTest, DesignLinesAreTheStandardMixsAndARerunReplacesThem) {
    EXPECT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M1")), QString());
    const QString lines = QStringLiteral(
        "select matType, matID, matName, matSpec, QTY, cd, matTestID, MatSybh from QS_PHBSJMX "
        "where bgbh = 'Q9B1' order by matID");
    // Sorted by material: stone, sand, water. The test number of the standard mix fills both
    // matTestID and MatSybh, and its vendName becomes cd. Water has no specification, vendor or
    // test, which gives the empty cells around 172.
    const QStringList expected{QStringLiteral("石子/Q9G/碎石/Q95-25/1060/青石矿/Q9T2/Q9T2"),
                               QStringLiteral("黄砂/Q9S/中砂/Q9中砂/770/江砂厂/Q9T1/Q9T1"),
                               QStringLiteral("水/Q9W/水//172///")};
    EXPECT_EQ(rows(lines), expected);
    // Appending on the second call would give six lines; the unchanged three show that the old
    // ones are removed first.
    EXPECT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M1")), QString());
    EXPECT_EQ(rows(lines), expected);
    // Saved with another mix, the report has that mix's lines only.
    EXPECT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M2")), QString());
    EXPECT_EQ(rows(QStringLiteral("select matID from QS_PHBSJMX where bgbh = 'Q9B1'")),
              QStringList{QStringLiteral("Q9C")});
    // An empty report number has to be refused before anything is written; otherwise lines would
    // be stored that belong to no report.
    EXPECT_FALSE(getPbbh(QString(), QStringLiteral("Q9M1")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from QS_PHBSJMX where bgbh = ''")),
              QStringList{QStringLiteral("0")});
}

// Covers the arithmetic of the adjustment without a screen. The design lines are made first
// because the procedure builds the adjustment's lines from them.
TEST_F(MixTest, AdjustmentTakesTheDaysNewestMoistureAndCorrectsTheWater) {
    ASSERT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M1")), QString());
    run(QStringLiteral(
        "insert into QS_PHBTZZD (TZBH, TZRQ, BGBH) values ('Q9Z1', '2026-05-01 00:00:00', 'Q9B1')"));
    // The sand's newest record of the day is 4.2 (an older one and one of the next day differ).
    run(
        QStringLiteral("insert into QS_HSLTZ (BH, RQ, SJ, YPGG, PJHSL) values "
                       "('Q9H1', '2026-05-01 07:00:00', '07:00:00', 'Q9中砂', '3.0'), "
                       "('Q9H2', '2026-05-01 15:00:00', '15:00:00', 'Q9中砂', '4.2'), "
                       "('Q9H3', '2026-05-02 07:00:00', '07:00:00', 'Q9中砂', '9.9'), "
                       "('Q9H4', '2026-05-01 08:00:00', '08:00:00', 'Q95-25', '1.0')"));
    EXPECT_EQ(getTzbh(QStringLiteral("Q9Z1"), QStringLiteral("Q9B1")), QString());
    const QString lines = QStringLiteral(
        "select matid, matName, matSpec, BZQTY, HSL, QTY1, Qty2, Qty3 from QS_PHBTZMX where TZBH = 'Q9Z1' "
        "order by matid");
    // The stone becomes 1060 x 1.01 = 1070.6 and the sand 770 x 1.042 = 802.34. The water they
    // bring along, 10.6 + 32.34, is taken off the mixing water: 172 - 42.94 = 129.06. Water itself
    // gets moisture 0, and Qty2 and Qty3 stay empty.
    EXPECT_EQ(rows(lines), (QStringList{QStringLiteral("Q9G/碎石/Q95-25/1060/1/1070.6//"),
                                        QStringLiteral("Q9S/中砂/Q9中砂/770/4.2/802.34//"),
                                        QStringLiteral("Q9W/水//172/0/129.06//")}));
    // A moisture picked later is posted into the line; the next call keeps the lines and
    // recomputes the quantities.
    run(QStringLiteral("update QS_PHBTZMX set HSL = 5 where TZBH = 'Q9Z1' and matid = 'Q9S'"));
    EXPECT_EQ(getTzbh(QStringLiteral("Q9Z1"), QStringLiteral("Q9B1")), QString());
    EXPECT_EQ(
        rows(QStringLiteral("select matid, HSL, QTY1 from QS_PHBTZMX where TZBH = 'Q9Z1' order by matid")),
        (QStringList{QStringLiteral("Q9G/1/1070.6"), QStringLiteral("Q9S/5/808.5"),
                     QStringLiteral("Q9W/0/122.9")}));
}

// Makes a trial into a mix over an existing one and then tries three calls that must be refused.
// The target code is a parameter of its own: trial Q9P1 carries the code Q9N1 but is stored here
// as Q9M1.
TEST_F(MixTest, TrialBecomesTheStandardMixOfItsFactory) {
    run(QStringLiteral(
        "insert into QS_BOM_test (TestID, factid, Formulaid, strength, slump, diameter, zzl, wcrate, phb, "
        "jbff, jdff, yhff, lb, useing) values ('Q9P1', '01', 'Q9N1', 'C40', '180', '5-25', 2420, 0.38, "
        "'1:1.5:2.4', '机械搅拌', '机械振动', '标准养护', '夏季', '1'), ('Q9P2', '01', 'Q9N2', 'C40', '180', "
        "'5-25', 2420, 0.38, '1:1', '', '', '', '', '1')"));
    // Q9P1 has three different materials. Q9P2 lists Q9S twice with different quantities, which
    // makes it the trial that cannot become a mix.
    run(
        QStringLiteral("insert into QS_BOMb_test (TestID, matTestID, matType, VendName, matid, matName, "
                       "matSpec, QTY) values "
                       "('Q9P1', 'Q9T1', '黄砂', '江砂厂', 'Q9S', '中砂', 'Q9中砂', 760), "
                       "('Q9P1', 'Q9T2', '石子', '青石矿', 'Q9G', '碎石', 'Q95-25', 1050), "
                       "('Q9P1', null, '水', '', 'Q9W', '水', '', 165), "
                       "('Q9P2', 'Q9T1', '黄砂', '', 'Q9S', '中砂', '', 700), ('Q9P2', 'Q9T1', '黄砂', '', "
                       "'Q9S', '中砂', '', 10)"));
    // Returns the refusal's text, or an empty string when the mix was made, so that success and
    // refusal can both be checked in one line.
    const auto toBom = [this](const QString& testid, const QString& factid, const QString& formulaid) {
        return call(QStringLiteral("QM_Test2Bom"),
                    {{"@Testid", 20, testid}, {"@Factid", 2, factid}, {"@Formulaid", 12, formulaid}});
    };
    // Over an existing mix of the same key: its lines are the trial's.
    EXPECT_EQ(toBom(QStringLiteral("Q9P1"), QStringLiteral("01"), QStringLiteral("Q9M1")), QString());
    // The head is overwritten as well as the lines: C40 and 2420 replace C30 and 2400, and TestID
    // records which trial the mix came from.
    EXPECT_EQ(rows(QStringLiteral("select strength, slump, zzl, phb, TestID, yhff, lb from QS_BOM "
                                  "where factid = '01' and formulaid = 'Q9M1'")),
              QStringList{QStringLiteral("C40/180/2420/1:1.5:2.4/Q9P1/标准养护/夏季")});
    // The quantities 1050, 760 and 165 replace 1060, 770 and 172. The materials are the same as
    // before, so the quantities are what shows that the old lines were exchanged.
    EXPECT_EQ(rows(QStringLiteral("select matid, matTestID, vendName, qty from QS_BOMb "
                                  "where factid = '01' and formulaid = 'Q9M1' order by matid")),
              (QStringList{QStringLiteral("Q9G/Q9T2/青石矿/1050"), QStringLiteral("Q9S/Q9T1/江砂厂/760"),
                           QStringLiteral("Q9W///165")}));
    // Factory 02's mix of that code is untouched.
    EXPECT_EQ(rows(QStringLiteral("select matid from QS_BOMb where factid = '02' and formulaid = 'Q9M1'")),
              QStringList{QStringLiteral("Q9X")});
    // Refused, changing nothing: a material twice, an unknown trial, an empty code.
    for (const auto& [testid, formulaid] :
         {std::pair{"Q9P2", "Q9N2"}, std::pair{"Q9XX", "Q9N3"}, std::pair{"Q9P1", ""}})
        EXPECT_FALSE(toBom(QString::fromLatin1(testid), QStringLiteral("01"), QString::fromLatin1(formulaid))
                         .isEmpty())
            << testid;
    // A head without lines must not remain either. This matters most for Q9P2, whose trouble lies
    // in its lines and not in its head.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from QS_BOM where formulaid in ('Q9N2', 'Q9N3', '')")),
              QStringList{QStringLiteral("0")});
}

// Q9P1 and Q9P2 are open sheets of the same day, but only the first names a mix that exists; Q9M9
// is in neither factory. Q9P3 has a valid mix and the right day, so its 'Y' alone keeps it out of
// the pick.
constexpr char16_t kSheets[] =
    uR"(insert into crm_customer (custid, longname) values ('Q9C', '青山建设');
insert into pd_shiph (compid, factid, shipid, shipdate, custid, engname, workpart, formulaid, stgid, slump, preQty, chk1) values
  ('01', '01', 'Q9P1', '20260501', 'Q9C', '青山花园', '基础', 'Q9M1', 'C30', '180', 12, 'N'),
  ('01', '01', 'Q9P2', '20260501', 'Q9C', '无配比', '桥墩', 'Q9M9', 'C40', '160', 8, null),
  ('01', '01', 'Q9P3', '20260501', 'Q9C', '已确认', '楼板', 'Q9M1', 'C25', '180', 6, 'Y');)";

// Takes a request from the sheet pick to a successful save, then repeats the pick with a sheet
// whose mix does not exist to reach the refusal. Both rounds use the same screen, so the second
// starts from what the first left.
TEST_F(MixTest, DesignRequestTakesAnOpenSheetAndItsMixLines) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kSheets)));
    // The two people are in different departments and differ in onoff. X1 must be listed although
    // nothing else here ties department 99 to the screen, and X2 must be missing because of its
    // '0'.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into HR_employee (compid, empid, empname, deptid, onoff) "
                                      "values ('01', 'X1', '甲', '99', '1'), "
                                      "('01', 'X2', '乙', '98', '0')")));
    auto f = test::openMenuScreen<TfrmQMBomDesign>(*dm, QStringLiteral("配合比申请单"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bdate->value().date(), QDate::currentDate());
    // The record's number is built from this date: 01SJ followed by 260501. PHRQ is entered
    // separately further down, after the number has been drawn.
    f->bdate->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    // The people lists hold the employed staff of every department.
    EXPECT_TRUE(f->qryEmployee.locate({QStringLiteral("empid")}, {QStringLiteral("X1")}));
    EXPECT_FALSE(f->qryEmployee.locate({QStringLiteral("empid")}, {QStringLiteral("X2")}));
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    EXPECT_TRUE(m.value(QStringLiteral("BGBH")).toString().startsWith(QStringLiteral("01SJ260501")));
    EXPECT_EQ(m.value(QStringLiteral("SJR")).toString(), dm->UserID);
    // The day of this field limits the sheets on offer. It has a time of 09:00 while the sheets
    // carry a plain date, so the comparison has to be by day.
    m.setValue(QStringLiteral("PHRQ"), QDateTime(QDate(2026, 5, 1), QTime(9, 0)));

    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("shipid"), QStringLiteral("Q9P1"), &offered));
    f->btnShipidButton->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Q9P2"), QStringLiteral("Q9P1")}));
    // Two sources are joined here. Down to CHSL the values are those of the sheet; ZZL, diameter
    // and wcrate are read from the standard mix it names. They must be those of factory 01: the
    // mix with the same code at factory 02 would give 2390, 5-20 and 0.5.
    const std::pair<const char*, const char*> taken[] = {
        {"RWDBH", "Q9P1"}, {"GCMC", "青山花园"}, {"WTDW", "青山建设"}, {"GCBW", "基础"},
        {"PHBBH", "Q9M1"}, {"QDDJ", "C30"},      {"TLD", "180"},       {"CHSL", "12"},
        {"ZZL", "2400"},   {"diameter", "5-25"}, {"wcrate", "0.45"}};
    for (const auto& [field, value] : taken)
        EXPECT_EQ(m.value(QString::fromLatin1(field)).toString(), QString::fromUtf8(value)) << field;
    // The page shows the standard mix's lines, disabled, until the report is saved.
    EXPECT_EQ(columnValues(f->qryDetail, QStringLiteral("matID")),
              (QStringList{QStringLiteral("Q9G"), QStringLiteral("Q9S"), QStringLiteral("Q9W")}));
    EXPECT_FALSE(f->tsDetail->isEnabled());
    // The pick may have left messages; the comparison after the save has to see its own alone.
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // Once the head is stored, the lines can belong to it and the page is opened for editing. The
    // cd values read back follow the material order: stone, sand, and water without a vendor.
    EXPECT_TRUE(f->tsDetail->isEnabled());
    EXPECT_EQ(columnValues(f->qryDetail, QStringLiteral("cd")),
              (QStringList{QStringLiteral("青石矿"), QStringLiteral("江砂厂"), QString()}));

    // A sheet whose mix has no standard mix at the login factory leaves the size empty: refused.
    f->spdAddClick();
    f->qryMain.setValue(QStringLiteral("PHRQ"), QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("shipid"), QStringLiteral("Q9P2")));
    f->btnShipidButton->click();
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("diameter")).toString().isEmpty());
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    // The refused record stays open, so the user can fill in the size without entering the rest
    // again.
    EXPECT_TRUE(f->qryMain.editing());
}

// Covers the same arithmetic as the direct call of the procedure, but through the screen: shown
// before the save, computed by the save, and computed again when a moisture is picked for one
// line.
TEST_F(MixTest, AdjustmentIsComputedOnceAndAgainAfterAMoisturePick) {
    ASSERT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M1")), QString());
    // Q9B2 agrees with Q9B1 in day, mix and grade but belongs to factory 02, so its absence from
    // the pick shows the filter by factory.
    run(QStringLiteral(
        "insert into QS_PHBSJZD (BGBH, FACTID, SJRQ, RWDBH, GCMC, PHBBH, QDDJ, TLD, diameter, ZZL) "
        "values ('Q9B1', '01', '2026-05-01 00:00:00', 'Q9P1', '青山花园', 'Q9M1', 'C30', '180', "
        "'5-25', 2400), ('Q9B2', '02', '2026-05-01 00:00:00', 'Q9P1', '他厂', 'Q9M1', 'C30', "
        "'180', '5-25', 2400)"));
    // At this point the sand has the one record of 3.0. The later 4.2 is added after the save, so
    // the first result and the picked one differ.
    run(
        QStringLiteral("insert into QS_HSLTZ (BH, RQ, SJ, YPGG, PJHSL) values "
                       "('Q9H1', '2026-05-01 07:00:00', '07:00:00', 'Q9中砂', '3.0'), "
                       "('Q9H4', '2026-05-01 08:00:00', '08:00:00', 'Q95-25', '1.0')"));
    auto f = test::openMenuScreen<TfrmQMBomAdjust>(*dm, QStringLiteral("调整配合比"));
    ASSERT_TRUE(f);
    f->bdate->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    f->spdQueryClick();
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    EXPECT_TRUE(m.value(QStringLiteral("TZBH")).toString().startsWith(QStringLiteral("01TZ260501")));
    // Selects the design reports on offer by their day; the report is stored at midnight and the
    // field holds 10:00, which must not exclude it.
    m.setValue(QStringLiteral("BGRQ"), QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("BGBH"), QStringLiteral("Q9B1"), &offered));
    f->btnBGBHButton->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9B1")});
    EXPECT_EQ(m.value(QStringLiteral("diameter")).toString(), QStringLiteral("5-25"));
    // Before the save the lines show the design quantities as they are. The page stays disabled
    // because there is no stored adjustment yet to which a moisture could be posted.
    EXPECT_EQ(columnValues(f->qryDetail, QStringLiteral("BZQTY")),
              (QStringList{QStringLiteral("1060"), QStringLiteral("770"), QStringLiteral("172")}));
    EXPECT_FALSE(f->tsDetail->isEnabled());
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The save applies the moisture: the stone gives 1070.6, the sand 770 x 1.03 = 793.1, and the
    // water 172 - 10.6 - 23.1 = 138.3.
    EXPECT_EQ(columnValues(f->qryDetail, QStringLiteral("QTY1")),
              (QStringList{QStringLiteral("1070.6"), QStringLiteral("793.1"), QStringLiteral("138.3")}));
    // The sand's newest record of the day is now 4.2: the pick offers that one only and the
    // quantities follow it.
    run(
        QStringLiteral("insert into QS_HSLTZ (BH, RQ, SJ, YPGG, PJHSL) values "
                       "('Q9H2', '2026-05-01 15:00:00', '15:00:00', 'Q9中砂', '4.2'), "
                       "('Q9H3', '2026-05-02 07:00:00', '07:00:00', 'Q9中砂', '9.9')"));
    // The pick fills the current line, so the sand has to be located first. On another line the
    // list would be made for that line's specification.
    ASSERT_TRUE(f->qryDetail.locate({QStringLiteral("matid")}, {QStringLiteral("Q9S")}));
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("PJHSL"), QStringLiteral("4.2"), &offered));
    // There is no save after this call: the pick posts the moisture and has the quantities
    // computed at once. The water falls from 138.3 to 129.06 as well, although only the sand's
    // line was changed.
    f->colHslPropertiesButtonClick();
    EXPECT_EQ(offered, QStringList{QStringLiteral("4.2")});
    EXPECT_EQ(rows(QStringLiteral("select QTY1 from QS_PHBTZMX order by matid")),
              (QStringList{QStringLiteral("1070.6"), QStringLiteral("802.34"), QStringLiteral("129.06")}));
    // A second save keeps the lines.
    f->spdEditClick();
    f->qryMain.setValue(QStringLiteral("BZ"), QStringLiteral("再存"));
    f->spdSaveClick();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from QS_PHBTZMX")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(rows(QStringLiteral("select HSL from QS_PHBTZMX where matid = 'Q9S'")),
              QStringList{QStringLiteral("4.2")});
}

// A sand of the day without a moisture record, or whose newest record holds no moisture, keeps an
// empty moisture (shown empty, counted as none) until a pick fills it; the stone's 1.0 counts.
TEST_F(MixTest, UnmeasuredSandKeepsAnEmptyMoistureUntilAPickFillsIt) {
    // The design lines are shared by both cases below; each case adds its own adjustment on top of
    // them.
    ASSERT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M1")), QString());
    run(QStringLiteral(
        "insert into QS_PHBSJZD (BGBH, FACTID, SJRQ, RWDBH, GCMC, PHBBH, QDDJ, TLD, diameter, ZZL) "
        "values ('Q9B1', '01', '2026-05-01 00:00:00', 'Q9P1', '青山花园', 'Q9M1', 'C30', '180', "
        "'5-25', 2400)"));
    // Day 1 has no sand record at all. Day 2 has one whose moisture is an empty text, which must
    // not be read as a measured 0. Both have to end in the same null.
    const struct {
        int day;
        const char* sandRecord;  // the day's sand record before the pick, or none
    } cases[] = {{1, nullptr}, {2, "('Q9E2', '2026-05-02 07:00:00', '07:00:00', 'Q9中砂', '')"}};
    auto f = test::openMenuScreen<TfrmQMBomAdjust>(*dm, QStringLiteral("调整配合比"));
    ASSERT_TRUE(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // The adjustment's day moves with the case, so the records of day 1 play no part in day 2
        // and the two cases can share one screen and one database.
        const QDateTime day(QDate(2026, 5, c.day), QTime(0, 0));
        const QString at = day.toString(QStringLiteral("yyyy-MM-dd"));
        // The first arg fills %1 with the day, which keeps the record numbers of the cases apart,
        // and the second fills %2 with the date. The stone is measured on both days so that one
        // aggregate still counts.
        run(QStringLiteral("insert into QS_HSLTZ (BH, RQ, SJ, YPGG, PJHSL) values ('Q9G%1', '%2 08:00:00', "
                           "'08:00:00', 'Q95-25', '1.0')")
                .arg(c.day)
                .arg(at));
        if (c.sandRecord)
            run(QStringLiteral("insert into QS_HSLTZ (BH, RQ, SJ, YPGG, PJHSL) values ") +
                QLatin1String(c.sandRecord));
        f->bdate->setValue(day);
        f->spdQueryClick();
        f->spdAddClick();
        // Kept because the table holds the lines of both adjustments by the second case; the check
        // below reads those of this number alone.
        const QString tzbh = f->qryMain.value(QStringLiteral("TZBH")).toString();
        // Stays at 1 May in both cases, since that is the day of the design report to be picked,
        // while the adjustment itself belongs to the day of the case.
        f->qryMain.setValue(QStringLiteral("BGRQ"), QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("BGBH"), QStringLiteral("Q9B1")));
        f->btnBGBHButton->click();
        user->clear();
        f->spdSaveClick();
        ASSERT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
        // Stone, sand and water, each "moisture/quantity" with two decimals.
        const auto lines = [&] {
            db::ResultSet rs;
            EXPECT_DB(
                rs = dm->dbcon.select(
                    QStringLiteral("select HSL, QTY1 from QS_PHBTZMX where TZBH = :tzbh order by matid"),
                    {{QStringLiteral("tzbh"), tzbh}}));
            QStringList out;
            // Writes a null moisture as "null" so that it differs from the water's 0.00. The
            // general row helper would show an empty cell for null and for an empty text alike.
            for (const db::Row& r : rs.rows)
                out << (r[0].isNull() ? QStringLiteral("null") : QString::number(r[0].toDouble(), 'f', 2)) +
                           QLatin1Char('/') + QString::number(r[1].toDouble(), 'f', 2);
            return out;
        };
        // The sand counts as dry and keeps its 770. Only the stone's water is taken off, so the
        // mixing water is 172 - 10.6 = 161.40.
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("1.00/1070.60"), QStringLiteral("null/770.00"),
                                        QStringLiteral("0.00/161.40")}));
        ASSERT_TRUE(f->qryDetail.locate({QStringLiteral("matid")}, {QStringLiteral("Q9S")}));
        // Null must also look empty in the grid: a displayed 0 would read as a measured value.
        EXPECT_EQ(f->gdtvDetail->displayText(f->qryDetail.recNo(), 4), QString());

        // Recorded at 15:00, so on day 2 it is newer than the empty record of 07:00 and becomes
        // the one the pick has to offer.
        run(QStringLiteral("insert into QS_HSLTZ (BH, RQ, SJ, YPGG, PJHSL) values ('Q9S%1', '%2 15:00:00', "
                           "'15:00:00', 'Q9中砂', '4.2')")
                .arg(c.day)
                .arg(at));
        // The pick works on the current line, so the sand is located again right before it.
        ASSERT_TRUE(f->qryDetail.locate({QStringLiteral("matid")}, {QStringLiteral("Q9S")}));
        user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("PJHSL"), QStringLiteral("4.2")));
        f->colHslPropertiesButtonClick();
        // The stored null is replaced and the water follows: 172 - 10.6 - 32.34 = 129.06, the same
        // figures as when the moisture is known from the start.
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("1.00/1070.60"), QStringLiteral("4.20/802.34"),
                                        QStringLiteral("0.00/129.06")}));
    }
}

// Goes the whole way from laboratory tests to a standard mix: a trial is saved, the tests of the
// last week are imported as its lines, and the trial then replaces an existing mix after a
// question.
TEST_F(MixTest, TrialImportsTheWeeksTestsAndBecomesAStandardMix) {
    const QDateTime now = QDateTime::currentDateTime();
    // The times are relative to the clock because the screen's range starts from today. "week"
    // falls on the first day of that range and "old" on the day before it.
    const db::Params days{{QStringLiteral("now"), now},
                          {QStringLiteral("week"), now.addDays(-7)},
                          {QStringLiteral("old"), now.addDays(-8)}};
    // The tests themselves carry no material. Type, material, name, specification and vendor are
    // kept with the specimen, and the import has to find them through DemoNo.
    run(QStringLiteral("insert into QS_YCQYJL (DemoNo, QYRQ, matType, MatID, CLMC, PZGG, CDCJ) values "
                       "('Q9Y1', :now, '水泥', 'Q9C', '水泥', 'P.O42.5', '海螺'), "
                       "('Q9Y2', :now, '黄砂', 'Q9S', '中砂', 'Q9中砂', '江砂厂'), "
                       "('Q9Y3', :now, '外加剂', 'Q9A', '减水剂', '标准型', '新材料')"),
        days);
    // One test in each of six tables, so the import has to bring them all into one list. Q9T4 and
    // Q9T6 have no specimen, yet they count as offered; Q9T5 is the one that is too old.
    const std::pair<const char*, const char*> tests[] = {
        {"QS_SNSY", "('Q9T1', 'Q9Y1', :now)"},  {"QS_SHASY", "('Q9T2', 'Q9Y2', :week)"},
        {"QS_WJJSY", "('Q9T3', 'Q9Y3', :now)"}, {"QS_SHISY", "('Q9T4', null, :now)"},
        {"QS_FMHSY", "('Q9T5', null, :old)"},   {"QS_KFSY", "('Q9T6', null, :now)"}};
    // The same three times are passed for each table, although each row names just one of them.
    for (const auto& [table, values] : tests)
        run(QStringLiteral("insert into %1 (SYBH, DemoNO, SYRQ) values %2")
                .arg(QString::fromLatin1(table), QString::fromUtf8(values)),
            days);
    // The strength grades belong to the organisation's base data; made here when not there yet.
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "create table if not exists VuzDb.pub_strength (strength varchar(20) not null, memo varchar(100), "
        "primary key (strength));\ninsert into pub_strength (strength) values ('C40') on conflict do "
        "nothing;")));
    auto f = test::openMenuScreen<TfrmQMtestBom>(*dm, QStringLiteral("试配记录"));
    ASSERT_TRUE(f);
    // These defaults decide which tests are offered further down, so they are checked before
    // anything depends on them.
    EXPECT_EQ(f->dtpBdate->value().date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(f->dtpEdate->value().date(), QDate::currentDate());
    f->spdQueryClick();
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    EXPECT_TRUE(m.value(QStringLiteral("TestID")).toString().startsWith(QStringLiteral("01SP")));
    EXPECT_EQ(m.value(QStringLiteral("yhff")).toString(), QStringLiteral("标准养护"));
    for (const auto& [field, value] :
         {std::pair{"Formulaid", "Q9M1"}, std::pair{"strength", "C40"}, std::pair{"slump", "180"},
          std::pair{"diameter", "5-25"}, std::pair{"zzl", "2420"}, std::pair{"phb", "1:1.5"}})
        m.setValue(QString::fromLatin1(field), QString::fromUtf8(value));
    // The trial is stored before the import and then opened again, so the imported lines have a
    // stored head to belong to. The assertion stops the test here if the save was refused.
    f->spdSaveClick();
    ASSERT_FALSE(m.editing());
    f->spdEditClick();

    int offered = 0;
    // The cast relies on the dialog's name: a dialog called frmBaseMultiSelect is taken to be of
    // this class. The number of rows is read before the OK button, while the dialog and its list
    // still exist.
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), [&](QDialog& d) {
        auto& dialog = static_cast<forms::TfrmBaseMultiSelect&>(d);
        offered = dialog.qryHelp.recordCount();
        dialog.dtvmain->selectAll();
        dialog.btnOk->click();
    });
    f->btn1Click();
    EXPECT_EQ(offered, 5);  // the fly-ash test of eight days ago lies outside the week
    user->clear();
    f->spdSaveClick();
    // Limited to the three tests that have a specimen. Each line joins two tables: Q9T1 brings its
    // own number and the material data of specimen Q9Y1.
    EXPECT_EQ(
        rows(QStringLiteral("select matTestID, matType, matid, matName, matSpec, VendName from QS_BOMb_test "
                            "where matTestID in ('Q9T1', 'Q9T2', 'Q9T3') order by matTestID")),
        (QStringList{QStringLiteral("Q9T1/水泥/Q9C/水泥/P.O42.5/海螺"),
                     QStringLiteral("Q9T2/黄砂/Q9S/中砂/Q9中砂/江砂厂"),
                     QStringLiteral("Q9T3/外加剂/Q9A/减水剂/标准型/新材料")}));
    // The tests without a specimen leave lines with no material. They are removed so that the mix
    // made below consists of the three known materials. The delete bypasses the screen, so its
    // detail rows are closed and the list is queried again.
    run(QStringLiteral("delete from QS_BOMb_test where matid is null"));
    f->qryDetail.close();
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("Formulaid")}, {QStringLiteral("Q9M1")}));

    // Q9M1 exists at factory 01: 否 keeps it, 是 replaces it with the trial.
    user->clear();
    user->answer(ui::mbNo);
    f->btnToBomClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该标准配合比已经存在，是否覆盖？")});
    EXPECT_EQ(rows(QStringLiteral("select strength from QS_BOM where factid = '01' and formulaid = 'Q9M1'")),
              QStringList{QStringLiteral("C30")});
    user->clear();
    user->answer(ui::mbYes);
    f->btnToBomClick();
    EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("该标准配合比已经存在，是否覆盖？"),
                                          QStringLiteral("生成成功！")}));
    EXPECT_EQ(rows(QStringLiteral("select strength from QS_BOM where factid = '01' and formulaid = 'Q9M1'")),
              QStringList{QStringLiteral("C40")});
    // Stone and water of the old Q9M1 are gone and cement and admixture have come in, so the lines
    // were replaced and not merged.
    EXPECT_EQ(rows(QStringLiteral(
                  "select matid from QS_BOMb where factid = '01' and formulaid = 'Q9M1' order by matid")),
              (QStringList{QStringLiteral("Q9A"), QStringLiteral("Q9C"), QStringLiteral("Q9S")}));
}

// Builds a certificate from a design report, imports the project's strength and impermeability
// tests, and checks that the statistics are right both after the import and after a line is
// removed.
TEST_F(MixTest, CertificateTakesItsReportAndTheProjectsTestsWithTheirStatistics) {
    run(QStringLiteral(
        "insert into QS_PHBSJZD (BGBH, FACTID, SJRQ, PHBBH, GCMC, QDDJ, KSDJ, WTDW, CHSL, GCBW) values "
        "('Q9B1', '01', '2026-05-01 00:00:00', 'Q9M1', '青山花园', 'C30', 'P6', '青山建设', 120, '基础')"));
    ASSERT_EQ(getPbbh(QStringLiteral("Q9B1"), QStringLiteral("Q9M1")), QString());
    const QDateTime now = QDateTime::currentDateTime();
    // Three tests match both project and grade. Q9K4 differs in the grade alone and Q9K5 in the
    // project alone. Both carry 40, so letting either in would visibly raise the average.
    run(QStringLiteral("insert into QS_KYSY (BGBH, SYRQ, GCMC, QDDJ, ZHBZQD) values "
                       "('Q9K1', :now, '青山花园', 'C30', 32.1), ('Q9K2', :now, '青山花园', 'C30', 35.4), "
                       "('Q9K3', :now, '青山花园', 'C30', 30.8), ('Q9K4', :now, '青山花园', 'C35', 40), "
                       "('Q9K5', :now, '他处', 'C30', 40)"),
        {{QStringLiteral("now"), now}});
    // Q9S2 belongs to another project. The single test that remains supplies its KSBH as the value
    // of the certificate's line.
    run(QStringLiteral(
            "insert into QS_KSSY (BGBH, JYRQ, GCMC, KSBH) values ('Q9S1', :now, '青山花园', 'P6'), "
            "('Q9S2', :now, '他处', 'P8')"),
        {{QStringLiteral("now"), now}});
    auto f = test::openMenuScreen<TfrmQMCertifier>(*dm, QStringLiteral("质量证明书"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    const QString cfbh = m.value(QStringLiteral("CFBH")).toString();
    EXPECT_TRUE(cfbh.startsWith(QStringLiteral("01HG")));
    m.setValue(QStringLiteral("BGRQ"), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("BGBH"), QStringLiteral("Q9B1")));
    f->btnSQDBHButton->click();
    // KSDJ and GCBW are not typed here; they are copied from the picked design report together
    // with its lines.
    EXPECT_EQ(m.value(QStringLiteral("KSDJ")).toString(), QStringLiteral("P6"));
    EXPECT_EQ(m.value(QStringLiteral("GCBW")).toString(), QStringLiteral("基础"));
    // In material order: stone, sand and water, which has no test. QString() compares equal to the
    // empty text a null cell gives.
    EXPECT_EQ(columnValues(f->qryDesignLines, QStringLiteral("matTestID")),
              (QStringList{QStringLiteral("Q9T2"), QStringLiteral("Q9T1"), QString()}));
    f->spdSaveClick();
    ASSERT_FALSE(m.editing());
    f->spdEditClick();

    int offered = 0;
    // One handler serves both imports. It overwrites the count each time, so the count has to be
    // compared after each click and before the next.
    const auto takeAll = [&](QDialog& d) {
        auto& dialog = static_cast<forms::TfrmBaseMultiSelect&>(d);
        offered = dialog.qryHelp.recordCount();
        dialog.dtvmain->selectAll();
        dialog.btnOk->click();
    };
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), takeAll);
    f->btnImportPress->click();
    EXPECT_EQ(offered, 3);  // the project's C30 tests only
    // The import writes the statistics into the open record before any save: (32.1 + 35.4 + 30.8)
    // / 3 = 32.77, kept with one decimal as 32.8, and the lowest value 30.8.
    EXPECT_EQ(m.value(QStringLiteral("KY_ZS")).toInt(), 3);
    EXPECT_EQ(m.value(QStringLiteral("KY_Avg")).toString(), QStringLiteral("32.8"));
    EXPECT_EQ(m.value(QStringLiteral("KY_Min")).toString(), QStringLiteral("30.8"));
    user->onDialog(QStringLiteral("frmBaseMultiSelect"), takeAll);
    f->btnImportFilter->click();
    EXPECT_EQ(offered, 1);
    f->spdSaveClick();
    EXPECT_EQ(
        rows(QStringLiteral("select KYSYBH, QDZ from QS_CertifierB order by KYSYBH")),
        (QStringList{QStringLiteral("Q9K1/32.1"), QStringLiteral("Q9K2/35.4"), QStringLiteral("Q9K3/30.8")}));
    EXPECT_EQ(rows(QStringLiteral("select KSSYBH, ZBZ from QS_CertifierC")),
              QStringList{QStringLiteral("Q9S1/P6")});
    // Deleting a line recomputes the statistics of the stored row.
    ASSERT_TRUE(f->qryPress.locate({QStringLiteral("KYSYBH")}, {QStringLiteral("Q9K3")}));
    f->qryPress.remove();
    EXPECT_EQ(rows(QStringLiteral("select KY_ZS, KY_Avg, KY_Min from QS_Certifier")),
              QStringList{QStringLiteral("2/33.8/32.1")});
    // Found by its issue date.
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("CFBH")), QStringList{cfbh});
}

// Checks the same steps twice, first with the editor changed outside edit mode and then within it.
// Leaving the editor is what hands its text to the record, and it may do so only while the record
// is being edited.
TEST_F(MixTest, DocumentTextIsStoredOnlyWhenLeftWhileTheNodeIsEdited) {
    run(QStringLiteral(
        "insert into qs_docs (nid, topic, pid, Content) values (9901, '规范', null, '<p>旧</p>')"));
    auto f = test::openMenuScreen<TfrmQMDocs>(*dm, QStringLiteral("技术文档管理"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("nid")}, {9901}));
    // The located record is not enough: clicking its node in the tree is what loads the stored
    // text into the editor.
    f->tvLeftClick();
    EXPECT_TRUE(f->cxDBRichEdit1->toPlainText().contains(QStringLiteral("旧")));
    // Browsing: typed text is not stored.
    f->cxDBRichEdit1->setHtml(QStringLiteral("<p>浏览</p>"));
    f->cxDBRichEdit1Exit();
    // An edit and a save follow the ignored text, so the test also shows that the leftover in the
    // editor does not slip in with a later save.
    f->spdEditClick();
    f->spdSaveClick();
    EXPECT_EQ(stored(QStringLiteral("select Content from qs_docs where nid = 9901")).toString(),
              QStringLiteral("<p>旧</p>"));
    // Edited: the text left in the editor is stored with the node.
    f->spdEditClick();
    f->cxDBRichEdit1->setHtml(QStringLiteral("<p>新的规范</p>"));
    // The editor is left before the save, because that step passes the new text to the record; the
    // save then stores it with the node.
    f->cxDBRichEdit1Exit();
    f->spdSaveClick();
    // Compared by its content and not as a whole, since a Qt text editor returns a complete HTML
    // document around the paragraph it was given.
    EXPECT_TRUE(stored(QStringLiteral("select Content from qs_docs where nid = 9901"))
                    .toString()
                    .contains(QStringLiteral("新的规范")));
}

}  // namespace

// The appraisal row stores no size of its own in this data. It is reached through SQDBH in the
// adjustment, so whether the save is allowed depends on a record that the user is not editing.
TEST_F(MixTest, AppraisalIsSavedOnlyWhileItsAdjustmentShowsAnAggregateSize) {
    // Today's date puts the rows into the range the screen starts with, so the query needs no
    // dates set. The single arg call replaces each occurrence of %1 in the script.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral(
            "insert into QS_PHBTZZD (TZBH, FACTID, TZRQ, diameter) values ('Q9TZ1', '01', '%1', "
            "'5-25'), ('Q9TZ2', '01', '%1', null);\n"
            "insert into QS_KPJD (JDBH, FACTID, JDRQ, SQDBH) values ('Q9KP1', '01', '%1', 'Q9TZ1'), "
            "('Q9KP2', '01', '%1', 'Q9TZ2');")
            .arg(today)));
    auto f = test::openMenuScreen<quality::TfrmQMworkCheck>(*dm, QStringLiteral("开盘鉴定"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // The refused case comes first, and the same screen must then still save the valid one. The
    // two appraisals are alike except for the adjustment they name.
    for (const auto& [number, refused] : {std::pair{"Q9KP2", true}, std::pair{"Q9KP1", false}}) {
        SCOPED_TRACE(number);
        user->clear();
        ASSERT_TRUE(f->qryMain.locate({QStringLiteral("JDBH")}, {QString::fromLatin1(number)}));
        // The click on the grid follows the locate so that the screen takes over the newly current
        // row, as it would for a user, before it is edited.
        f->gdtvCellClick();
        f->spdEditClick();
        f->spdSaveClick();
        EXPECT_EQ(user->texts().contains(QStringLiteral("红色部分为必输项，不能为空")), refused);
        EXPECT_EQ(f->qryMain.editing(), refused);
        // A refused save leaves the record in edit mode; it is cancelled so that the next
        // appraisal can be located and edited from a browsing list.
        if (refused)
            f->spdCancelClick();
    }
}
