// The sample register: a new sample's defaults and number, the pick of the test request of the
// request date, the samples and the staff it lists.
#include "framework/ui/dateedit.h"
#include "quality/UQMmaterialSample.h"
#include "tests/quality/qualitytest.h"

#include <QToolButton>

using namespace torva;

namespace {

using quality::TfrmQMmaterialSample;

// The requests carry the supplier as Vendid Q9V and have no short name, so the supplier row must
// exist for a pick to fill CDCJ with 青山水泥. Their times are 09:00 and 10:00 while the screen's date
// is set to midnight, so the pick has to match by day and not by exact time.
constexpr char16_t kRequests[] =
    uR"(insert into MM_Material (matid, matname, matspec, matType) values ('Q9C', '水泥', 'P.O42.5', '水泥');
insert into SCM_Supplyer (compid, vendid, shortname, vendType, useing) values ('01', 'Q9V', '青山水泥', '原料', '1');
insert into QS_SYWTD (WTBH, WTRQ, matID, matName, matSpec, Vendid) values
  ('Q9W1', '2026-05-01 09:00:00', 'Q9C', '水泥', 'P.O42.5', 'Q9V'),
  ('Q9W2', '2026-05-02 10:00:00', 'Q9C', '水泥', 'P.O52.5', 'Q9V');)";

class SampleTest : public test::QualityTest {
protected:
    // Sets the day after opening and runs no query, so the caller must call spdQueryClick()
    // itself. Returns null if the screen did not open; callers assert on that before using it.
    std::unique_ptr<TfrmQMmaterialSample> openScreen(const QDate& day) {
        auto f = test::openMenuScreen<TfrmQMmaterialSample>(*dm, QStringLiteral("原材取样记录"));
        if (f)
            f->bdate->setValue(QDateTime(day, QTime(0, 0)));
        return f;
    }
};

TEST_F(SampleTest, NewSampleTakesTheRequestOfItsRequestDate) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRequests)));
    auto f = openScreen(QDate(2026, 5, 1));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bdate->value().date(), QDate(2026, 5, 1));
    // Nothing is stored for the day yet, so the single record counted after saving can only be the
    // new sample.
    f->spdQueryClick();
    EXPECT_TRUE(f->qryMain.isEmpty());
    f->spdAddClick();
    db::Dataset& m = f->qryMain;
    // The day part comes from bdate, 2026-05-01 giving 260501, and not from the clock. Just the
    // prefix is compared, which leaves the running digits free.
    EXPECT_TRUE(m.value(QStringLiteral("DemoNo")).toString().startsWith(QStringLiteral("01YP260501")));
    EXPECT_EQ(m.value(QStringLiteral("QYR")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(m.value(QStringLiteral("JLR")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(m.value(QStringLiteral("QYRQ")).toDateTime().date(), QDate(2026, 5, 1));
    EXPECT_EQ(m.value(QStringLiteral("WTRQ")).toDateTime().date(), QDate(2026, 5, 1));

    QStringList offered;
    // The answer must be registered before the click, because the dialog opens and closes while
    // the click runs. It notes the listed numbers in offered and picks Q9W1.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookup(QStringLiteral("WTBH"), QStringLiteral("Q9W1"), &offered));
    f->btnWtbhButton->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9W1")});
    const std::pair<const char*, const char*> taken[] = {{"WTBH", "Q9W1"},     {"MatID", "Q9C"},
                                                         {"CLMC", "水泥"},     {"PZGG", "P.O42.5"},
                                                         {"CDCJ", "青山水泥"}, {"matType", "水泥"}};
    for (const auto& [field, value] : taken)
        EXPECT_EQ(m.value(QString::fromLatin1(field)).toString(), QString::fromUtf8(value)) << field;

    // Another request date lists that day's requests; a cancelled pick changes nothing.
    m.setValue(QStringLiteral("WTRQ"), QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    user->onDialog(QStringLiteral("frmbaseData"), lookup(QStringLiteral("WTBH"), QString(), &offered));
    f->btnWtbhButton->click();
    // offered still held Q9W1 from the first pick, so equality with Q9W2 alone also shows that the
    // list is replaced and not appended to.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Q9W2")});
    EXPECT_EQ(m.value(QStringLiteral("WTBH")).toString(), QStringLiteral("Q9W1"));

    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    f->spdQueryClick();
    // WTRQ now stands at 2 May while bdate is still 1 May. The sample is found all the same, so
    // the query goes by QYRQ.
    EXPECT_EQ(f->qryMain.recordCount(), 1);
    // In browse state the pick does nothing.
    f->btnWtbhButton->click();
    // Both dialogs were opened before user->clear(), so this count relies on clear() keeping
    // dialogsShown. A third dialog would make it 3.
    EXPECT_TRUE(user->dialogsShown.size() == 2u);
}

TEST_F(SampleTest, SamplesOfTheDayNewestFirstAndStaffWhoAreNoDrivers) {
    run(
        QStringLiteral("insert into QS_YCQYJL (DemoNo, QYRQ) values ('Q9A', '2026-05-01 08:00:00'), "
                       "('Q9B', '2026-05-01 15:00:00'), ('Q9C', '2026-05-02 08:00:00')"));
    auto f = openScreen(QDate(2026, 5, 1));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Q9A was inserted first and is the earlier one, so insertion order would give the reverse
    // list. Q9C lies on the next day and must stay out.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("DemoNo")),
              (QStringList{QStringLiteral("Q9B"), QStringLiteral("Q9A")}));
    const QStringList staff = columnValues(f->qryEmployee, QStringLiteral("empid"));
    for (const char* in : {"Q901", "Q902", "Q905"})
        EXPECT_TRUE(staff.contains(QString::fromLatin1(in))) << in;
    for (const char* out : {"Q903", "Q904"}) EXPECT_FALSE(staff.contains(QString::fromLatin1(out))) << out;
    // An empty date queries nothing.
    f->bdate->clear();
    f->spdQueryClick();
    // The 2 records are the earlier result, still loaded: the query with an empty date neither
    // reloads nor empties qryMain.
    EXPECT_EQ(f->qryMain.recordCount(), 2);
}

TEST_F(SampleTest, DayWithoutNumberingRuleGivesAnEmptyNumber) {
    // The rule is found by the screen's caption, the same text openScreen() uses to open it. It is
    // deleted before the screen opens.
    run(QStringLiteral("delete from SYS_MaxNo where frmcaption = '原材取样记录'"));
    auto f = openScreen(QDate(2026, 5, 1));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    // The missing rule does not block the new record; just its number stays empty.
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("DemoNo")).toString().isEmpty());
}

}  // namespace
