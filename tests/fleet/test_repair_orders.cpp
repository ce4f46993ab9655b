// Repair orders on the real databases: passing an order on to the works department or an outside
// repairer and undoing it, closing and reopening, the stores issue of an order's materials with
// its line rules, and the in-house and works screens with the issue dialog opened from the menu.
#include "fleet/UVfGongWuWeiXiu.h"
#include "fleet/UVfSheBeiWeiXiuDan.h"
#include "fleet/UVfToDmBill.h"
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace torva;

namespace {

// Order CW1 (in-house, open) from request BX1 of equipment C01 with a labour line and three
// material lines, the third already issued on LLX; M1 in 个 (10 in W1), M2 in 个 with 1 箱 = 12 个
// (30 in W1) received on an audited receipt; W3 is a warehouse of factory 02.
constexpr char16_t kFixture[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '刹车片', '个'), ('M2', '01', '螺栓', '个');
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M2', '箱', '个', 12);
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '张三', '1');
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'), ('01', '01', 'W2', '二号仓'), ('01', '02', 'W3', '分厂仓');
insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values ('JH1', '2026-11-02 00:00:00', '01', '01', '0');
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid) values
  ('JH1', 1, 'M1', 'W1', '', '', 10, '个'), ('JH1', 2, 'M2', 'W1', '', '', 30, '个'),
  ('JH1', 3, 'M1', 'W2', '', 'B001', 0, '个'), ('JH1', 4, 'M1', 'W2', '', 'B002', 5, '个'),
  ('JH1', 5, 'M1', 'W2', '', 'B003', 2, '个');
insert into Dm_TiaoZhenDanZd (djbh, djlx, factid, compid, shjg) values ('LLX', '1', '01', '01', '0');
insert into Vf_SbwxZd (wxdh, djlx, jaf, bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, qxsm, jxsm, wxzg, dqzt, jjcd, ygts, ygss, compid) values
  ('CW1', '1', '0', 'BX1', @TODAY, '01', '01', 'C01', 'D001', '1', '刹车跑偏', '刹车片磨损', 'E003', '01', '02', 3, 2, '01');
insert into Vf_SbwxGsMx (wxdh, itemid, wxry, wxxm, bzgs, sjgs, wxnr) values ('CW1', 1, 'E1', 'X1', 1.5, 2, '换刹车片');
insert into Vf_SbwxYlMx (wxdh, itemid, matid, wxxm, qty, unitid, lldh) values
  ('CW1', 1, 'M1', 'X1', 3, '个', null), ('CW1', 2, 'M2', 'X1', 1, '箱', ''), ('CW1', 3, 'M1', 'X1', 1, '个', 'LLX');)";

// Shared base for the tests below. SetUp loads the rows of kFixture and audits the receipt, so a
// test starts with stock in the warehouses and the open order CW1. The helpers call the server
// procedures directly and hand refusals back as text, while screen() drives the same data through
// the forms. The tests read the tables themselves afterwards, so what a form shows and what was
// stored are checked apart.
class RepairOrderTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The quotes are part of the value because @TODAY stands bare in the fixture's values
        // list. With today's date the order's bxrq is never older than the start of the range that
        // screen() puts in the filter, which lies 30 days back.
        const QString today = QLatin1Char('\'') +
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                              QStringLiteral(" 00:00:00'");
        EXPECT_DB(
            dm->dbcon.execScript(QString::fromUtf16(kFixture).replace(QStringLiteral("@TODAY"), today)));
        // The receipt rows alone are not enough for the stock figures the tests expect. Auditing
        // JH1 with flag 1 books them, which gives W1 its 10 of M1 and 30 of M2, and W2 its
        // batches. This has to follow the fixture script, since the audit works on the rows that
        // script inserts.
        db::StoredProc audit(dm->dbcon, QStringLiteral("PDm_StockAudit"));
        audit.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input,
                       QStringLiteral("JH"));
        audit.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                       QStringLiteral("JH1"));
        audit.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input,
                       QStringLiteral("1"));
        audit.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                       QStringLiteral("0001"));
        EXPECT_DB(audit.execute());
    }
    void TearDown() override {
        // The hand-over is reached through a free function and does not belong to this object, so
        // it is set back to an empty value here. Otherwise something a screen left in it could
        // reach the next test.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Runs a procedure with text parameters of its registered sizes; the server's refusal, or empty.
    QString run(const QString& name, const QStringList& values) {
        // The registered definition supplies names, types, sizes and directions, so a test passes
        // just the values. They are matched by position: the list must hold at least as many
        // entries as the procedure has parameters, in the registered order, because at() requires
        // a valid index.
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        EXPECT_TRUE(def) << name.toStdString();
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded above and the function leaves by hand. The text returned is not empty, so a
        // caller that expects success fails as well.
        if (!def)
            return QStringLiteral("no procedure");
        db::StoredProc proc(dm->dbcon, name);
        for (size_t i = 0; i < def->params.size(); ++i)
            proc.addParam(def->params[i].name, def->params[i].type, def->params[i].size, def->params[i].dir,
                          values.at(qsizetype(i)));
        // A refusal arrives as a DbError and its message becomes the return value, which lets
        // tests compare the exact wording. Success is the empty string. Exceptions of other types
        // are not caught here.
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // Type 2 makes a works order, a further row in Vf_SbwxZd, and type 3 an outside order in
    // Vf_SbwwZd. The new number is not returned; tests read it from cwzdbh of the order that was
    // passed on.
    QString passOn(const QString& wxdh, const QString& type) {
        return run(QStringLiteral("Vf_WeiXiuZhuanDan"), {QStringLiteral("01"), wxdh, type});
    }
    // Fills an existing issue document from the material lines of an order. The header must be
    // there first, so tests call header() before this; an unknown lldh is refused.
    QString issue(const QString& lldh, const QString& wxdh, const QString& whid) {
        return run(QStringLiteral("PVf_Dm_LingLiaoDan"), {lldh, wxdh, QStringLiteral("C01"), whid});
    }
    // Writes an unaudited issue header for CW1 without lines, as the issue procedure expects to
    // find it. The dates are today's, which is what makes the closed-month case apply to it. llph
    // is the batch named on the header and matters when DM_BatchNumber_Type is 1.
    void header(const QString& djbh, const QString& llph = {}) {
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into Dm_TiaoZhenDanZd (djbh, djlx, llrq, zzrq, factid, "
                                          "llph, wxdh, sbbm, compid, shjg) values (:d, '1', :t, :t, '01', "
                                          ":p, 'CW1', 'C01', '01', '0')"),
                           {{QStringLiteral("d"), djbh},
                            {QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                            {QStringLiteral("p"), llph}}));
    }
    // This is an update and not an insert, so the parameter must already have its row in SYS_Parm;
    // for an unknown name the statement would change nothing and raise no error.
    void parm(const char* name, const char* value) {
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SYS_Parm set pValue1 = :v where pEnName = :n"),
                                 {{QStringLiteral("v"), QString::fromLatin1(value)},
                                  {QStringLiteral("n"), QString::fromLatin1(name)}}));
    }
    // A null result, or a value that was never assigned, reads as an empty string through text()
    // and as 0 through count(). Queries where null has to be told apart from a value must
    // therefore do so in the SQL.
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    QString text(const QString& sql) { return scalar(sql).toString().trimmed(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // The issue lines of a document as "itemid whid matid unitid llqty llxh lydh wxxm", by itemid.
    QStringList issueLines(const QString& djbh) {
        QStringList lines;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(
                      QStringLiteral("select itemid, whid, matid, unitid, llqty, llxh, lydh, wxxm "
                                     "from Dm_TiaoZhenDanMx where djbh = :d order by itemid"),
                      {{QStringLiteral("d"), djbh}}));
        // Doubles go through QString::number, so a quantity of 3.0 reads "3" whatever scale the
        // database returns. An empty cell still takes its place between the separators: without a
        // batch in llxh a line reads "1 W1 M1 个 3  CW1 X1", with two spaces after the quantity.
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                          : v.toString().trimmed());
            lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }
    QStringList materialIssues(const QString& wxdh) {
        QStringList issues;
        db::ResultSet rs;
        EXPECT_DB(
            rs = dm->dbcon.select(
                QStringLiteral("select coalesce(lldh, '') from Vf_SbwxYlMx where wxdh = :w order by itemid"),
                {{QStringLiteral("w"), wxdh}}));
        for (const db::Row& r : rs.rows) issues << r[0].toString().trimmed();
        return issues;
    }

    // Opens a form through its menu node and runs a first query, so the grids are filled on
    // return. The pointer is null if the form could not be opened, which is why callers assert it
    // before use.
    template <class Screen>
    std::unique_ptr<Screen> screen(int node) {
        auto form = test::openMenuScreen<Screen>(*dm, node);
        if (form) {
            form->filter.from->setValue(QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0)));
            form->spdQueryClick();
        }
        return form;
    }
};

// The chain is built from the front and taken down from the back: CW1 to the works order gw, gw to
// the outside order ww, then ww is undone before gw. An order that was passed on keeps the kind in
// cwzdlx, the new number in cwzdbh and the time in zdsj, and those fields are what an undo has to
// clear.
TEST_F(RepairOrderTest, PassingOnToWorksThenOutsideAndUndoingBoth) {
    EXPECT_EQ(passOn(QStringLiteral("CW1"), QStringLiteral("2")), QString());
    const QString gw = text(QStringLiteral("select cwzdbh from Vf_SbwxZd where wxdh = 'CW1'"));
    EXPECT_TRUE(gw.startsWith(QStringLiteral("01GW"))) << gw.toStdString();
    EXPECT_EQ(text(QStringLiteral("select cwzdlx from Vf_SbwxZd where wxdh = 'CW1'")), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd where wxdh = 'CW1' and zdsj is not null")),
              1);
    db::ResultSet works;
    EXPECT_DB(works = dm->dbcon.select(
                  QStringLiteral(
                      "select djlx, jaf, bxdh, sbbm, qxsm, jxsm, wxzg, ygts, compid, coalesce(cwzdbh, '') "
                      "from Vf_SbwxZd where wxdh = :w"),
                  {{QStringLiteral("w"), gw}}));
    ASSERT_EQ(works.rows.size(), 1u);
    const QStringList expected = {"2", "0", "BX1", "C01", "刹车跑偏", "刹车片磨损", "E003", "3", "01", ""};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(works.rows[0][size_t(i)].toString().trimmed(), expected[i]) << i;
    // Only the head data is carried over. CW1 has one labour line, yet the works order starts
    // without any.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Vf_SbwxGsMx where wxdh = '") + gw + QLatin1Char('\'')), 0);

    // Passed on once only, to either kind; an unknown type or order is refused.
    for (const char* type : {"2", "3"})
        EXPECT_EQ(passOn(QStringLiteral("CW1"), QString::fromLatin1(type)),
                  QStringLiteral("此单已经转单，不能再编辑！"));
    // gw has not been passed on yet, so this refusal can only come from the type. In the next call
    // the type is valid and the order is unknown. The two counts then show that the refused calls
    // wrote nothing: CW1 and gw are the two repair orders, and there is no outside order.
    EXPECT_FALSE(passOn(gw, QStringLiteral("1")).isEmpty());
    EXPECT_FALSE(passOn(QStringLiteral("NONE"), QStringLiteral("3")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwZd")), 0);

    // The works order goes outside, closed or not.
    EXPECT_EQ(run(QStringLiteral("PVf_CloseDocket"), {gw, QStringLiteral("0001"), QStringLiteral("1")}),
              QString());
    EXPECT_EQ(passOn(gw, QStringLiteral("3")), QString());
    const QString ww =
        text(QStringLiteral("select cwzdbh from Vf_SbwxZd where wxdh = '") + gw + QLatin1Char('\''));
    EXPECT_TRUE(ww.startsWith(QStringLiteral("01WW"))) << ww.toStdString();
    db::ResultSet outside;
    EXPECT_DB(
        outside = dm->dbcon.select(
            QStringLiteral("select wxrq, jaf, bxdh, sbbm, qxsm, jjcd, compid from Vf_SbwwZd where wxdh = :w"),
            {{QStringLiteral("w"), ww}}));
    ASSERT_EQ(outside.rows.size(), 1u);
    EXPECT_EQ(outside.rows[0][0].toDate(), QDate::currentDate());
    EXPECT_EQ(outside.rows[0][1].toString(), QStringLiteral("0"));
    EXPECT_EQ(outside.rows[0][2].toString().trimmed(), QStringLiteral("BX1"));
    EXPECT_EQ(outside.rows[0][4].toString(), QStringLiteral("刹车跑偏"));
    EXPECT_EQ(outside.rows[0][5].toString().trimmed(), QStringLiteral("02"));

    // The undo of the outside order takes its lines and clears the works order; then the works
    // order's delete clears the in-house one.
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral("insert into Vf_SbwwGsMx (wxdh, itemid, wxxm) values ('%1', 1, 'X1');"
                       "insert into Vf_SbwwYlMx (wxdh, itemid, matid) values ('%1', 1, 'P1');")
            .arg(ww)));
    // The undo is called with the number of the outside order itself, not with that of the order
    // it came from. The three counts are added up because none can be negative, so a sum of 0
    // means that header, labour and material rows are all gone.
    EXPECT_EQ(run(QStringLiteral("PVf_WaiXiuDanShanChu"), {ww}), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwZd")) +
                  count(QStringLiteral("select count(*) from Vf_SbwwGsMx")) +
                  count(QStringLiteral("select count(*) from Vf_SbwwYlMx")),
              0);
    // Each part is made non-null before it is joined. With || a single null would turn the whole
    // result into null, which text() reads as empty, and a leftover in one of the other columns
    // would go unnoticed.
    EXPECT_EQ(
        text(QStringLiteral("select coalesce(cwzdlx, '') || coalesce(cwzdbh, '') || case when zdsj is null "
                            "then '' else 'x' end from Vf_SbwxZd where wxdh = '") +
             gw + QLatin1Char('\'')),
        QString());
    EXPECT_FALSE(run(QStringLiteral("PVf_WaiXiuDanShanChu"), {ww}).isEmpty());
    // gw has been closed since before its transfer. Flag 3 opens it again, so the delete that
    // follows works on an open order.
    EXPECT_EQ(run(QStringLiteral("PVf_CloseDocket"), {gw, QStringLiteral("0001"), QStringLiteral("3")}),
              QString());
    EXPECT_EQ(run(QStringLiteral("PVf_WeiXiuDanShanChu"), {gw}), QString());
    EXPECT_EQ(
        text(QStringLiteral("select coalesce(cwzdlx, '') || coalesce(cwzdbh, '') from Vf_SbwxZd where wxdh = "
                            "'CW1'")),
        QString());
}

// Closing and reopening is one procedure steered by its flag: 1 and 3 set and clear jaf in
// Vf_SbwxZd, 2 and 4 do the same in Vf_SbwwZd. Other flags, and numbers not found in the table
// that belongs to the flag, are refused.
TEST_F(RepairOrderTest, CloseDocketSetsAndClearsTheFlagOfEachKind) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into Vf_SbwwZd (wxdh, jaf) values ('WW1', '0')")));
    struct Case {
        const char *wxdh, *flag, *table, *jaf;
    };
    // The order of the rows matters. The reopening rows run on the document that the row before
    // them closed, so the expected 0 is a real change and not the starting value.
    const Case cases[] = {{"CW1", "1", "Vf_SbwxZd", "1"},
                          {"CW1", "3", "Vf_SbwxZd", "0"},
                          {"WW1", "2", "Vf_SbwwZd", "1"},
                          {"WW1", "4", "Vf_SbwwZd", "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(run(QStringLiteral("PVf_CloseDocket"),
                      {QString::fromLatin1(c.wxdh), QStringLiteral("0001"), QString::fromLatin1(c.flag)}),
                  QString())
            << c.flag;
        EXPECT_EQ(text(QStringLiteral("select jaf from %1 where wxdh = '%2'")
                           .arg(QLatin1String(c.table), QLatin1String(c.wxdh))),
                  QLatin1String(c.jaf))
            << c.flag;
    }
    // The flag names the table: an outside order's number under flag 1 is unknown there.
    for (const auto& [wxdh, flag] :
         {std::pair{"WW1", "1"}, std::pair{"CW1", "2"}, std::pair{"CW1", "5"}, std::pair{"NONE", "3"}})
        EXPECT_FALSE(run(QStringLiteral("PVf_CloseDocket"),
                         {QString::fromLatin1(wxdh), QStringLiteral("0001"), QString::fromLatin1(flag)})
                         .isEmpty())
            << wxdh << flag;
    // CW1 was reopened by flag 3 in the table above. Still 0 here, it shows that the refused flags
    // 2 and 5 did not touch it.
    EXPECT_EQ(text(QStringLiteral("select jaf from Vf_SbwxZd where wxdh = 'CW1'")), QStringLiteral("0"));
}

// An issue takes those material lines that have no issue document behind them and writes its
// number back into them. That mark is what keeps a second issue from taking the same lines again.
TEST_F(RepairOrderTest, IssueTakesTheLinesNotYetIssuedOnce) {
    header(QStringLiteral("LL1"));
    EXPECT_EQ(issue(QStringLiteral("LL1"), QStringLiteral("CW1"), QStringLiteral("W1")), QString());
    EXPECT_EQ(issueLines(QStringLiteral("LL1")),
              QStringList({"1 W1 M1 个 3  CW1 X1", "2 W1 M2 箱 1  CW1 X1"}));
    EXPECT_EQ(materialIssues(QStringLiteral("CW1")), QStringList({"LL1", "LL1", "LLX"}));
    // An ordinary issue: its audit books 3 个 of M1 and 1 箱 = 12 个 of M2 out of W1.
    EXPECT_EQ(run(QStringLiteral("PDm_StockAudit"),
                  {QStringLiteral("TZ"), QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("0001")}),
              QString());
    // The receipt brought 10 of M1 and 3 are issued, which leaves 7. For M2 it is 30 less 1 箱 of
    // 12, so 18: the issue line keeps the order's unit and the conversion shows in the stock.
    // Comparing as numbers avoids depending on how the database writes decimals.
    EXPECT_EQ(
        text(QStringLiteral("select qty from VDm_MatQty_BNO where whid = 'W1' and matid = 'M1'")).toDouble(),
        7);
    EXPECT_EQ(
        text(QStringLiteral("select qty from VDm_MatQty_BNO where whid = 'W1' and matid = 'M2'")).toDouble(),
        18);
    header(QStringLiteral("LL2"));
    EXPECT_EQ(issue(QStringLiteral("LL2"), QStringLiteral("CW1"), QStringLiteral("W1")),
              QStringLiteral("没有需要领料的明细！"));
    // A line naming an issue that is gone is issued again.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Dm_TiaoZhenDanZd where djbh = 'LLX'")));
    // The refusal left the header of LL2 in place without lines, so it can be used again. Now that
    // LLX is gone, the third material line alone qualifies: 1 个 of M1, covered by the 7 left in
    // W1. Line numbers start at 1 in the new document and do not follow the order's itemid.
    EXPECT_EQ(issue(QStringLiteral("LL2"), QStringLiteral("CW1"), QStringLiteral("W1")), QString());
    EXPECT_EQ(issueLines(QStringLiteral("LL2")), QStringList({"1 W1 M1 个 1  CW1 X1"}));
    EXPECT_EQ(materialIssues(QStringLiteral("CW1")), QStringList({"LL1", "LL1", "LL2"}));
    EXPECT_FALSE(issue(QStringLiteral("NONE"), QStringLiteral("CW1"), QStringLiteral("W1")).isEmpty());
}

// Each rule refuses the whole issue: no line is written and no material line marked.
TEST_F(RepairOrderTest, IssueRefusalsLeaveNothingBehind) {
    // setup is SQL that breaks one rule, whid the warehouse to issue from, and message the exact
    // refusal expected. An empty setup means that the choice of warehouse alone breaks the rule,
    // as with W3, which belongs to factory 02 while the header says 01.
    struct Case {
        const char* setup;
        const char* whid;
        const char* message;
    };
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // In the second case 8 of the 10 M1 are taken by LLX, so 2 remain and the order needs 3. Batch
    // types 1 and 2 fail here for lack of a batch: the header names none, and the stock in W1 was
    // received with an empty one. In the null wxxm case DV_Integer is switched to 1 as well, so
    // the rule and the missing value are set up together.
    const Case cases[] = {
        // Stock: 3 + 12 of 10 and 30 pass, 4 箱 = 48 个 of M2 do not.
        {"update Vf_SbwxYlMx set qty = 4 where wxdh = 'CW1' and itemid = 2", "W1",
         "仓库：W1 物料：M2 库存不足！"},
        // Unaudited documents count: another issue already takes 8 of M1.
        {"insert into Dm_TiaoZhenDanMx (djbh, itemid, whid, storeid, matid, unitid, llqty, llxh) values "
         "('LLX', 1, "
         "'W1', '', 'M1', '个', 8, '')",
         "W1", "仓库：W1 物料：M1 库存不足！"},
        {"update Vf_SbwxYlMx set unitid = '桶' where wxdh = 'CW1' and itemid = 2", "W1",
         "物料:M2未设置单位转换比率:桶!"},
        {"", "W3", "厂别:01 未设置, 仓库:W3"},
        {"update SYS_Parm set pValue1 = '1' where pEnName = 'DV_Integer';"
         "update Vf_SbwxYlMx set wxxm = null where wxdh = 'CW1' and itemid = 2",
         "W1", "请输入维修项目，否则不能保存！"},
        {"update SYS_Parm set pValue1 = '2' where pEnName = 'DM_BatchNumber_Type'", "W1", "请选择批号！"},
        {"update SYS_Parm set pValue1 = '1' where pEnName = 'DM_BatchNumber_Type'", "W1", "请选择批号！"},
        {"update SYS_Parm set pValue1 = '1' where pEnName = 'DM_Store_Enable';"
         "update DM_WareHouseZd set areaflag = '1' where whid = 'W1'",
         "W1", "仓库:W1 必须输入库位，库位不能为空!"},
        {"insert into Dm_GuanZhangZd (djbh, djlx, factid, compid, yymm) values ('GZ1', '2', '01', '01', "
         "'@MONTH')",
         "W1", "已经关帐，不允许再编辑！"},
        {"update Dm_TiaoZhenDanZd set shjg = '1' where djbh = 'LL1'", "W1",
         "此单据已经审核，不允许再编辑！"}};
    for (const Case& c : cases) {
        // The header has to exist before the setup runs, because the last case marks LL1 itself as
        // audited.
        header(QStringLiteral("LL1"));
        // Skipped when the setup is empty. The closing semicolon is added here because the setup
        // strings end without one, even those made of several statements.
        if (*c.setup)
            EXPECT_DB(dm->dbcon.execScript(
                QString::fromUtf8(c.setup).replace(QStringLiteral("@MONTH"), month) + QLatin1Char(';')));
        EXPECT_EQ(issue(QStringLiteral("LL1"), QStringLiteral("CW1"), QString::fromLatin1(c.whid)),
                  QString::fromUtf8(c.message));
        // The message is printed on failure to tell which row of the table went wrong.
        EXPECT_EQ(issueLines(QStringLiteral("LL1")), QStringList()) << c.message;
        EXPECT_EQ(materialIssues(QStringLiteral("CW1")), QStringList({"", "", "LLX"})) << c.message;
        // Back to the fixture's state for the next case.
        EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
            "delete from Dm_TiaoZhenDanZd where djbh = 'LL1'; delete from Dm_TiaoZhenDanMx where djbh = "
            "'LLX';"
            "delete from Dm_GuanZhangZd; update DM_WareHouseZd set areaflag = null;"
            "update SYS_Parm set pValue1 = '0' where pEnName in ('DV_Integer', 'DM_Store_Enable');"
            "update SYS_Parm set pValue1 = '3' where pEnName = 'DM_BatchNumber_Type';"
            "update Vf_SbwxYlMx set qty = 1, unitid = '箱', wxxm = 'X1' where wxdh = 'CW1' and itemid = "
            "2;")));
    }
}

TEST_F(RepairOrderTest, IssueBatchesFollowTheBatchRule) {
    // Only M1 in W2, which holds batches B001 (0), B002 (5) and B003 (2).
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral("delete from Vf_SbwxYlMx where wxdh = 'CW1' and itemid = 2;"
                       "update Vf_SbwxYlMx set qty = 2 where wxdh = 'CW1' and itemid = 1;")));
    struct Case {
        const char* type;
        const char* llph;
        const char* batch;
    };
    const Case cases[] = {{"2", "", "B002"}, {"4", "", "B002"}, {"5", "", "B003"}, {"1", "B003", "B003"}};
    int n = 0;
    for (const Case& c : cases) {
        parm("DM_BatchNumber_Type", c.type);
        // The headers of earlier rounds stay in the table, so each round needs a number of its
        // own.
        const QString djbh = QStringLiteral("LLB%1").arg(++n);
        header(djbh, QString::fromLatin1(c.llph));
        EXPECT_EQ(issue(djbh, QStringLiteral("CW1"), QStringLiteral("W2")), QString()) << c.type;
        EXPECT_EQ(issueLines(djbh),
                  QStringList{QStringLiteral("1 W2 M1 个 2 %1 CW1 X1").arg(QLatin1String(c.batch))})
            << c.type;
        // Both resets are needed. Lines of unaudited documents count against the stock: if the
        // type 5 round kept its 2 from B003, nothing would be left there for the type 1 round.
        // Without clearing lldh the order would have no line left to issue.
        EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
            "delete from Dm_TiaoZhenDanMx; update Vf_SbwxYlMx set lldh = null where itemid = 1;")));
    }
    // Batch 1 with a header batch that holds too little stock.
    parm("DM_BatchNumber_Type", "1");
    // B001 holds 0 and the line needs 2. The batch on the header is binding here: the stock in
    // B002 and B003 does not help.
    header(QStringLiteral("LLB9"), QStringLiteral("B001"));
    EXPECT_EQ(issue(QStringLiteral("LLB9"), QStringLiteral("CW1"), QStringLiteral("W2")),
              QStringLiteral("仓库：W2 物料：M1 库存不足！"));
    // Negative stock allowed: nothing is counted.
    parm("DM_YXFKC", "1");
    // The refusal wrote no lines, so the same header and the same shortage are tried again, with
    // only the parameter changed.
    EXPECT_EQ(issue(QStringLiteral("LLB9"), QStringLiteral("CW1"), QStringLiteral("W2")), QString());
}

TEST_F(RepairOrderTest, InHouseScreenClosesReopensAndRefusesEditsOfAClosedOrder) {
    auto form = screen<fleet::TfrmVfSheBeiWeiXiuDan>(7110);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->qryMain.active());
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_EQ(form->dstDetail.recordCount(), 1);
    EXPECT_EQ(form->dstUseMat.recordCount(), 3);
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("维修结案"));
    EXPECT_TRUE(form->spdAdd->isVisibleTo(form.get()));
    EXPECT_TRUE(form->BitBtn7->isVisibleTo(form.get()));

    // An order closed while a line is being edited refuses to post it.
    form->SpeedButton4->click();
    ASSERT_TRUE(form->dstUseMat.editing());
    form->dstUseMat.setValue(QStringLiteral("qty"), 9);
    // The order is closed through the procedure, past the open form, as another workstation would
    // do it. The form loaded its row while the order was open, so the refusal on posting shows
    // that the stored state counts and not the one on screen.
    EXPECT_EQ(run(QStringLiteral("PVf_CloseDocket"),
                  {QStringLiteral("CW1"), QStringLiteral("0001"), QStringLiteral("1")}),
              QString());
    user->clear();
    form->SpeedButton5->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此维修单已经结案，不能再编辑!")});
    // Cancels the refused edit. The stored quantity is still 3, so the typed 9 never reached the
    // table.
    form->SpeedButton6->click();
    EXPECT_EQ(text(QStringLiteral("select qty from Vf_SbwxYlMx where wxdh = 'CW1' and itemid = 1")),
              QStringLiteral("3"));

    // The query brings the new state of the order into the form, and the caption of the button
    // turns from closing to reopening.
    form->spdQueryClick();
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("维修反结案"));
    const QString closed = QStringLiteral("此维修单已经结案，不能再编辑!");
    // The list is typed by the common base class because the buttons need not share one class.
    // Messages are cleared before each click, so exactly one refusal per button is required and
    // not merely one in total.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             form->spdEdit, form->spdDNew, form->spdDEdit, form->SpeedButton2, form->SpeedButton1,
             form->SpeedButton4, form->SpeedButton3, form->BitBtn1, form->BitBtn7}) {
        user->clear();
        b->click();
        EXPECT_EQ(user->texts(), QStringList{closed}) << b->objectName().toStdString();
    }
    user->clear();
    form->BitBtn6->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此维修单已经结案，不能再生成领料单！")});
    // A refusal must come before anything is started: no dataset has been put into edit mode, and
    // the unchanged count shows that no works order was created.
    EXPECT_FALSE(form->qryMain.editing() || form->dstDetail.editing() || form->dstUseMat.editing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 1);

    // The button reopens what is closed and closes what is open, whatever its caption.
    user->clear();
    form->BitBtn4->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("操作成功!")});
    EXPECT_EQ(text(QStringLiteral("select jaf from Vf_SbwxZd where wxdh = 'CW1'")), QStringLiteral("0"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("维修结案"));
    // The added accelerator makes the caption differ from both texts the form sets itself. The
    // click still closes the order, so the direction is taken from the order's state and not from
    // the text.
    form->BitBtn4->setText(QStringLiteral("维修结案(&E)"));
    form->BitBtn4->click();
    EXPECT_EQ(text(QStringLiteral("select jaf from Vf_SbwxZd where wxdh = 'CW1'")), QStringLiteral("1"));
}

TEST_F(RepairOrderTest, InHouseScreenLinesAndWaitingTime) {
    auto form = screen<fleet::TfrmVfSheBeiWeiXiuDan>(7110);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->dstUseMat.recordCount(), 3);

    // The second of three material lines goes; the third becomes the second.
    form->dstUseMat.setRecNo(1);
    // The answer is queued before the click because the question comes up during it. Record
    // numbers count from 0, so record 1 is the row that the message calls the second.
    user->answer(ui::mbYes);
    form->SpeedButton3->click();
    EXPECT_EQ(user->messages.front().text, QStringLiteral("确定要删除第2行吗?"));
    EXPECT_EQ(materialIssues(QStringLiteral("CW1")), QStringList({"", "LLX"}));
    EXPECT_EQ(form->dstUseMat.recordCount(), 2);

    // A new material line is numbered and stamped.
    form->SpeedButton1->click();
    ASSERT_TRUE(form->dstUseMat.editing());
    form->dstUseMat.setValue(QStringLiteral("matid"), QStringLiteral("M2"));
    form->dstUseMat.setValue(QStringLiteral("qty"), 2);
    form->SpeedButton5->click();
    EXPECT_FALSE(form->dstUseMat.editing()) << user->texts().join('|').toStdString();
    // The itemid of 3 also checks the renumbering: after the deletion the remaining lines are 1
    // and 2, and the new one follows them.
    EXPECT_EQ(text(QStringLiteral(
                  "select updid from Vf_SbwxYlMx where wxdh = 'CW1' and itemid = 3 and matid = 'M2'")),
              QStringLiteral("0001"));
    form->SpeedButton1->click();
    user->clear();
    // The new line has no material yet, and the lookup behind this column asks for one first. The
    // line is cancelled afterwards, so it is not left pending when the order itself is edited.
    form->cxGridDBBandedColumn17PropertiesButtonClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先选择物料！")});
    form->SpeedButton6->click();

    // 22:00 to 09:15 the next day, 8 hours a day: 11 hours are 1 day and 3 hours.
    form->spdEditClick();
    ASSERT_TRUE(form->qryMain.editing());
    form->qryMain.setValue(QStringLiteral("dlkssj"), QDateTime(QDate(2026, 12, 1), QTime(22, 0)));
    form->qryMain.setValue(QStringLiteral("dljssj"), QDateTime(QDate(2026, 12, 2), QTime(9, 15)));
    // The values were set in the dataset, so no input field loses focus and the exit handler is
    // called by hand. The odd 15 minutes of the 11 hours and 15 minutes are dropped.
    form->dljssjExit();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("dlts")).toInt(), 1);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("dlss")).toInt(), 3);
    // From 08:00 on the 1st to 10:00 on the 3rd are 50 hours. At 8 hours a day that is 6 days,
    // which is 48 hours, and 2 hours over.
    form->qryMain.setValue(QStringLiteral("wxkssj"), QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    form->qryMain.setValue(QStringLiteral("wxjssj"), QDateTime(QDate(2026, 12, 3), QTime(10, 0)));
    form->wxjssjExit();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("cwwxts")).toInt(), 6);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("cwwxss")).toInt(), 2);
    form->spdSaveClick();
    EXPECT_FALSE(form->qryMain.editing()) << user->texts().join('|').toStdString();
    // Both stored values are checked in one number: 1 day times 10 plus 3 hours is 13. The hours
    // stay below 8, so they cannot run into the tens.
    EXPECT_EQ(count(QStringLiteral("select dlts * 10 + dlss from Vf_SbwxZd where wxdh = 'CW1'")), 13);
}

TEST_F(RepairOrderTest, IssueDialogMakesAnIssueTheStoresShow) {
    auto form = screen<fleet::TfrmVfSheBeiWeiXiuDan>(7110);
    ASSERT_TRUE(form);
    // Fills in the person, the reason and the warehouse. The warehouse is chosen by its code, held
    // as item data, and not by the name on display; a code missing from the list would give index
    // -1 and leave nothing selected.
    const auto fill = [](QDialog& d, const char* whid) {
        auto& dialog = static_cast<fleet::TfrmVfToDmBill&>(d);
        dialog.qryMain.setValue(QStringLiteral("llry"), QStringLiteral("E1"));
        dialog.qryMain.setValue(QStringLiteral("llyy"), QStringLiteral("02"));
        dialog.cbbWarehouse->setCurrentIndex(dialog.cbbWarehouse->findData(QString::fromLatin1(whid)));
    };

    // Empty required fields, then a shortage: the dialog stays open and leaves no header.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Vf_SbwxYlMx set qty = 4 where wxdh = 'CW1' and itemid = 2")));
    QStringList seen;
    // The handler is registered before the button is clicked and works on the dialog while it is
    // open. It must end by closing the dialog, here with Cancel and in the second run through a
    // successful OK.
    user->onDialog(QStringLiteral("frmVfToDmBill"), [&](QDialog& d) {
        auto& dialog = static_cast<fleet::TfrmVfToDmBill&>(d);
        EXPECT_TRUE(dialog.IssueNo.startsWith(QStringLiteral("01LL"))) << dialog.IssueNo.toStdString();
        EXPECT_EQ(dialog.qryMain.value(QStringLiteral("wxdh")).toString(), QStringLiteral("CW1"));
        // The labels of the required fields are red, the others not.
        EXPECT_TRUE(ui::labelOf(dialog.cbbWarehouse)->styleSheet().contains(QStringLiteral("red")));
        EXPECT_TRUE(ui::labelOf(dialog.findChild<QWidget*>(QStringLiteral("dbedtllry")))
                        ->styleSheet()
                        .contains(QStringLiteral("red")));
        EXPECT_FALSE(ui::labelOf(dialog.findChild<QWidget*>(QStringLiteral("dbedtdeptid")))
                         ->styleSheet()
                         .contains(QStringLiteral("red")));
        // Two attempts in a row: the first OK meets the empty required fields, the second the
        // stock check, where 4 箱 make 48 个 against 30. The messages are copied before Cancel, and
        // the person entered is still there after the refusal, so the user can correct and try
        // again.
        dialog.btnOK->click();
        fill(d, "W1");
        dialog.btnOK->click();
        seen = user->texts();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.qryMain.value(QStringLiteral("llry")).toString(), QStringLiteral("E1"));
        dialog.btnCancel->click();
    });
    form->BitBtn6->click();
    EXPECT_EQ(seen, QStringList({QStringLiteral("红色部分为必输项，不能为空"),
                                 QStringLiteral("仓库：W1 物料：M2 库存不足！")}));
    // Neither the refused attempt nor the cancelled dialog may leave a header for CW1 behind in
    // the stores' table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Dm_TiaoZhenDanZd where wxdh = 'CW1'")), 0);

    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Vf_SbwxYlMx set qty = 1 where wxdh = 'CW1' and itemid = 2")));
    QString issueNo;
    user->onDialog(QStringLiteral("frmVfToDmBill"), [&](QDialog& d) {
        fill(d, "W1");
        static_cast<fleet::TfrmVfToDmBill&>(d).btnOK->click();
        // Copied out while the dialog is open, since the checks after the click need the number
        // when the reference is no longer valid.
        issueNo = static_cast<fleet::TfrmVfToDmBill&>(d).IssueNo;
    });
    user->clear();
    form->BitBtn6->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join('|').toStdString();
    db::ResultSet head;
    EXPECT_DB(
        head = dm->dbcon.select(
            QStringLiteral("select djlx, factid, compid, llry, llyy, wxdh, sbbm, coalesce(shjg, '0') from "
                           "Dm_TiaoZhenDanZd where djbh = :d"),
            {{QStringLiteral("d"), issueNo}}));
    ASSERT_EQ(head.rows.size(), 1u);
    QStringList cells;
    for (const QVariant& v : head.rows[0]) cells << v.toString().trimmed();
    EXPECT_EQ(cells, QStringList({"1", "01", "01", "E1", "02", "CW1", "C01", "0"}));
    // CW1 has three material lines, but the third is already on LLX, so two are issued. For the
    // same reason the loop below looks at the first two records only.
    EXPECT_EQ(issueLines(issueNo).size(), 2);
    // The material grid shows the issue's number.
    ASSERT_EQ(form->dstUseMat.recordCount(), 3);
    for (int row = 0; row < 2; ++row) {
        form->dstUseMat.setRecNo(row);
        EXPECT_EQ(form->dstUseMat.value(QStringLiteral("lldh")).toString(), issueNo);
    }

    // The stores' issue screen lists it with its two lines.
    auto stores = test::openMenuScreen<forms::TfrmBaseGrid>(*dm, 6301);
    ASSERT_TRUE(stores);
    stores->spdQueryClick();
    ASSERT_TRUE(stores->qryMain.active());
    EXPECT_TRUE(stores->qryMain.locate({QStringLiteral("djbh")}, {issueNo}));
}

// A query reads the current order's lines again, so a line another workstation wrote shows; a
// line being edited stays as typed.
TEST_F(RepairOrderTest, InHouseQueryReadsTheCurrentOrdersLinesAgain) {
    auto form = screen<fleet::TfrmVfSheBeiWeiXiuDan>(7110);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->dstDetail.recordCount(), 1);
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Vf_SbwxGsMx (wxdh, itemid, wxry, wxxm) values ('CW1', 2, 'E1', 'X1')")));
    // One detail table gains a row and the other loses one. The query has to read both again:
    // labour goes from 1 to 2, material from 3 to 2.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Vf_SbwxYlMx where wxdh = 'CW1' and itemid = 3")));
    form->spdQueryClick();
    EXPECT_EQ(form->dstDetail.recordCount(), 2);
    EXPECT_EQ(form->dstUseMat.recordCount(), 2);

    form->dstUseMat.setRecNo(0);
    form->SpeedButton4->click();
    ASSERT_TRUE(form->dstUseMat.editing());
    form->dstUseMat.setValue(QStringLiteral("qty"), 7);
    // This time a line is open for editing. Reading the lines again would throw away the 7 that
    // was typed, so the query has to leave the edit alone, and posting afterwards stores it.
    form->spdQueryClick();
    ASSERT_TRUE(form->dstUseMat.editing());
    EXPECT_EQ(form->dstUseMat.value(QStringLiteral("qty")).toInt(), 7);
    form->SpeedButton5->click();
    EXPECT_EQ(count(QStringLiteral("select qty from Vf_SbwxYlMx where wxdh = 'CW1' and itemid = 1")), 7);
}

TEST_F(RepairOrderTest, WorksScreenShowsItsOriginAndGoesOutside) {
    parm("VF_CWZY_NEW", "0");
    ASSERT_EQ(passOn(QStringLiteral("CW1"), QStringLiteral("2")), QString());
    const QString gw = text(QStringLiteral("select cwzdbh from Vf_SbwxZd where wxdh = 'CW1'"));
    ASSERT_EQ(run(QStringLiteral("PVf_CloseDocket"), {gw, QStringLiteral("0001"), QStringLiteral("1")}),
              QString());
    auto form = screen<fleet::TfrmVfGongWuWeiXiu>(7111);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->spdAdd->isVisibleTo(form.get()));
    EXPECT_FALSE(form->BitBtn7->isVisibleTo(form.get()));
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("转外部维修(&B)"));
    // CW1 is in the same table as gw but must not appear: this screen lists the works orders, djlx
    // 2, and not the in-house ones.
    ASSERT_EQ(form->qryMain.recordCount(), 1);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("wxdh")).toString(), gw);
    // The origin is shown with its own lines, 1 labour and 3 material, which the works order did
    // not get copies of. This lets the works department see what was recorded before the transfer.
    ASSERT_EQ(form->qryFrom.recordCount(), 1);
    EXPECT_EQ(form->qryFrom.value(QStringLiteral("wxdh")).toString(), QStringLiteral("CW1"));
    EXPECT_EQ(form->qryFromLabour.recordCount(), 1);
    EXPECT_EQ(form->qryFromMaterial.recordCount(), 3);

    user->clear();
    form->BitBtn3->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此单尚未转单，不能撤销！")});
    // Closed, and still passed on to an outside repairer.
    user->clear();
    form->BitBtn1->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("转单成功！")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwZd")), 1);
    // No query is run in between, so the form itself must bring its current row up to date after
    // the transfer.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("cwzdlx")).toString(), QStringLiteral("3"));
    user->clear();
    form->BitBtn1->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此单已经转单，不能再编辑！")});
    EXPECT_EQ(user->messages.back().kind, ui::MsgKind::Error);
    user->clear();
    user->answer(ui::mbYes);
    form->BitBtn3->click();
    // The check is for containment because the confirmation question is among the recorded texts
    // too.
    EXPECT_TRUE(user->texts().contains(QStringLiteral("操作成功!")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwZd")), 0);
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("cwzdbh")).toString().trimmed().isEmpty());
}

// The in-house undo of an order passed outside deletes the outside order, not a repair order.
TEST_F(RepairOrderTest, InHouseUndoOfAnOutsideTransfer) {
    auto form = screen<fleet::TfrmVfSheBeiWeiXiuDan>(7110);
    ASSERT_TRUE(form);
    user->clear();
    // The in-house screen has a button of its own for going straight outside, without a works
    // order in between. The transfer mark is the same, so the button for the works department then
    // refuses the order as already passed on.
    form->BitBtn7->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("转单成功！")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwZd")), 1);
    user->clear();
    form->BitBtn1->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此单已经转单，不能再编辑！")});
    user->clear();
    user->answer(ui::mbYes);
    form->BitBtn3->click();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("操作成功!"))) << user->texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwwZd")), 0);
    // The undo has to choose its procedure by the kind of transfer. The outside order goes, while
    // CW1, the one repair order, must survive with its link cleared.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vf_SbwxZd")), 1);
    EXPECT_TRUE(form->qryMain.value(QStringLiteral("cwzdbh")).toString().trimmed().isEmpty());
}

}  // namespace
