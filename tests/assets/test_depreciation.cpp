// Depreciation runs on the real databases: whole lives of the four methods through
// PAm_CalcDepreciation, the rules of a run (posting month, rerun, closed month, second and later
// runs, undo, which cards), the run screen, and the card query with its stored conditions.
#include "assets/UAmCalcDepreciation.h"
#include "assets/UAmCardList.h"
#include "framework/db/storedproc.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <map>

using namespace torva;

namespace {

// Plant 99 of company 01 and plant 98 of company 02, beside the seeded plant 01.
constexpr char16_t kPlants[] =
    uR"(insert into pub_factory (compid, factid, factname) values
  ('01', '99', '测试厂'), ('02', '98', '他司厂');)";

std::string u8(const QString& s) {
    return s.toStdString();
}

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

class DepreciationTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kPlants)));
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    void exec(const QString& sql, const db::Params& p = {}) { EXPECT_DB(dm->dbcon.exec(sql, p)); }
    QVariant scalar(const QString& sql, const db::Params& p = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, p));
        return v;
    }
    // A posted card of company 01: value, residual rate, life, method, posting day, plant.
    struct Card {
        Card(const QString& c, const QString& m, double v = 120000, double r = 5, const QVariant& n = 10,
             const QDate& p = QDate(2000, 1, 10))
            : code(c), method(m), value(v), rate(r), years(n), posted(p) {}
        QString code;
        QString method;
        double value, rate;
        QVariant years;
        QVariant unitDepr, mUse;
        QDate posted;
        QString plant = QStringLiteral("99");
        QString compid = QStringLiteral("01");
        QString isList = QStringLiteral("0"), deleteFlag = QStringLiteral("0");
    };
    void addCard(const Card& c) {
        exec(
            QStringLiteral(
                "insert into Am_Card (compid, FACode, FAName, Fowner, Fuser, isList, DeleteFlag, DeprMethod, "
                "FAValue, SalRate, UseYears, UnitDepr, MUse, FactValue, DeprSum, DeprMothes, WriteDate, "
                "RecDate) "
                "values (:compid, :code, :code, :plant, :plant, :islist, :deleted, :method, :value, :rate, "
                ":years, "
                ":unit, :muse, :value, 0, 0, :posted, :posted)"),
            {{QStringLiteral("compid"), c.compid},
             {QStringLiteral("code"), c.code},
             {QStringLiteral("plant"), c.plant},
             {QStringLiteral("islist"), c.isList},
             {QStringLiteral("deleted"), c.deleteFlag},
             {QStringLiteral("method"), c.method},
             {QStringLiteral("value"), c.value},
             {QStringLiteral("rate"), c.rate},
             {QStringLiteral("years"), c.years},
             {QStringLiteral("unit"), c.unitDepr},
             {QStringLiteral("muse"), c.mUse},
             {QStringLiteral("posted"), QDateTime(c.posted, QTime(0, 0))}});
    }
    void addRun(const QString& djbh, const QDate& day, const QString& plant = QStringLiteral("99"),
                const QString& compid = QStringLiteral("01")) {
        exec(QStringLiteral(
                 "insert into Am_CalcDeprZd (djbh, ddate, factid, compid) values (:d, :day, :p, :c)"),
             {{QStringLiteral("d"), djbh},
              {QStringLiteral("day"), QDateTime(day, QTime(0, 0))},
              {QStringLiteral("p"), plant},
              {QStringLiteral("c"), compid}});
    }
    // Runs the procedure; empty when it ran, else the refusal's message.
    QString run(const QString& djbh, int flag) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PAm_CalcDepreciation"));
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input, djbh);
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 4, db::ParamDir::Input, flag);
        try {
            proc.execute();
            return {};
        } catch (const db::DbError& e) {
            return e.message();
        }
    }
    // The cents charged per card by a run.
    std::map<QString, qlonglong> charged(const QString& djbh) {
        std::map<QString, qlonglong> out;
        db::ResultSet rs;
        EXPECT_DB(
            rs = dm->dbcon.select(QStringLiteral("select facode, yzje from Am_CalcDeprMx where djbh = :d"),
                                  {{QStringLiteral("d"), djbh}}));
        for (const db::Row& r : rs.rows) out[r.at(0).toString()] = std::llround(r.at(1).toDouble() * 100);
        return out;
    }
    // DeprSum, DeprMothes and FactValue of a card.
    std::tuple<double, int, double> cardState(const QString& code) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(
                      QStringLiteral("select DeprSum, DeprMothes, FactValue from Am_Card where FACode = :c"),
                      {{QStringLiteral("c"), code}}));
        if (rs.rows.empty())
            return {};
        const db::Row& r = rs.rows.front();
        return {r.at(0).toDouble(), r.at(1).toInt(), r.at(2).toDouble()};
    }
};

// Whole lives, one card per case, all posted in January 2000 and charged by one run a month for
// 125 months: each month's amount in cents (0: no line), and where each life ends.
TEST_F(DepreciationTest, WholeLivesOfTheFourMethods) {
    struct Case {
        Card card;
        std::function<qlonglong(int k)> cents;  // the amount of month k
        double deprSum, net;                    // after the life
    };
    const auto declining = [](int k) -> qlonglong {
        const qlonglong years[] = {200000, 160000, 128000, 102400, 81920, 65536, 52429, 41943};
        return k <= 96 ? years[(k - 1) / 12] : k <= 120 ? 58886 : 0;
    };
    const auto digits = [](int k) -> qlonglong {
        const qlonglong years[] = {172727, 155455, 138182, 120909, 103636, 86364, 69091, 51818, 34545, 17273};
        return k <= 120 ? years[(k - 1) / 12] : 0;
    };
    std::vector<Case> cases;
    cases.push_back({{QStringLiteral("SL10"), QStringLiteral("1")},
                     [](int k) { return k <= 120 ? 95000 : 0; },
                     114000,
                     6000});
    cases.push_back({{QStringLiteral("DDB10"), QStringLiteral("3")}, declining, 114000, 6000});
    cases.push_back({{QStringLiteral("SYD10"), QStringLiteral("4")}, digits, 114000, 6000});
    Card three{QStringLiteral("SL3"), QStringLiteral("1")};
    three.value = 100000;
    three.years = 3;
    cases.push_back(
        {three, [](int k) -> qlonglong { return k < 36    ? 263889
                                                : k == 36 ? 263885
                                                          : 0; }, 95000, 5000});
    Card work{QStringLiteral("WK"), QStringLiteral("2")};
    work.years = QVariant();
    work.unitDepr = 1.14;
    work.mUse = 1000;
    cases.push_back({work, [](int k) { return k <= 100 ? 114000 : 0; }, 114000, 6000});
    for (const Case& c : cases) addCard(c.card);

    for (int k = 1; k <= 125; ++k) {
        const QString djbh = QStringLiteral("R%1").arg(k, 3, 10, QLatin1Char('0'));
        addRun(djbh, QDate(2000, 1, 28).addMonths(k));
        ASSERT_EQ(u8(run(djbh, 2)), "") << k;
        const auto lines = charged(djbh);
        for (const Case& c : cases) {
            const auto it = lines.find(c.card.code);
            EXPECT_EQ(it == lines.end() ? 0 : it->second, c.cents(k)) << u8(c.card.code) << " month " << k;
        }
        if (k == 1) {
            db::ResultSet rs;
            EXPECT_DB(
                rs = dm->dbcon.select(QStringLiteral(
                    "select zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl from Am_CalcDeprMx "
                    "where djbh = 'R001' and facode = 'SL10'")));
            ASSERT_EQ(rs.rows.size(), 1u);
            const db::Row& r = rs.rows.front();
            EXPECT_EQ(u8(r.at(0).toString()), "1");
            EXPECT_EQ(r.at(1).toDouble(), 120000.0);
            EXPECT_EQ(r.at(2).toDateTime().date(), QDate(2000, 1, 10));
            EXPECT_EQ(r.at(3).toDateTime().date(), QDate(2000, 2, 1));
            EXPECT_EQ(r.at(4).toDouble(), 10.0);
            EXPECT_EQ(r.at(5).toInt(), 1);
            EXPECT_EQ(r.at(6).toDouble(), 950.0);
            EXPECT_EQ(r.at(7).toDouble(), 119050.0);
            EXPECT_EQ(r.at(8).toDouble(), 5.0);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.card.code));
        const auto [sum, months, net] = cardState(c.card.code);
        EXPECT_EQ(sum, c.deprSum);
        EXPECT_EQ(net, c.net);
        EXPECT_EQ(months, c.card.method == QLatin1String("2") ? 100 : int(c.card.years.toDouble() * 12));
    }
}

// The rules of a run called directly: which cards, posting month, rerun, second run of a month,
// closed month, later run, undo and a missing run.
TEST_F(DepreciationTest, RunRulesCalledDirectly) {
    addCard({QStringLiteral("A"), QStringLiteral("1"), 120000, 5, 10, QDate(2001, 3, 5)});
    addCard({QStringLiteral("NEW"), QStringLiteral("1"), 120000, 5, 10, QDate(2001, 4, 2)});
    Card other{QStringLiteral("P01"), QStringLiteral("1")};
    other.plant = QStringLiteral("01");
    addCard(other);
    Card listed{QStringLiteral("LST"), QStringLiteral("1")};
    listed.isList = QStringLiteral("1");
    addCard(listed);
    Card gone{QStringLiteral("GONE"), QStringLiteral("1")};
    gone.deleteFlag = QStringLiteral("1");
    addCard(gone);
    Card company{QStringLiteral("C2"), QStringLiteral("1")};
    company.compid = QStringLiteral("02");
    addCard(company);
    // Posted but never given a residual: the whole value is above it.
    Card used{QStringLiteral("USED"), QStringLiteral("1")};
    addCard(used);
    exec(QStringLiteral("update Am_Card set FactValue = 6000 where FACode = 'USED'"));

    EXPECT_EQ(u8(run(QStringLiteral("NONE"), 2)), "计提单不存在，请先保存！");
    addRun(QStringLiteral("APR"), QDate(2001, 4, 30));
    EXPECT_EQ(u8(run(QStringLiteral("APR"), 3)), "计提标志无效！");
    EXPECT_EQ(u8(run(QStringLiteral("APR"), 2)), "");
    // Only A: NEW is posted in April, the others are of another plant or company, listed, reduced,
    // or at their residual.
    EXPECT_EQ(charged(QStringLiteral("APR")), (std::map<QString, qlonglong>{{QStringLiteral("A"), 95000}}));
    // A rerun gives the same lines and charges A once.
    EXPECT_EQ(u8(run(QStringLiteral("APR"), 2)), "");
    EXPECT_EQ(charged(QStringLiteral("APR")), (std::map<QString, qlonglong>{{QStringLiteral("A"), 95000}}));
    EXPECT_EQ(cardState(QStringLiteral("A")), std::make_tuple(950.0, 1, 119050.0));
    // A second run of April is refused while the first has lines.
    addRun(QStringLiteral("APR2"), QDate(2001, 4, 10));
    EXPECT_EQ(u8(run(QStringLiteral("APR2"), 2)), "本月已经计提折旧！");
    EXPECT_TRUE(charged(QStringLiteral("APR2")).empty());
    // A month without a run is not caught up: June charges month 2.
    addRun(QStringLiteral("JUN"), QDate(2001, 6, 1));
    EXPECT_EQ(u8(run(QStringLiteral("JUN"), 2)), "");
    EXPECT_EQ(charged(QStringLiteral("JUN")),
              (std::map<QString, qlonglong>{{QStringLiteral("A"), 95000}, {QStringLiteral("NEW"), 95000}}));
    EXPECT_EQ(cardState(QStringLiteral("A")), std::make_tuple(1900.0, 2, 118100.0));
    // April is neither rerun nor undone under June's lines.
    EXPECT_EQ(u8(run(QStringLiteral("APR"), 2)), "以后月份已经计提折旧！");
    EXPECT_EQ(u8(run(QStringLiteral("APR"), 1)), "以后月份已经计提折旧！");
    // A closed month refuses both flags.
    exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values "
                       "('GZ99', '2', '200106', '99', '01')"));
    EXPECT_EQ(u8(run(QStringLiteral("JUN"), 2)), "已经关帐，不允许再编辑！");
    EXPECT_EQ(u8(run(QStringLiteral("JUN"), 1)), "已经关帐，不允许再编辑！");
    exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = 'GZ99'"));
    // Undo, later month first: the cards are back where they were and the runs are gone.
    EXPECT_EQ(u8(run(QStringLiteral("JUN"), 1)), "");
    EXPECT_EQ(u8(run(QStringLiteral("APR"), 1)), "");
    EXPECT_EQ(cardState(QStringLiteral("A")), std::make_tuple(0.0, 0, 120000.0));
    EXPECT_EQ(cardState(QStringLiteral("NEW")), std::make_tuple(0.0, 0, 120000.0));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Am_CalcDeprZd where djbh in ('APR', 'JUN')")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_CalcDeprMx")).toInt(), 0);
    for (const char* code : {"P01", "LST", "GONE", "C2"})
        EXPECT_EQ(cardState(QString::fromLatin1(code)), std::make_tuple(0.0, 0, 120000.0)) << code;
    // Now April's second run may charge the month.
    EXPECT_EQ(u8(run(QStringLiteral("APR2"), 2)), "");
    EXPECT_EQ(charged(QStringLiteral("APR2")), (std::map<QString, qlonglong>{{QStringLiteral("A"), 95000}}));
}

// A half cent rounds away from zero, also where the binary value of the amount lies just below it:
// 1000.02 over 12 months is 83.335 a month, 1.005 a unit of work over one unit 1.005.
TEST_F(DepreciationTest, HalfCentsRoundAwayFromZero) {
    Card line{QStringLiteral("HALF"), QStringLiteral("1"), 1000.02, 0, 1};
    addCard(line);
    Card work{QStringLiteral("W"), QStringLiteral("2")};
    work.years = QVariant();
    work.unitDepr = 1.005;
    work.mUse = 1;
    addCard(work);
    addRun(QStringLiteral("FEB"), QDate(2000, 2, 1));
    EXPECT_EQ(u8(run(QStringLiteral("FEB"), 2)), "");
    EXPECT_EQ(charged(QStringLiteral("FEB")),
              (std::map<QString, qlonglong>{{QStringLiteral("HALF"), 8334}, {QStringLiteral("W"), 101}}));
    EXPECT_EQ(cardState(QStringLiteral("HALF")), std::make_tuple(83.34, 1, 916.68));
}

// Two workstations computing and undoing runs of one plant and month at once: a run is refused
// while the other's has lines, and every card ends as it began, charged and given back once a run.
TEST_F(DepreciationTest, TwoProcessesNeverChargeAMonthTwice) {
    for (int i = 0; i < 200; ++i) addCard({QStringLiteral("CC%1").arg(i), QString::number(i % 4 + 1)});
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("deprrun"));
    QStringList args{QStringLiteral("--server"), settings.server,
                     QStringLiteral("--sysdb"),  settings.sysDb,
                     QStringLiteral("--bizdb"),  settings.bizDb,
                     QStringLiteral("--user"),   settings.user,
                     QStringLiteral("--compid"), QStringLiteral("01"),
                     QStringLiteral("--factid"), QStringLiteral("99"),
                     QStringLiteral("--day"),    QStringLiteral("2000-03-15"),
                     QStringLiteral("--count"),  QStringLiteral("15")};
    if (test::onPostgres())
        args << QStringLiteral("--pgdatabase") << settings.pgDatabase;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
    QProcess first, second;
    first.setProcessEnvironment(env);
    second.setProcessEnvironment(env);
    first.start(program, QStringList(args) << QStringLiteral("--prefix") << QStringLiteral("A"));
    second.start(program, QStringList(args) << QStringLiteral("--prefix") << QStringLiteral("B"));
    QStringList outcomes;
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        outcomes
            << QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    EXPECT_EQ(outcomes.size(), 30);
    for (const QString& o : outcomes)
        EXPECT_TRUE(o == QLatin1String("ok") || o == QStringLiteral("本月已经计提折旧！")) << u8(o);
    EXPECT_GT(outcomes.count(QStringLiteral("ok")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_CalcDeprMx")).toInt(), 0);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Am_Card where FACode like 'CC%' and (DeprMothes <> 0 or "
                              "DeprSum <> 0 or FactValue <> 120000)"))
            .toInt(),
        0);
}

// The run screen: a new run's defaults, the run button, only the login plant's runs listed, a
// delete answered No, the refusal shown on the screen, a computed run's month kept, and the undo.
TEST_F(DepreciationTest, RunScreen) {
    const QDate today = QDate::currentDate();
    Card card{QStringLiteral("S1"), QStringLiteral("1")};
    card.plant = QStringLiteral("01");
    card.posted = monthStart(today).addMonths(-2);
    addCard(card);
    addRun(QStringLiteral("OTHERPLANT"), today, QStringLiteral("99"));
    auto form = test::openMenuScreen<assets::TfrmAmCalcDepreciation>(*dm, 8030);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->filter.from->value().date(), today.addDays(-40));
    EXPECT_EQ(form->filter.to->value().date(), today);
    EXPECT_DB(form->spdQueryClick());
    EXPECT_EQ(form->qryMain.recordCount(), 0);
    EXPECT_DB(form->spdAddClick());
    ASSERT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
    const QString djbh = form->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("01ZJ"))) << u8(djbh);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("ddate")).toDateTime().date(), today);
    EXPECT_EQ(u8(form->qryMain.value(QStringLiteral("factid")).toString()), "01");
    EXPECT_EQ(u8(form->qryMain.value(QStringLiteral("updid")).toString()), "0001");
    // Not saved yet: the procedure finds no run.
    try {
        form->BitBtn1Click();
        ADD_FAILURE() << "an unsaved run was computed";
    } catch (const db::DbError& e) {
        EXPECT_EQ(u8(e.message()), "计提单不存在，请先保存！");
    }
    EXPECT_DB(form->spdSaveClick());
    EXPECT_EQ(u8(scalar(QStringLiteral("select compid from Am_CalcDeprZd where djbh = :d"),
                        {{QStringLiteral("d"), djbh}})
                     .toString()),
              "01");
    // A card posted this month is not charged yet; a rerun charges S1 once.
    Card fresh{QStringLiteral("S2"), QStringLiteral("1")};
    fresh.plant = QStringLiteral("01");
    fresh.posted = today;
    addCard(fresh);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_DB(form->BitBtn1Click());
        ASSERT_EQ(form->qryDetail.recordCount(), 1);
        EXPECT_EQ(u8(form->qryDetail.value(QStringLiteral("facode")).toString()), "S1");
        EXPECT_EQ(form->qryDetail.value(QStringLiteral("yzje")).toDouble(), 950.0);
        EXPECT_EQ(std::get<1>(cardState(QStringLiteral("S1"))), 1);
    }
    // Refusals the button shows: a second run of the month, and a run under a later month's lines.
    const auto refusal = [&] {
        try {
            form->BitBtn1Click();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QString();
    };
    addRun(QStringLiteral("SECOND"), today, QStringLiteral("01"));
    EXPECT_DB(form->spdQueryClick());
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("SECOND")}));
    EXPECT_EQ(u8(refusal()), "本月已经计提折旧！");
    exec(QStringLiteral("delete from Am_CalcDeprZd where djbh = 'SECOND'"));
    addRun(QStringLiteral("NEXT"), monthStart(today).addMonths(1), QStringLiteral("01"));
    EXPECT_EQ(u8(run(QStringLiteral("NEXT"), 2)), "");
    EXPECT_DB(form->spdQueryClick());
    ASSERT_TRUE(form->qryMain.locate({QStringLiteral("djbh")}, {djbh}));
    EXPECT_EQ(u8(refusal()), "以后月份已经计提折旧！");
    EXPECT_EQ(u8(run(QStringLiteral("NEXT"), 1)), "");
    // The run keeps its month once computed.
    EXPECT_DB(form->spdEditClick());
    form->qryMain.setValue(QStringLiteral("ddate"), QDateTime(today.addMonths(-1), QTime(0, 0)));
    EXPECT_THROW(form->qryMain.post(), db::RefusedError);
    EXPECT_DB(form->spdCancelClick());
    // Only the login plant's run is listed.
    form->edtNumber->setText(QString());
    EXPECT_DB(form->spdQueryClick());
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djbh")).toString(), djbh);
    // Closed month: the button's refusal, nothing changed.
    exec(QStringLiteral(
             "insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('GZ1', '2', :m, '01', "
             "'01')"),
         {{QStringLiteral("m"), today.toString(QStringLiteral("yyyyMM"))}});
    user->clear();
    EXPECT_THROW(form->BitBtn1Click(), db::DbError);
    exec(QStringLiteral("delete from Dm_GuanZhangZd where djbh = 'GZ1'"));
    // Delete: No keeps the run, Yes undoes it.
    user->answer(ui::mbNo);
    EXPECT_DB(form->spdDeleteClick());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Am_CalcDeprMx where djbh = :d"),
                     {{QStringLiteral("d"), djbh}})
                  .toInt(),
              1);
    ASSERT_FALSE(user->texts().isEmpty());
    EXPECT_EQ(u8(user->texts().last()), "确定要删除当前记录吗？");
    user->answer(ui::mbYes);
    EXPECT_DB(form->spdDeleteClick());
    EXPECT_EQ(form->qryMain.recordCount(), 0);
    EXPECT_EQ(cardState(QStringLiteral("S1")), std::make_tuple(0.0, 0, 120000.0));
    EXPECT_EQ(cardState(QStringLiteral("S2")), std::make_tuple(0.0, 0, 120000.0));
}

// The card query: the conditions applied by PAm_CardList, one case a row of conditions.
TEST_F(DepreciationTest, CardListConditions) {
    exec(QStringLiteral(
        "insert into Am_Card (compid, FACode, FAName, Fowner, Fuser, bClsID, mClsID, sClsID, Admin, "
        "DeptCode, "
        "isList, DeleteFlag, RecDate, WriteDate, FAValue) values "
        "('01', 'Q1', '搅拌机', '01', '99', '91', '92', '93', 'E1', 'D1', '0', '0', '2020-01-05 00:00:00', "
        "'2020-02-05 00:00:00', 100), "
        "('01', 'Q2', '泵车', '99', '01', '91', '94', null, 'E2', 'D2', '0', '0', '2020-02-05 00:00:00', "
        "null, 200), "
        "('01', 'L3', '搅拌桶', '01', '01', '91', '92', null, 'E1', 'D1', '1', '0', '2020-01-07 00:00:00', "
        "null, 30), "
        "('01', 'X4', '旧搅拌机', '01', '01', '95', null, null, 'E1', 'D1', '0', '1', '2020-01-09 00:00:00', "
        "null, 40), "
        "('02', 'Q5', '搅拌机', '01', '01', '91', '92', '93', 'E1', 'D1', '0', '0', '2020-01-05 00:00:00', "
        "null, 50)"));
    struct Case {
        const char* column;
        const char* value;
        const char* cards;
    };
    const Case cases[] = {
        {nullptr, nullptr, "Q1 Q2"}, {"bClsID", "91", "Q1 Q2"}, {"mClsID", "92", "Q1"},
        {"sClsID", "93", "Q1"},      {"FACode", "2", "Q2"},     {"FAName", "搅拌", "Q1"},
        {"Fowner", "99", "Q2"},      {"Fuser", "99", "Q1"},     {"Admin", "E2", "Q2"},
        {"DeptID", "D1", "Q1"},      {"Djny", "202001", "Q1"},  {"rzny", "202002", "Q1"},
        {"isList", "1", "L3 Q1 Q2"}, {"isListOnly", "1", "L3"}, {"isDelete", "1", "Q1 Q2 X4"},
        {"isDeleteOnly", "1", "X4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column ? c.column : "none");
        exec(QStringLiteral("delete from Am_CardListQuery"));
        exec(QStringLiteral(
            "insert into Am_CardListQuery (userid, compid, isList, isListOnly, isDelete, isDeleteOnly) "
            "values ('0001', '01', '0', '0', '0', '0')"));
        if (c.column)
            exec(QStringLiteral("update Am_CardListQuery set %1 = :v").arg(QLatin1String(c.column)),
                 {{QStringLiteral("v"), QString::fromUtf8(c.value)}});
        db::StoredProc proc(dm->dbcon, QStringLiteral("PAm_CardList"));
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                      QStringLiteral("0001"));
        EXPECT_DB(proc.open());
        ASSERT_FALSE(proc.results().empty());
        const db::ResultSet& rs = proc.results().front();
        ASSERT_GE(rs.columns.size(), 2u);
        EXPECT_EQ(u8(rs.columns.at(0).name), "资产编号");
        EXPECT_EQ(u8(rs.columns.at(1).name), "资产名称");
        QStringList cards;
        for (const db::Row& r : rs.rows) cards << r.at(0).toString();
        cards.sort();
        EXPECT_EQ(u8(cards.join(QLatin1Char(' '))), c.cards);
    }
    exec(QStringLiteral("update Am_CardListQuery set Djny = '2020'"));
    db::StoredProc proc(dm->dbcon, QStringLiteral("PAm_CardList"));
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                  QStringLiteral("0001"));
    EXPECT_THROW(proc.open(), db::DbError);
}

// The card query screen: a first use appends a row with the four flags '0'; the query saves the
// conditions with the login company and lists the cards with the number and name in the fixed
// band; the next use finds the saved conditions in edit.
TEST_F(DepreciationTest, CardListScreenKeepsTheConditions) {
    exec(
        QStringLiteral("insert into Am_Card (compid, FACode, FAName, Fowner, isList, DeleteFlag) values "
                       "('01', 'K1', '搅拌机', '01', '0', '0'), ('01', 'K2', '泵车', '99', '0', '0')"));
    exec(QStringLiteral("insert into Am_FaPhoto (compid, facode, mPhoto) values ('01', 'K2', :p)"),
         {{QStringLiteral("p"), test::jpegOf(Qt::blue)}});
    {
        auto form = test::openMenuScreen<assets::TfrmAmCardList>(*dm, 8031);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
        for (const char* flag : {"isList", "isListOnly", "isDelete", "isDeleteOnly"})
            EXPECT_EQ(u8(form->qryMain.value(QString::fromLatin1(flag)).toString()), "0") << flag;
        form->qryMain.setValue(QStringLiteral("Fowner"), QStringLiteral("99"));
        EXPECT_DB(form->spdQueryClick());
        EXPECT_TRUE(form->qryMain.editing());
        ASSERT_EQ(form->qryResult.recordCount(), 1);
        EXPECT_EQ(u8(form->currentCard()), "K2");
        EXPECT_FALSE(form->cxDBImage1->pixmap().isNull());  // the card's photo
        ASSERT_GE(form->gdtvResult->columnCount(), 3);
        EXPECT_EQ(form->gdtvResult->column(0).band, 0);
        EXPECT_EQ(form->gdtvResult->column(1).band, 0);
        EXPECT_EQ(form->gdtvResult->column(2).band, 1);
        EXPECT_EQ(u8(scalar(QStringLiteral("select compid from Am_CardListQuery where userid = '0001'"))
                         .toString()),
                  "01");
        form->qryMain.cancel();
        EXPECT_TRUE(form->qryMain.editing());
    }
    auto again = test::openMenuScreen<assets::TfrmAmCardList>(*dm, 8031);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->qryMain.state(), db::Dataset::State::Edit);
    EXPECT_EQ(u8(again->qryMain.value(QStringLiteral("Fowner")).toString()), "99");
}

// The result keeps the card's number and name at the left: in a 600-pixel screen scrolled to the
// end they stand at x 0 and after the number's saved width, on the current card's row.
TEST_F(DepreciationTest, CardListKeepsTheNumberAndNameAtTheLeft) {
    exec(
        QStringLiteral("insert into Am_Card (compid, FACode, FAName, Fowner, isList, DeleteFlag) values "
                       "('01', 'K1', '搅拌机', '01', '0', '0'), ('01', 'K2', '泵车', '01', '0', '0')"));
    auto form = test::openMenuScreen<assets::TfrmAmCardList>(*dm, 8031);
    ASSERT_TRUE(form);
    form->resize(600, 500);
    form->show();
    EXPECT_DB(form->spdQueryClick());
    ui::GridBandedTableView* view = form->gdtvResult;
    EXPECT_TRUE(view->isBandFixed(0));
    view->setColumnWidthOf(0, 90);
    form->spdColWidthClick();
    EXPECT_DB(form->spdQueryClick());  // the widths read again with the new result
    ASSERT_EQ(form->qryResult.recordCount(), 2);
    EXPECT_EQ(view->columnWidthOf(0), 90);
    form->qryResult.setRecNo(1);
    QCoreApplication::processEvents();

    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const int row = view->modelRowOf(view->viewRowOf(1));
    const QModelIndex number = view->model()->index(row, 0), name = view->model()->index(row, 1);
    EXPECT_EQ(view->visualRect(number).left(), 0);
    EXPECT_EQ(view->visualRect(name).left(), 90);
    EXPECT_EQ(view->indexAt(view->visualRect(number).center()).data().toString(), QStringLiteral("K2"));
    EXPECT_EQ(view->indexAt(view->visualRect(name).center()).data().toString(), QStringLiteral("泵车"));
    const QRect last = view->visualRect(view->model()->index(row, view->columnCount() - 1));
    EXPECT_GE(last.left(), view->fixedWidth());
    EXPECT_LE(last.right(), view->viewport()->width() - 1);
}

}  // namespace
