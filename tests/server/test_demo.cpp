// The demonstration data (torva-db init --demo) as a user meets it: its people, its day of trips,
// its raw-material books, its vouchers and its quality certificate. Every case reads one demo
// database built once for this program; a case that changes it does so in a transaction it rolls
// back.
#include "finance/UFIVoucher.h"
#include "framework/db/storedproc.h"
#include "framework/lib/UpubMaths.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "materials/UMMmatCalc.h"
#include "quality/UQMAntiPress.h"
#include "server/server.h"
#include "stores/UDmQingGouZhuoYe.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

using namespace torva;

namespace {

// A copy of the test template with the demonstration data loaded; made outside any one case so it
// lives for the whole suite.
class DemoDatabase : public test::DbTest {
public:
    // The base declares TestBody pure virtual, so this empty one only makes the class
    // instantiable. The object never runs as a test: build and drop call the fixture's steps by
    // hand.
    void TestBody() override {}
    void build() {
        // Has to come first, as the schema step below works through dm's two connections.
        DbTest::SetUp();
        server::BuildOptions options;
        options.demo = true;
        server::applySchema(dm->conSys, dm->dbcon, options);
    }
    void drop() { DbTest::TearDown(); }
    using DbTest::dm;
    using DbTest::user;
};

// Derives from the plain gtest fixture, not from DbTest, so that the cases share one DemoDatabase
// through the static members instead of each building its own. SetUp resets only the plant, the
// department and the scripted user; whatever else a case changes stays for the cases after it.
class DemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = new DemoDatabase;
        // A DbError is kept as text rather than left to escape, so that each case can report the
        // reason in its own SetUp. demo_ stays set after a failed build, and the teardown still
        // drops what had been made.
        try {
            demo_->build();
            built_ = true;
        } catch (const db::DbError& e) {
            failure_ = e.details();
        }
    }
    static void TearDownTestSuite() {
        // gtest knows nothing of this object, so its TearDown has to be called before the delete.
        demo_->drop();
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no case works on a
        // half-loaded database.
        ASSERT_TRUE(built_) << "loading the demonstration data failed: " << failure_.toStdString();
        // As torva-db init --demo leaves the administrator: at plant 01, in the laboratory.
        dm().FactID = QStringLiteral("01");
        // Set again for each case because a case may switch plant, as the maker column test does
        // with 03.
        dm().DeptID = QStringLiteral("04");
        user().clear();
    }

    // Usable only between SetUpTestSuite and TearDownTestSuite, as it dereferences demo_
    // unchecked.
    static core::Tdm& dm() { return *demo_->dm; }
    static test::ScriptedUser& user() { return *demo_->user; }
    static QVariant scalar(const QString& sql, const db::Params& params = {}) {
        // Declared outside the macro so that it can be returned afterwards. If the query does not
        // deliver, v stays an invalid QVariant, which reads as 0 or as an empty text in the
        // callers.
        QVariant v;
        EXPECT_DB(v = dm().dbcon.scalar(sql, params));
        return v;
    }
    static db::ResultSet select(const QString& sql, const db::Params& params = {}) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm().dbcon.select(sql, params));
        return rs;
    }
    // The rows of a query as "a/b/c" texts.
    static QStringList rows(const QString& sql, const db::Params& params = {}) {
        // Cells are trimmed, so padded columns compare equal to plain ones, and a null becomes an
        // empty text: the cells '0001 ' and null give "0001/". Row order is that of the query, so
        // a caller expecting several rows needs an order by.
        QStringList out;
        for (const db::Row& r : select(sql, params).rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << v.toString().trimmed();
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

private:
    // Owned by the suite: created in SetUpTestSuite, deleted and nulled in TearDownTestSuite.
    static inline DemoDatabase* demo_ = nullptr;
    static inline bool built_ = false;
    static inline QString failure_;
};

// Reads a time column whether the driver hands it over as text or as a date-time. Null and empty
// text both mean that the time has not been recorded.
std::optional<QDateTime> timeOf(const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    // Nineteen characters are exactly yyyy-MM-dd HH:mm:ss, so "2025-03-01 08:30:00.000" loses its
    // fraction, which the format would not accept. Text in another form gives an invalid QDateTime
    // inside a filled optional, not nullopt.
    if (v.typeId() == QMetaType::QString)
        return QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toDateTime();
}

// The first row of the dataset whose field holds value, -1 when none does.
int rowOf(db::Dataset& data, const QString& field, const QString& value) {
    // Compares the stored value, not the text the grid displays, so a looked-up person is found by
    // code. Only the cell is trimmed; value must come without padding.
    for (int row = 0; row < data.recordCount(); ++row)
        if (data.storedCell(row, data.fieldIndex(field)).toString().trimmed() == value)
            return row;
    return -1;
}

// Ties the accounts of the system database to the employees of the business database. They sit on
// two connections, so the match is made here user by user instead of by a join.
TEST_F(DemoTest, TheUsersAreActiveEmployeesUnderTheirNames) {
    db::ResultSet users;
    EXPECT_DB(
        users = dm().conSys.select(QStringLiteral("select userid, Username from SYS_users order by userid")));
    QStringList ids;
    for (const db::Row& u : users.rows) {
        const QString id = u[0].toString().trimmed();
        ids << id;
        // The expected list has exactly one entry, the user's name followed by "/1". A missing
        // employee, a different name, or an onoff other than 1 fails the same comparison.
        EXPECT_EQ(
            rows(QStringLiteral("select empname, onoff from hr_employee where compid = '01' and empid = :e"),
                 {{QStringLiteral("e"), id}}),
            QStringList{u[1].toString().trimmed() + QStringLiteral("/1")})
            << id.toStdString();
    }
    EXPECT_TRUE(ids.contains(QStringLiteral("0001")));
    EXPECT_GE(ids.size(), 3);
}

TEST_F(DemoTest, MakerColumnsShowTheMakersName) {
    {
        // The block destroys this form before the plant is switched and the second screen opens.
        auto f = test::openMenuScreen<stores::TfrmDmsQingGou>(dm(), QStringLiteral("请购作业"));
        ASSERT_TRUE(f);
        f->spdQueryClick();
        // The row is sought by the stored code 0001, and the checks below then expect the name in
        // its place. That shows that the lookup works and not merely that the column has a value.
        const int row = rowOf(f->qryMain, QStringLiteral("shry"), QStringLiteral("0001"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(f->gdtv->displayText(row, f->gdtv->columnOfField(QStringLiteral("updid"))),
                  QStringLiteral("系统管理员"));
        EXPECT_EQ(f->gdtv->displayText(row, f->gdtv->columnOfField(QStringLiteral("shry"))),
                  QStringLiteral("系统管理员"));
        // The panel beside the list shows the same names.
        f->qryMain.setRecNo(row);
        // These combos follow the dataset's current record, hence the setRecNo before the loop.
        for (ui::DbLookupCombo* person : {f->dblcbMaker, f->dblcbAuditor})
            EXPECT_EQ(person->text(), QStringLiteral("系统管理员"));
    }
    {
        // The plant has to change before the screen is opened and queried. SetUp puts 01 back for
        // the next case.
        dm().FactID = QStringLiteral("03");
        auto f = test::openMenuScreen<materials::TfrmMMmatCalc>(dm(), QStringLiteral("原材费用结算作业"));
        ASSERT_TRUE(f);
        const QDate today = QDate::currentDate();
        // Goes to the first of the month before stepping back, so the day never needs clipping:
        // any day in May gives 1 March. Two months back is the first month of plant 03's books.
        f->dtpMonth->setValue(QDateTime(QDate(today.year(), today.month(), 1).addMonths(-2), QTime(0, 0)));
        f->spdQueryClick();
        ASSERT_EQ(f->qryMain.recordCount(), 1);
        EXPECT_EQ(f->gdtv->displayText(0, f->gdtv->columnOfField(QStringLiteral("empid"))),
                  QStringLiteral("系统管理员"));
    }
    // The screens must have opened and queried without a single message to the user.
    EXPECT_TRUE(user().texts().isEmpty()) << user().texts().join(QLatin1Char(';')).toStdString();
}

// Each stage of a trip (出厂, 到达, 离开, 回厂) follows the one before, and a truck leaves on its
// next trip only once it is back from the last.
TEST_F(DemoTest, TripsRunInOrderThroughTheDay) {
    struct Trip {
        QString name;
        std::optional<QDateTime> stage[4];
    };
    // Trips are grouped by truck and day, and each vector keeps the order of the query. The order
    // by shiptime is therefore needed: the check of neighbours further down takes it for granted.
    std::map<QString, std::vector<Trip>> byTruckAndDay;
    const db::ResultSet rs = select(QStringLiteral(
        "select factid, shipid, bodyno, carid, shipdate, shiptime, atime, ltime, backtime from pd_shipb "
        "order by carid, shipdate, shiptime"));
    ASSERT_GE(rs.rows.size(), 40u);
    // Earliest and latest departure of today; an invalid value means none seen yet. Without any
    // trip today both stay invalid, secsTo gives 0 and the final check for 6 * 3600 = 21600
    // seconds fails.
    QDateTime firstToday, lastToday;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    for (const db::Row& r : rs.rows) {
        Trip t;
        t.name = QStringLiteral("%1 %2 %3 %4")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString().trimmed());
        // Columns 5 to 8 are shiptime, atime, ltime and backtime, in the order of the stages.
        for (int k = 0; k < 4; ++k) t.stage[k] = timeOf(r[5 + k]);
        ASSERT_TRUE(t.stage[0]) << t.name.toStdString() << " has no departure";
        // A trip may stop at any stage but may not skip one. With times 08:00, 08:30, none, 09:10
        // the loop passes over k = 2 and fails at k = 3, because stage 2 is empty. Stages that are
        // present must be strictly later than the one before.
        for (int k = 1; k < 4; ++k) {
            if (!t.stage[k])
                continue;
            ASSERT_TRUE(t.stage[k - 1]) << t.name.toStdString() << " skips stage " << k;
            EXPECT_LT(*t.stage[k - 1], *t.stage[k]) << t.name.toStdString() << " stage " << k;
        }
        if (r[4].toString() == today) {
            if (!firstToday.isValid() || *t.stage[0] < firstToday)
                firstToday = *t.stage[0];
            if (!lastToday.isValid() || *t.stage[0] > lastToday)
                lastToday = *t.stage[0];
        }
        // The eight-digit date at the end of the key separates the days, so trips are compared
        // only within one day of one truck.
        byTruckAndDay[r[3].toString().trimmed() + r[4].toString()].push_back(t);
    }
    for (const auto& [key, trips] : byTruckAndDay)
        for (size_t k = 1; k < trips.size(); ++k) {
            // Only the last trip of a truck's day may still be out. This is fatal because the next
            // line dereferences the return time; leaving at the very minute of the return is
            // allowed.
            ASSERT_TRUE(trips[k - 1].stage[3]) << trips[k - 1].name.toStdString() << " is out, yet "
                                               << trips[k].name.toStdString() << " left";
            EXPECT_LE(*trips[k - 1].stage[3], *trips[k].stage[0]) << trips[k].name.toStdString();
        }
    // Today's departures spread over the working day.
    EXPECT_GE(firstToday.secsTo(lastToday), 6 * 3600);
}

// Every month from the first of a plant's raw-material books to this one settles without a
// negative closing quantity: a closed month by its stored settlement, an open month by running
// MM_MonthCalc (as an extra settlement when a later month is settled), whose lines are then those
// of the month's stored settlement when it has one.
TEST_F(DemoTest, EverySettlementOfTheRawMaterialBooksBalances) {
    // The refusal text by which MM_MonthCalc's closed month is told from other errors. The
    // comparison is exact, so a change of wording in the procedure has to be made here too.
    const QString closed = QStringLiteral("已经关帐，不允许再编辑！");
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QStringList plants =
        rows(QStringLiteral("select distinct factid from MM_Stock where onoff = 'Y' order by factid"));
    ASSERT_EQ(plants, (QStringList{QStringLiteral("03"), QStringLiteral("04")}));
    // Five months are expected in the end: three for plant 03 (the month before last, last month,
    // this month) and two for plant 04. The counters show that the loops really went through them.
    int settledMonths = 0, storedCompared = 0;
    for (const QString& plant : plants) {
        const db::Params p{{QStringLiteral("f"), plant}};
        const QDate first =
            scalar(QStringLiteral("select min(i.initStkdate) from MM_StkInit i join MM_Stock s on "
                                  "s.stkid = i.stkid where s.factid = :f"),
                   p)
                .toDateTime()
                .date();
        // An invalid date would make the month loop below meaningless, so the case stops here.
        ASSERT_TRUE(first.isValid()) << plant.toStdString();
        // Both ends are firsts of a month, so the comparison takes in the current month whatever
        // today's day is.
        for (QDate month(first.year(), first.month(), 1); month <= thisMonth; month = month.addMonths(1)) {
            const QString yymm = month.toString(QStringLiteral("yyyyMM"));
            SCOPED_TRACE(plant.toStdString() + " " + yymm.toStdString());
            const db::Params key{{QStringLiteral("f"), plant}, {QStringLiteral("m"), yymm}};
            // min over no rows is null, so stored is empty when the month has no routine
            // settlement.
            const QString stored =
                scalar(QStringLiteral("select min(calcid) from MM_Calc where factid = :f and "
                                      "calcyymm = :m and CalcType = '例行结算'"),
                       key)
                    .toString();
            // Comparing the months as text is right because yyyyMM sorts by time: "202412" comes
            // before "202501".
            const bool laterRoutine =
                scalar(QStringLiteral("select count(*) from MM_Calc where factid = :f and calcyymm > :m and "
                                      "CalcType = '例行结算'"),
                       key)
                    .toInt() > 0;
            const QString lines = QStringLiteral(
                "select matid, lastqty, inqty, useqty, nowqty, nowcost from MM_Calcb where calcid = :c order "
                "by matid");
            // Covers the trial settlement inserted below and whatever the procedure writes. It
            // ends with each pass of the loop, so no month is settled on top of the trial of
            // another, and the results must be read before then.
            db::Transaction undo(dm().dbcon);
            // Nine letters, two digits of plant and six of month make 17 characters, as in
            // DEMOCHECK03202505, within the 20 declared for @Calcid.
            const QString calcid = QStringLiteral("DEMOCHECK") + plant + yymm;
            // The header goes in before the procedure is run with its calcid. Its type is the
            // routine one unless a later month already has a routine settlement; then it is
            // entered as an extra settlement.
            EXPECT_DB(dm().dbcon.exec(
                QStringLiteral("insert into MM_Calc (calcid, calcyymm, Calcdate, factid, CalcType, compid) "
                               "values (:c, :m, :d, :f, :t, '01')"),
                {{QStringLiteral("c"), calcid},
                 {QStringLiteral("m"), yymm},
                 {QStringLiteral("d"), QDateTime::currentDateTime()},
                 {QStringLiteral("f"), plant},
                 {QStringLiteral("t"),
                  laterRoutine ? QStringLiteral("临时结算") : QStringLiteral("例行结算")}}));
            db::StoredProc proc(dm().dbcon, QStringLiteral("MM_MonthCalc"));
            proc.addParam(QStringLiteral("@Calcid"), db::ParamType::Text, 20, db::ParamDir::Input, calcid);
            proc.addParam(QStringLiteral("@yyyymm"), db::ParamType::Text, 6, db::ParamDir::Input, yymm);
            proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, plant);
            QString refusal;
            // The error is caught so that its message can be judged: a closed month is an accepted
            // outcome, any other refusal fails the check below.
            try {
                proc.execute();
            } catch (const db::DbError& e) {
                refusal = e.message();
            }
            // For a closed month the lines to examine are those settled earlier; otherwise they
            // are the ones the procedure has just written under the trial calcid.
            const QString settlement = refusal == closed ? stored : calcid;
            if (refusal == closed)
                EXPECT_FALSE(stored.isEmpty()) << "a closed month without its settlement";
            else
                EXPECT_EQ(refusal, QString());
            const db::ResultSet got = select(lines, {{QStringLiteral("c"), settlement}});
            EXPECT_FALSE(got.rows.empty());
            // Column 4 of the query is nowqty, the closing quantity.
            for (const db::Row& r : got.rows)
                EXPECT_GE(r[4].toDouble(), 0.0) << r[0].toString().toStdString();
            if (refusal.isEmpty() && !stored.isEmpty()) {
                // Both lists are ordered by matid and compared as texts, so materials, quantities
                // and cost must agree line by line.
                EXPECT_EQ(rows(lines, {{QStringLiteral("c"), calcid}}),
                          rows(lines, {{QStringLiteral("c"), stored}}));
                ++storedCompared;
            }
            ++settledMonths;
        }
    }
    // Plant 03 from the month before last, plant 04 from last month.
    EXPECT_EQ(settledMonths, 5);
    // Exactly one of the five months is still open and already has a stored settlement to compare
    // with.
    EXPECT_EQ(storedCompared, 1);
}

TEST_F(DemoTest, VouchersOfTheFirstCompanyStandUnderItsVoucherWords) {
    const QStringList words = rows(QStringLiteral("select VCode from FI_VoucherNumber where compid = '01'"));
    const db::ResultSet vouchers =
        select(QStringLiteral("select VoucherNo, VDate, VCode, MakerID from FI_Voucher where compid = '01'"));
    ASSERT_GE(vouchers.rows.size(), 3u);
    const QDate today = QDate::currentDate();
    // The window runs from the first of the month before last up to today, so in May it starts on
    // 1 March.
    const QDate since = QDate(today.year(), today.month(), 1).addMonths(-2);
    QSet<QString> used;
    for (const db::Row& v : vouchers.rows) {
        SCOPED_TRACE(v[0].toString().toStdString());
        const QDate date = QDate::fromString(v[1].toString(), QStringLiteral("yyyyMMdd"));
        // A VDate that does not parse gives an invalid date, which sorts before any valid one and
        // so fails here as well.
        EXPECT_TRUE(date >= since && date <= today) << v[1].toString().toStdString();
        EXPECT_TRUE(words.contains(v[2].toString().trimmed()));
        EXPECT_FALSE(v[3].toString().trimmed().isEmpty());
        // Collects the distinct words in use, so that the vouchers are shown to spread over at
        // least three of them.
        used << v[2].toString().trimmed();
    }
    EXPECT_GE(used.size(), 3);
    // One form class serves both captions, and under each it must list as many vouchers as the
    // direct query for company 01 found.
    for (const char* caption : {"凭证录入", "凭证查询"}) {
        auto f = test::openMenuScreen<finance::TfrmFIvoucher>(dm(), QString::fromUtf8(caption));
        ASSERT_TRUE(f);
        f->spdQueryClick();
        EXPECT_EQ(f->qryMain.recordCount(), static_cast<int>(vouchers.rows.size())) << caption;
        EXPECT_EQ(f->gdtv->displayText(0, f->gdtv->columnOfField(QStringLiteral("MakerID"))),
                  QStringLiteral("许娟"));
    }
    EXPECT_TRUE(user().texts().isEmpty()) << user().texts().join(QLatin1Char(';')).toStdString();
}

// The certificate's lines name test records of its project (and grade), its statistics are those
// of its compressive lines, and the mix lines name tests of the laboratory, not samples.
TEST_F(DemoTest, TheCertificateAndTheMixesNameTheLaboratorysTests) {
    const QString cfbh = QStringLiteral("01HGDEMO001");
    const db::Params key{{QStringLiteral("c"), cfbh}};
    // The left join keeps a certificate line even when no cube test matches its number, project
    // and grade; ZHBZQD is then null, which the loop reports. An inner join would silently drop
    // such a line.
    const db::ResultSet press =
        select(QStringLiteral("select b.KYSYBH, b.QDZ, k.ZHBZQD from QS_CertifierB b "
                              "join QS_Certifier c on c.CFBH = b.CFBH "
                              "left join QS_KYSY k on k.BGBH = b.KYSYBH and k.GCMC = c.GCMC "
                              "and k.QDDJ = c.QDDJ where b.CFBH = :c"),
               key);
    ASSERT_GE(press.rows.size(), 2u);
    // least starts far above the strengths so that the first line replaces it. At least two rows
    // are assured above, so the division by count is sound.
    double sum = 0, least = 1e9;
    for (const db::Row& r : press.rows) {
        EXPECT_FALSE(r[2].isNull()) << r[0].toString().toStdString() << " is no cube test of the project";
        EXPECT_DOUBLE_EQ(r[1].toDouble(), r[2].toString().toDouble()) << r[0].toString().toStdString();
        sum += r[1].toDouble();
        least = std::min(least, r[1].toDouble());
    }
    const auto count = static_cast<double>(press.rows.size());
    // Rebuilds the stored figures as one text. Lines of 36.2, 38.4 and 37.1 sum to 111.7, a mean
    // of 37.23, and give "3/37.2/36.2".
    EXPECT_EQ(rows(QStringLiteral("select KY_ZS, KY_Avg, KY_Min from QS_Certifier where CFBH = :c"), key),
              QStringList{QStringLiteral("%1/%2/%3")
                              .arg(press.rows.size())
                              .arg(lib::FormatRoundEven(1, sum / count), lib::FormatRoundEven(1, least))});
    // Built like the query above, but matched by number and project only, without the grade.
    const db::ResultSet filter =
        select(QStringLiteral("select c.KSSYBH, c.ZBZ, k.KSBH from QS_CertifierC c "
                              "join QS_Certifier h on h.CFBH = c.CFBH "
                              "left join QS_KSSY k on k.BGBH = c.KSSYBH and k.GCMC = h.GCMC "
                              "where c.CFBH = :c"),
               key);
    ASSERT_GE(filter.rows.size(), 1u);
    for (const db::Row& r : filter.rows) {
        EXPECT_FALSE(r[2].isNull()) << r[0].toString().toStdString()
                                    << " is no impermeability test of the project";
        EXPECT_EQ(r[1].toString(), r[2].toString());
    }

    EXPECT_GE(scalar(QStringLiteral("select count(*) from QS_BOMb where matTestID is not null")).toInt(), 6);
    // Lists the offending numbers instead of counting them, so a failure names them.
    EXPECT_EQ(rows(QStringLiteral("select distinct matTestID from QS_BOMb where matTestID is not null and "
                                  "matTestID not in (select SYBH from VQM_matTestList)")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("select distinct d.matTestID from QS_PHBSJMX d join QS_Certifier c on "
                                  "c.SQDBH = d.bgbh where c.CFBH = :c and d.matTestID is not null and "
                                  "d.matTestID not in (select SYBH from VQM_matTestList)"),
                   key),
              QStringList());
}

// Every certificate is one a plant issues: the mean of its cube tests, as the certificate screen
// works it out from its stored lines (count, mean and least of QDZ, the mean to one decimal half to
// even), is the mean it shows and reaches the strength of its grade; the impermeability grade it
// states is the grade each of its cited tests found.
TEST_F(DemoTest, EveryCertificateReachesItsGradeAndStatesTheSeepageGradeItsTestsFound) {
    const db::ResultSet certificates =
        select(QStringLiteral("select CFBH, QDDJ, KSDJ, KY_Avg from QS_Certifier order by CFBH"));
    ASSERT_FALSE(certificates.rows.empty());
    for (const db::Row& c : certificates.rows) {
        const db::Params key{{QStringLiteral("cfbh"), c[0].toString()}};
        SCOPED_TRACE(c[0].toString().toStdString());
        // The database works out the figures again from the stored lines, leaving out those
        // without a strength, so that KY_Avg is checked against an independent result.
        const db::ResultSet figures = select(
            QStringLiteral("select count(QDZ), avg(QDZ), min(QDZ) from QS_CertifierB where CFBH = :cfbh and "
                           "QDZ is not null"),
            key);
        ASSERT_EQ(figures.rows.size(), 1u);
        // avg over no rows would be null, so a certificate without strengths stops the case here.
        ASSERT_GT(figures.rows.front()[0].toInt(), 0);
        const QString mean = lib::FormatRoundEven(1, figures.rows.front()[1].toDouble());
        EXPECT_EQ(c[3].toString().trimmed(), mean);
        const QString grade = c[1].toString().trimmed();
        // The rounded mean is what counts: 29.96 becomes 30.0 and reaches a strength of 30.
        EXPECT_GE(mean.toDouble(), static_cast<double>(quality::gradeStrength(grade)))
            << grade.toStdString() << " with a mean of " << mean.toStdString();

        const QString seepage = c[2].toString().trimmed();
        EXPECT_FALSE(seepage.isEmpty());
        const QStringList cited =
            rows(QStringLiteral("select l.KSSYBH, l.ZBZ, k.KSBH from QS_CertifierC l left join QS_KSSY k on "
                                "k.BGBH = l.KSSYBH where l.CFBH = :cfbh"),
                 key);
        ASSERT_FALSE(cited.isEmpty());
        // section from field 1 drops the test number and keeps the two grades: "K1/P8/P8" becomes
        // "P8/P8", which must equal the certificate's own grade written twice. A cited test that
        // does not exist leaves the last part empty and fails.
        for (const QString& line : cited)
            EXPECT_EQ(line.section(QLatin1Char('/'), 1).toStdString(),
                      QString(seepage + QLatin1Char('/') + seepage).toStdString())
                << line.toStdString();
    }
}

// Each truck out at a time has a driver of its own: no active driver's trips (出厂 to 回厂, a trip
// not back yet lasting on) overlap.
TEST_F(DemoTest, NoDriverIsOutOnTwoTrucksAtOnce) {
    struct Trip {
        QString name;
        QDateTime out;
        std::optional<QDateTime> back;
    };
    std::map<QString, std::vector<Trip>> byDriver;
    // The conditions on driver and onoff stand in the join, not in a where, so a trip whose driver
    // is not active still comes back, with a null in the last column.
    const db::ResultSet rs = select(QStringLiteral(
        "select b.empid, b.carid, b.factid, b.shipid, b.bodyno, b.shiptime, b.backtime, e.empid "
        "from pd_shipb b left join hr_employee e on e.compid = b.compid and e.empid = b.empid "
        "and e.driver = '1' and e.onoff = '1'"));
    ASSERT_GE(rs.rows.size(), 40u);
    for (const db::Row& r : rs.rows) {
        Trip t;
        t.name = QStringLiteral("%1 %2 %3 %4")
                     .arg(r[1].toString().trimmed(), r[2].toString(), r[3].toString(), r[4].toString());
        const QString driver = r[0].toString().trimmed();
        EXPECT_FALSE(r[7].toString().trimmed().isEmpty())
            << t.name.toStdString() << ": " << driver.toStdString() << " is no active driver";
        const std::optional<QDateTime> out = timeOf(r[5]);
        ASSERT_TRUE(out) << t.name.toStdString();
        t.out = *out;
        t.back = timeOf(r[6]);
        // Grouped by driver alone, without the day, so a trip that runs past midnight is still
        // compared with the next one.
        byDriver[driver].push_back(t);
    }
    for (auto& [driver, trips] : byDriver) {
        // The query has no order, so the trips are sorted by departure here. Checking neighbours
        // is then enough: if each trip is back before the next leaves, no two of them overlap.
        std::sort(trips.begin(), trips.end(), [](const Trip& a, const Trip& b) { return a.out < b.out; });
        for (size_t k = 1; k < trips.size(); ++k) {
            const Trip& before = trips[k - 1];
            const QString both = driver + QStringLiteral(" on ") + before.name +
                                 QStringLiteral(", then on ") + trips[k].name + QStringLiteral(" leaving ") +
                                 trips[k].out.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            // A trip without a return lasts on, so it may only be the driver's last. Trips of
            // 08:00 to 09:00 and 09:00 to 10:00 pass, as a return at the moment of departure is
            // accepted.
            if (!before.back)
                ADD_FAILURE() << both.toStdString() << " while still out";
            else
                EXPECT_TRUE(*before.back <= trips[k].out)
                    << both.toStdString() << ", back only at "
                    << before.back->toString(QStringLiteral("HH:mm")).toStdString();
        }
    }
}

// An upgrade with the demonstration loads its scripts again over the data they made: no table
// gains a row. Last in this file, as it writes to the shared database when it fails.
TEST_F(DemoTest, LoadingTheDemonstrationAgainAddsNoRows) {
    const auto counts = [] {
        std::map<QString, qlonglong> out;
        // Both the system and the business database are counted, since the scripts fill tables in
        // each.
        for (db::Connection* c : {&dm().conSys, &dm().dbcon}) {
            const QString schema = db::aliasOf(c->database());
            // The engines keep their table lists in different places: SQLite in the sqlite_master
            // of each attached schema, PostgreSQL in information_schema, where the connection's
            // current schema selects the tables and views are left out.
            const QString tables =
                c->engine() == db::Engine::SQLite
                    ? QStringLiteral("select name from %1.sqlite_master where type = 'table'").arg(schema)
                    : QStringLiteral(
                          "select table_name from information_schema.tables where "
                          "table_type = 'BASE TABLE' and table_schema = current_schema()");
            db::ResultSet names;
            EXPECT_DB(names = c->select(tables));
            for (const db::Row& r : names.rows) {
                // The schema prefix also keeps tables of the same name in the two databases apart
                // as keys of the map.
                const QString table = schema + QLatin1Char('.') + r[0].toString();
                EXPECT_DB(out[table] =
                              c->scalar(QStringLiteral("select count(*) from ") + table).toLongLong());
            }
        }
        return out;
    };
    const std::map<QString, qlonglong> before = counts();
    // Makes sure the listing found the tables; with an empty map the final loop would compare
    // nothing and pass.
    ASSERT_GT(before.size(), 100u);
    server::BuildOptions options;
    options.demo = true;
    // The same call with the same option as the first build, now run over its own result.
    EXPECT_DB(server::applySchema(dm().conSys, dm().dbcon, options));
    const std::map<QString, qlonglong> after = counts();
    // A table that appears only after the second load is measured against 0, so it may exist only
    // if it is empty.
    for (const auto& [table, rows] : after)
        EXPECT_EQ(rows, before.count(table) ? before.at(table) : 0) << table.toStdString();
}

}  // namespace
