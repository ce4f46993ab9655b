// The procedures of requisitions and demand analyses: delete, transfer to an inquiry, the import
// through the scratch rows of a workstation and user, the suggestion and the analysis's inquiry.
#include "framework/db/storedproc.h"
#include "tests/support/testdb.h"

#include <QDate>

using namespace torva;
using db::ParamDir;
using db::ParamType;

namespace {

// M1 in 个 with 1 箱 = 12 个: 4 个 audited in W1 of factory 01 (receipt JH1) and an unaudited issue
// of 1. Requisitions QG1 (audited, lines 1 and 2) and QG2 (audited, line 1) of factory 01,
// QG3 unaudited, QG4 of factory 02; an analysis FX1. Two audited orders of M1 at 5 and 8.
constexpr char16_t kRows[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '六角螺栓', '个');
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M1', '箱', '个', 12);
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓');
insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values ('JH1', '2026-11-02 00:00:00', '01', '01', '0');
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid, iamt) values
  ('JH1', 1, 'M1', 'W1', '', '', 4, '个', 20);
insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values ('LL1', '1', '2026-11-03 00:00:00', '01', '01', '0');
insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, llqty, unitid) values ('LL1', 1, 'M1', 'W1', '', '', 1, '个');
insert into Dm_PurchaseZd (purid, pudate, factid, compid, shjg) values
  ('CG1', '2026-10-01 00:00:00', '01', '01', '1'), ('CG2', '2026-10-05 00:00:00', '01', '01', '1'),
  ('CG3', '2026-10-09 00:00:00', '01', '01', '0');
insert into Dm_PurchaseMx (purid, itemid, matid, unitid, cgqty, price) values
  ('CG1', 1, 'M1', '个', 1, 8), ('CG2', 1, 'M1', '个', 1, 5), ('CG3', 1, 'M1', '个', 1, 1);
insert into Dm_QingGouZd (qgdh, qgrq, factid, qgbm, qgry, qglx, shjg, sfja, compid) values
  ('QG1', :today, '01', 'D1', 'E1', '01', '1', '0', '01'), ('QG2', :today, '01', 'D2', 'E1', '01', '1', '0', '01'),
  ('QG3', :today, '01', 'D1', 'E1', '01', '0', '0', '01'), ('QG4', :today, '02', 'D1', 'E1', '01', '1', '0', '01');
insert into Dm_QingGouMx (qgdh, itemid, whid, storeid, matid, qgqty, unitid) values
  ('QG1', 1, 'W1', '', 'M1', 10, '个'), ('QG1', 2, 'W1', '', 'M1', 1, '箱'), ('QG2', 1, 'W1', '', 'M1', 3, '个'),
  ('QG3', 1, 'W1', '', 'M1', 2, '个'), ('QG4', 1, 'W1', '', 'M1', 2, '个');
insert into Dm_QGXuQiuFenXiZd (djbh, fxrq, xqbm, fxry, shjg, compid) values ('FX1', :today, 'D1', 'E1', '0', '01');)";

// Turns a procedure's refusal into a comparable value: the DbError's message as UTF-8 text, or
// "(accepted)" when the call returns normally. Only DbError is caught, so another exception still
// ends the test. The messages are compared word for word, so a changed wording in a procedure
// shows up here.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const db::DbError& e) {
        return e.message().toStdString();
    }
    return "(accepted)";
}

// Fixture for the requisition procedures. SetUp loads the rows above and audits the receipt; the
// helpers then call one procedure each, or read and change tables directly, and let a DbError pass
// to the caller. An import needs a fixed order of calls: offer fills the scratch rows, tick marks
// some of them, and insertLines moves the marked ones into an analysis.
class RequisitionProcTest : public test::DbTest {
protected:
    // The base SetUp must run first, because dm is used right after it. The rows have to be in
    // place before the audit, which works on receipt JH1.
    void SetUp() override {
        DbTest::SetUp();
        QString rows = QString::fromUtf16(kRows);
        // The placeholder is replaced in the text, quotes included, because the script is run
        // without parameters. Requisitions and the analysis are dated today so that they fall in
        // the window asked for by offer, whatever day the test runs; orders and stock documents
        // keep fixed dates.
        rows.replace(QStringLiteral(":today"), QStringLiteral("'%1 00:00:00'").arg(today()));
        EXPECT_DB(dm->dbcon.execScript(rows));
        // The receipt is inserted unaudited and audited through the procedure, so the 4 个 become
        // stock the way the program books them. Issue LL1 is left unaudited on purpose of the
        // later checks: it lowers the available quantity but not the stock.
        db::StoredProc audit(dm->dbcon, QStringLiteral("PDm_StockAudit"));
        audit.addParam(QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input, QStringLiteral("JH"));
        audit.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, QStringLiteral("JH1"));
        audit.addParam(QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input, QStringLiteral("1"));
        audit.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input,
                       QStringLiteral("0001"));
        EXPECT_DB(audit.execute());
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    // Runs a procedure with text inputs; its first result set.
    db::ResultSet run(const QString& name, const std::vector<std::pair<const char*, QString>>& params) {
        db::StoredProc p(dm->dbcon, name);
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        for (const auto& [param, value] : params) {
            // Each input is declared with the size from the procedure's registered definition. 30
            // remains when the procedure is not registered or does not list the parameter.
            int size = 30;
            // A missing definition gives an empty list, so the loop does nothing instead of
            // reading through a null pointer. The list is a temporary that lives until the loop
            // ends.
            for (const db::ParamSpec& spec : def ? def->params : std::vector<db::ParamSpec>{})
                if (spec.name == QLatin1String(param))
                    size = spec.size;
            p.addParam(QString::fromLatin1(param), ParamType::Text, size, ParamDir::Input, value);
        }
        // open() is used for procedures with and without a result. When no result set comes back
        // the caller gets an empty one, so it must check rows before it reads a cell.
        p.open();
        return p.results().empty() ? db::ResultSet{} : p.results().front();
    }
    // Transfers a requisition straight to an inquiry, as user 0001 of company 01 and factory 01,
    // and returns the new inquiry's number from the first cell. The number is empty when the
    // procedure returns no row.
    QString toInquiry(const QString& qgdh) {
        const db::ResultSet rs =
            run(QStringLiteral("PDm_QingGouZhuanXunJiaDan"), {{"@compid", QStringLiteral("01")},
                                                              {"@factid", QStringLiteral("01")},
                                                              {"@qgdh", qgdh},
                                                              {"@userid", QStringLiteral("0001")}});
        return rs.rows.empty() ? QString() : rs.rows[0][0].toString();
    }
    // Fills the scratch rows of this workstation and user with the requisition lines that can be
    // imported, and returns the requisitions offered. The window runs from seven days ago to
    // today; requisitions dated today at 00:00 lie inside it.
    db::ResultSet offer(const QString& ip, const QString& userid,
                        const QString& factid = QStringLiteral("01")) {
        return run(QStringLiteral("PDm_QingGouZhuanDan"),
                   {{"@ipid", ip},
                    {"@userid", userid},
                    {"@bdate", QDate::currentDate().addDays(-7).toString(Qt::ISODate)},
                    {"@edate", today()},
                    {"@factid", factid},
                    {"@compid", QStringLiteral("01")}});
    }
    // Marks one scratch line as chosen, in place of the user's click. All four key parts are
    // needed, since several users and workstations have rows for the same requisition line. It
    // only updates, so offer must have created the row before.
    void tick(const QString& ip, const QString& userid, const QString& qgdh, int itemid) {
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QGXuQiuTempMx set chk = '1' where ipid = :ip and "
                                                "userid = :u and qgdh = :q and itemid = :i"),
                                 {{QStringLiteral("ip"), ip},
                                  {QStringLiteral("u"), userid},
                                  {QStringLiteral("q"), qgdh},
                                  {QStringLiteral("i"), itemid}}));
    }
    // Imports the ticked lines into an analysis. With flag 0 the procedure only checks and writes
    // no lines; with flag 1 it replaces the analysis's lines. sfja 1 also closes the requisitions
    // the lines come from, 0 leaves them open.
    void insertLines(const QString& ip, const QString& userid, const QString& sfja, const QString& flag,
                     const QString& djbh = QStringLiteral("FX1")) {
        run(QStringLiteral("PDm_QingGouMxInsert"), {{"@userid", userid},
                                                    {"@ipid", ip},
                                                    {"@factid", QStringLiteral("01")},
                                                    {"@djbh", djbh},
                                                    {"@sfja", sfja},
                                                    {"@flag", flag}});
    }
    // Returns one string per row, with the cells joined by colons, so that a whole result can be
    // compared at once. A query that can give several rows needs an order by, or the comparison
    // depends on the server's row order.
    QStringList column(const QString& sql) {
        QStringList out;
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(sql));
        for (const db::Row& r : rs.rows) {
            QStringList cells;
            // Null is shown as "-" to keep it apart from an empty text and from 0. Trimming
            // removes the padding of fixed-width columns.
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // The closed mark of a requisition: 1 when closed, 0 when open.
    QString sfja(const QString& qgdh) {
        return dm->dbcon
            .scalar(QStringLiteral("select sfja from Dm_QingGouZd where qgdh = :q"),
                    {{QStringLiteral("q"), qgdh}})
            .toString();
    }
    // Changes a system parameter, which is kept behind conSys and not behind dbcon like the
    // documents. Only an existing parameter is changed; an unknown name leaves the table as it
    // was.
    void setParm(const char* name, const char* value) {
        EXPECT_DB(dm->conSys.exec(QStringLiteral("update SYS_Parm set pValue1 = :v where pEnName = :n"),
                                  {{QStringLiteral("v"), QString::fromLatin1(value)},
                                   {QStringLiteral("n"), QString::fromLatin1(name)}}));
    }
};

// Joins the rows into one UTF-8 string, such as "QG1 | QG2", so that a failed comparison prints
// readable text. No rows give an empty string.
std::string u8(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Follows QG1 into an inquiry and checks the number, the header, the converted stock and the order
// prices, then that the inquiry blocks further changes to QG1.
TEST_F(RequisitionProcTest, TransferWritesOneInquiryAndFreezesTheRequisition) {
    QString no;
    EXPECT_DB(no = toInquiry(QStringLiteral("QG1")));
    // The number is a prefix, the date as yyMMdd and a three-digit counter: 01XJ261102001 for the
    // first one on 2 November 2026. Company and factory are both 01 here, so the test does not
    // tell which of them gives the prefix.
    EXPECT_EQ(no, QStringLiteral("01XJ") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                      QStringLiteral("001"));
    // A single row shows that both lines of QG1 share one inquiry. It carries the user passed in
    // and starts unaudited.
    EXPECT_EQ(u8(column(QStringLiteral("select xjry, shjg, compid from Dm_QGXunJiaDanZd"))), "0001:0:01");
    // Line 2 asks for 1 箱: 4 个 audited stock are 0.3333 箱. Last order CG2 at 5, highest CG1 at
    // 8, lowest CG2 at 5; the unaudited CG3 counts for nothing.
    EXPECT_EQ(
        u8(column(QStringLiteral(
            "select itemid, factid, whid, matid, unitid, qgqty, cgqty, round(kcqty, 4), qgbm, lydh, qgxc, "
            "zjcgdh, zjcgdj, gjcgdh, lszgdj, djcgdh, lszddj from Dm_QGXunJiaDanMx order by itemid"))),
        "1:01:W1:M1:个:10:10:4:D1:QG1:1:CG2:5:CG1:8:CG2:5 | "
        "2:01:W1:M1:箱:1:1:0.3333:D1:QG1:2:CG2:5:CG1:8:CG2:5");
    // Used now: a second transfer and the delete are refused.
    EXPECT_EQ(refusal([&] { toInquiry(QStringLiteral("QG1")); }), "此请购单已经生成其他单据，不能再编辑！");
    // The delete also refuses audited requisitions. Taking the audit mark away first makes sure
    // that the refusal below comes from the inquiry.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QingGouZd set shjg = '0' where qgdh = 'QG1'")));
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_QingGouDan_Delete"), {{"@qgdh", QStringLiteral("QG1")}});
              }),
              "此请购单已经生成其他单据，不能再编辑！");
}

TEST_F(RequisitionProcTest, TransferAndDeleteRefusals) {
    // DM_QGD_SH on (the seed): an unaudited requisition is refused; off, it goes.
    EXPECT_EQ(refusal([&] { toInquiry(QStringLiteral("QG3")); }), "单据未审核，不能转单！");
    // QG2 stays audited, so the closed mark is the only reason left to refuse it.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QingGouZd set sfja = '1' where qgdh = 'QG2'")));
    EXPECT_EQ(refusal([&] { toInquiry(QStringLiteral("QG2")); }), "此请购单已经结案，不能再编辑！");
    setParm("DM_QGD_SH", "0");
    EXPECT_EQ(refusal([&] { toInquiry(QStringLiteral("QG3")); }), "(accepted)");
    // Only QG3 got through. The two refused transfers left no inquiry header behind.
    EXPECT_EQ(u8(column(QStringLiteral("select count(*) from Dm_QGXunJiaDanZd"))), "1");
    // An audited requisition is not deleted; an unaudited, unused one goes with its lines.
    EXPECT_EQ(refusal([&] {
                  // QG1 has no inquiry in this test, so its audit mark alone causes the refusal.
                  run(QStringLiteral("PDm_QingGouDan_Delete"), {{"@qgdh", QStringLiteral("QG1")}});
              }),
              "此单据已经审核，不允许再编辑！");
    // QG2 still has the closed mark set above. The delete accepts it all the same: it looks at the
    // audit mark and at use by other documents, not at closing.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QingGouZd set shjg = '0' where qgdh = 'QG2'")));
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_QingGouDan_Delete"), {{"@qgdh", QStringLiteral("QG2")}});
              }),
              "(accepted)");
    EXPECT_EQ(u8(column(QStringLiteral("select count(*) from Dm_QingGouMx where qgdh = 'QG2'"))), "0");
    EXPECT_EQ(u8(column(QStringLiteral("select count(*) from Dm_QingGouZd where qgdh = 'QG2'"))), "0");
}

// Runs two imports into the same analysis. The first closes its requisitions; the second replaces
// its lines, which must free the requisitions that are no longer referred to.
TEST_F(RequisitionProcTest, ImportReplacesTheLinesWithTheTickedOnesAndClosesTheRequisitions) {
    // Audited requisitions of factory 01 only (QG3 unaudited, QG4 of 02); lines unticked.
    db::ResultSet offered;
    // The result has one row per requisition, while the scratch table gets one row per line: two
    // rows and three rows here.
    EXPECT_DB(offered = offer(QStringLiteral("10.0.0.1"), QStringLiteral("0001")));
    QStringList numbers;
    for (const db::Row& r : offered.rows) numbers << r[0].toString();
    EXPECT_EQ(u8(numbers), "QG1 | QG2");
    EXPECT_EQ(
        u8(column(QStringLiteral("select qgdh, itemid, chk from Dm_QGXuQiuTempMx order by qgdh, itemid"))),
        "QG1:1:0 | QG1:2:0 | QG2:1:0");
    // Another user on the same workstation has scratch rows of his own, which the first user's
    // import neither takes nor clears.
    EXPECT_DB(offer(QStringLiteral("10.0.0.1"), QStringLiteral("0002")));
    // This tick belongs to user 0002. If the import matched by workstation alone, the next call
    // would find a ticked line and not be refused.
    tick(QStringLiteral("10.0.0.1"), QStringLiteral("0002"), QStringLiteral("QG1"), 1);
    // Nothing ticked is refused and leaves the analysis as it was.
    EXPECT_EQ(refusal([&] {
                  insertLines(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("1"),
                              QStringLiteral("0"));
              }),
              "没有选择要转入的请购明细！");
    // One line of two in QG1 and the only line of QG2 are chosen, so the import has to work by
    // line and number the result across requisitions.
    tick(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("QG1"), 2);
    tick(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("QG2"), 1);
    // The checking run passes now that lines are ticked. It must leave the ticks in place, because
    // the writing run below uses the same ones.
    EXPECT_DB(insertLines(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("1"),
                          QStringLiteral("0")));
    EXPECT_EQ(u8(column(QStringLiteral("select count(*) from Dm_QGXuQiuFenXiMx"))), "0");
    EXPECT_DB(insertLines(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("1"),
                          QStringLiteral("1")));
    // The lines are numbered anew from 1, while lydh and sitemid keep the source requisition and
    // its line. The department comes from the requisition's header, and the quantity to buy starts
    // equal to the one requested.
    EXPECT_EQ(
        u8(column(QStringLiteral("select itemid, factid, lydh, sitemid, qgbm, matid, qgqty, unitid, cgqty "
                                 "from Dm_QGXuQiuFenXiMx where djbh = 'FX1' order by itemid"))),
        "1:01:QG1:2:D1:M1:1:箱:1 | 2:01:QG2:1:D2:M1:3:个:3");
    EXPECT_EQ(sfja(QStringLiteral("QG1")), QStringLiteral("1"));
    EXPECT_EQ(sfja(QStringLiteral("QG2")), QStringLiteral("1"));
    // The import cleared the scratch rows of user 0001 only. The rows of user 0002 are all there,
    // with the tick still set.
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select userid, qgdh, itemid, chk from Dm_QGXuQiuTempMx order by userid, qgdh, itemid"))),
              "0002:QG1:1:1 | 0002:QG1:2:0 | 0002:QG2:1:0");
    // Closed requisitions are offered no more.
    EXPECT_DB(offered = offer(QStringLiteral("10.0.0.1"), QStringLiteral("0001")));
    EXPECT_TRUE(offered.rows.empty());
    // Re-importing without closing: QG3 is reopened... (QG1/QG2 stay closed only while lines refer).
    setParm("DM_QGD_SH", "0");
    // QG1 is opened by hand to show that a line already taken by an analysis is left out even when
    // its requisition is open. QG2 stays closed and so is not offered.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QingGouZd set sfja = '0' where qgdh = 'QG1'")));
    EXPECT_DB(offered = offer(QStringLiteral("10.0.0.2"), QStringLiteral("0001")));
    numbers.clear();
    for (const db::Row& r : offered.rows) numbers << r[0].toString();
    // QG1's line 2 is taken by FX1; its line 1 and QG3 are free.
    EXPECT_EQ(u8(numbers), "QG1 | QG3");
    EXPECT_EQ(
        u8(column(QStringLiteral(
            "select qgdh, itemid from Dm_QGXuQiuTempMx where ipid = '10.0.0.2' order by qgdh, itemid"))),
        "QG1:1 | QG3:1");
    tick(QStringLiteral("10.0.0.2"), QStringLiteral("0001"), QStringLiteral("QG3"), 1);
    EXPECT_DB(insertLines(QStringLiteral("10.0.0.2"), QStringLiteral("0001"), QStringLiteral("0"),
                          QStringLiteral("1")));
    // FX1's former lines are gone: QG1 and QG2, referred to by no analysis line now, reopen.
    EXPECT_EQ(u8(column(QStringLiteral("select itemid, lydh, sitemid from Dm_QGXuQiuFenXiMx"))), "1:QG3:1");
    // QG2 is the proof of the reopening, since the import closed it and nothing else has touched
    // it. QG1 was already opened by hand above.
    EXPECT_EQ(sfja(QStringLiteral("QG2")), QStringLiteral("0"));
    // QG3 is referred to by FX1 but stays open, because this import was called with sfja 0.
    EXPECT_EQ(sfja(QStringLiteral("QG3")), QStringLiteral("0"));
}

TEST_F(RequisitionProcTest, ImportRefusesAuditedAnalysesAndLinesWithAnInquiry) {
    EXPECT_DB(offer(QStringLiteral("10.0.0.1"), QStringLiteral("0001")));
    // With a line ticked, the refusals below cannot come from an empty selection.
    tick(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("QG1"), 1);
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QGXuQiuFenXiZd set shjg = '1'")));
    // The audit mark must stop the checking run as well as the writing run, so both flags get the
    // same message.
    for (const char* flag : {"0", "1"})
        EXPECT_EQ(refusal([&] {
                      insertLines(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("0"),
                                  QString::fromLatin1(flag));
                  }),
                  "此单据已经审核，不允许再编辑！");
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QGXuQiuFenXiZd set shjg = '0'")));
    // The filled xjdh is enough to block the import, though no inquiry XJ9 exists in the tables.
    // Replacing the lines would otherwise lose the link to the inquiry.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_QGXuQiuFenXiMx (djbh, itemid, lydh, sitemid, xjdh) "
                                      "values ('FX1', 1, 'QG2', 1, 'XJ9')")));
    EXPECT_EQ(refusal([&] {
                  insertLines(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), QStringLiteral("0"),
                              QStringLiteral("1"));
              }),
              "此项已经生成询价单，不能再编辑！");
    // The refused import keeps the user's tick, so the choice need not be made again.
    EXPECT_EQ(u8(column(QStringLiteral("select count(*) from Dm_QGXuQiuTempMx where chk = '1'"))), "1");
}

TEST_F(RequisitionProcTest, SuggestionInquiryAndDeleteOfAnAnalysis) {
    // Requested 10, audited stock 4, an unaudited issue of 1: stock 4, available 3, to buy 7.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Dm_QGXuQiuFenXiMx (djbh, itemid, factid, lydh, sitemid, qgbm, whid, "
                       "matid, qgqty, unitid, cgqty, csbm) "
                       "values ('FX1', 1, '01', 'QG1', 1, 'D1', 'W1', 'M1', 10, '个', 10, 'V1'), "
                       "('FX1', 2, '01', 'QG1', 2, 'D1', 'W1', 'M1', 2, '个', 2, null), "
                       "('FX1', 3, '01', 'QG2', 1, 'D2', 'W1', 'M1', 3, '个', 3, null)")));
    // Both requisitions are closed by hand, as an import with sfja 1 would leave them, so that the
    // delete at the end has something to reopen.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Dm_QingGouZd set sfja = '1' where qgdh in ('QG1', 'QG2')")));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update Dm_QGXuQiuFenXiMx set xjdh = 'XJ0', kcqty = 99 where itemid = 3")));
    EXPECT_DB(run(QStringLiteral("PDm_QGAdvice"), {{"@djbh", QStringLiteral("FX1")}}));
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select itemid, kcqty, kyqty, cgqty from Dm_QGXuQiuFenXiMx order by itemid"))),
              "1:4:3:7 | 2:4:3:0 | 3:99:-:3");
    // The inquiry takes lines 1 and 2 only, and a second run finds nothing left.
    const auto toInquiry = [&] {
        // This local function hides the fixture's toInquiry: it calls the procedure that starts
        // from an analysis, not from a requisition.
        return run(QStringLiteral("PDm_QZhuanXunJiaDan"), {{"@djbh", QStringLiteral("FX1")},
                                                           {"@factid", QStringLiteral("01")},
                                                           {"@compid", QStringLiteral("01")},
                                                           {"@userid", QStringLiteral("0001")}});
    };
    db::ResultSet made;
    EXPECT_DB(made = toInquiry());
    // An assertion that stops the test is needed here, because the next line reads the first row.
    ASSERT_EQ(made.rows.size(), 1u);
    const QString xjdh = made.rows[0][0].toString();
    EXPECT_EQ(u8(column(QStringLiteral("select itemid, xjdh from Dm_QGXuQiuFenXiMx order by itemid"))),
              u8({QStringLiteral("1:") + xjdh, QStringLiteral("2:") + xjdh, QStringLiteral("3:XJ0")}));
    EXPECT_EQ(u8(column(QStringLiteral(
                  "select itemid, fxdh, fxxc, lydh, qgxc, qgqty, cgqty, kcqty, kyqty, csbma, zjcgdh "
                  "from Dm_QGXunJiaDanMx order by itemid"))),
              "1:FX1:1:QG1:1:10:7:4:3:V1:CG2 | 2:FX1:2:QG1:2:2:0:4:3:-:CG2");
    EXPECT_EQ(refusal([&] { toInquiry(); }), "此需求分析单没有可转询价单的明细！");
    // Used by the inquiry, the analysis is not deleted; without it, it goes and reopens QG1, QG2.
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_QGXuQiuFenXi_Delete"), {{"@djbh", QStringLiteral("FX1")}});
              }),
              "此需求分析单已经生成询价单，不能编辑！");
    // Only the inquiry's lines are removed, while xjdh stays filled on the analysis lines. The
    // delete is accepted further down, so it judges use by the inquiry lines and not by xjdh,
    // unlike the import.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Dm_QGXunJiaDanMx")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QGXuQiuFenXiZd set shjg = '1'")));
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_QGXuQiuFenXi_Delete"), {{"@djbh", QStringLiteral("FX1")}});
              }),
              "此单据已经审核，不允许再编辑！");
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Dm_QGXuQiuFenXiZd set shjg = '0'")));
    // A second analysis still refers to QG2, which stays closed.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_QGXuQiuFenXiZd (djbh, compid) values ('FX2', '01')")));
    // QG2 now has a reference from FX2 besides the one from FX1, while QG1 is referred to by FX1
    // alone. This separates the two outcomes checked after the delete.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into Dm_QGXuQiuFenXiMx (djbh, itemid, lydh, sitemid) values ('FX2', 1, 'QG2', 1)")));
    EXPECT_EQ(refusal([&] {
                  run(QStringLiteral("PDm_QGXuQiuFenXi_Delete"), {{"@djbh", QStringLiteral("FX1")}});
              }),
              "(accepted)");
    // The delete takes the lines of FX1 only, and FX2 keeps its own.
    EXPECT_EQ(u8(column(QStringLiteral("select djbh, itemid from Dm_QGXuQiuFenXiMx"))), "FX2:1");
    EXPECT_EQ(sfja(QStringLiteral("QG1")), QStringLiteral("0"));
    EXPECT_EQ(sfja(QStringLiteral("QG2")), QStringLiteral("1"));
}

}  // namespace
