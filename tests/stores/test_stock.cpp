// The stock ledger on the real databases: PDm_StockAudit booking and taking back every kind of
// stock document, its refusals, the stock and price views over it, the stock query of flag 3,
// batch numbers, the audit of stock headers through AuditHeader, and two workstations booking and
// drawing at once.
#include "framework/db/storedproc.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "server/procs/dmstock.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <atomic>
#include <thread>

using namespace torva;

namespace {

// Materials M1 (PCS, 2 boxes of 10 convert) and M2 under classes 1 > 2 > 3, warehouses W1, W2 of
// factory 01 and W3 of factory 02.
constexpr char16_t kRows[] =
    uR"(insert into DM_MatClass (id, pid, clsNO, clsName, clsLevel, compid) values (1, null, '01', '五金', 0, '01'),
  (2, 1, '0101', '紧固件', 1, '01'), (3, 2, '010101', '螺栓', 2, '01'), (4, null, '02', '油品', 0, '01');
insert into Dm_Material (matid, compid, mCnName, mUnitId, bClsId, zClsId, mClsId) values
  ('M1', '01', '六角螺栓', 'PCS', 1, 2, 3), ('M2', '01', '机油', 'L', 4, null, 4);
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M1', 'BOX', 'PCS', 10);
insert into pub_unit (compid, unitid, uname) values ('01', 'PCS', '个'), ('01', 'L', '升');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '一分厂', 3);
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'),
  ('01', '01', 'W2', '二号仓'), ('01', '02', 'W3', '分厂仓');)";

using db::ParamDir;
using db::ParamType;

// Documents are written straight into their tables, booked through PDm_StockAudit and read back
// through the stock views, so no screen takes part. The helpers default to factory 01, company 01
// and audit flag 1.
class StockTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }

    // Takes a whole script of statements separated by semicolons, without parameters; values have
    // to be part of the text.
    void exec(const QString& sql) { EXPECT_DB(dm->dbcon.execScript(sql)); }
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }

    // A receipt of factory 01 posted on date with lines (matid, whid, bno, qty, unit, amount).
    struct Line {
        const char* matid;
        const char* whid;
        const char* bno;
        // Counted in the unit given beside it, not in the stock unit: 1 BOX of M1 is booked as 10
        // PCS.
        double qty;
        const char* unit;
        // The amount of the whole line, not a price: 100 PCS with 500 come to a price of 5.
        double amt;
    };
    // Writes an unaudited receipt: one header with shjg 0 and its lines, all with an empty
    // storeid. Nothing reaches the ledger until audit() is called for it.
    void receipt(const QString& no, const QString& date, std::initializer_list<Line> lines) {
        EXPECT_DB(
            dm->dbcon.exec(QStringLiteral("insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) "
                                          "values (:n, :d, '01', '01', '0')"),
                           {{QStringLiteral("n"), no}, {QStringLiteral("d"), day(date)}}));
        // Raised before each insert, so the lines are numbered from 1 in the order given.
        int item = 0;
        for (const Line& l : lines)
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral(
                    "insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid, "
                    "iamt) values (:n, :i, :m, :w, '', :b, :q, :u, :a)"),
                {{QStringLiteral("n"), no},
                 {QStringLiteral("i"), ++item},
                 {QStringLiteral("m"), QString::fromUtf8(l.matid)},
                 {QStringLiteral("w"), QString::fromUtf8(l.whid)},
                 {QStringLiteral("b"), QString::fromUtf8(l.bno)},
                 {QStringLiteral("q"), l.qty},
                 {QStringLiteral("u"), QString::fromUtf8(l.unit)},
                 {QStringLiteral("a"), l.amt}}));
    }
    // A movement document of kind djlx ('1' issue .. '5' decrease); amt is read by returns only.
    void movement(const QString& no, const QString& djlx, const QString& date,
                  std::initializer_list<Line> lines) {
        // All these kinds share one pair of tables and are told apart by djlx, which is why each
        // of them is audited under the document kind TZ. The batch goes into llxh and the quantity
        // into llqty.
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) "
                           "values (:n, :k, :d, '01', '01', '0')"),
            {{QStringLiteral("n"), no}, {QStringLiteral("k"), djlx}, {QStringLiteral("d"), day(date)}}));
        int item = 0;
        for (const Line& l : lines)
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral(
                    "insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, llqty, "
                    "unitid, amt) values (:n, :i, :m, :w, '', :b, :q, :u, :a)"),
                {{QStringLiteral("n"), no},
                 {QStringLiteral("i"), ++item},
                 {QStringLiteral("m"), QString::fromUtf8(l.matid)},
                 {QStringLiteral("w"), QString::fromUtf8(l.whid)},
                 {QStringLiteral("b"), QString::fromUtf8(l.bno)},
                 {QStringLiteral("q"), l.qty},
                 {QStringLiteral("u"), QString::fromUtf8(l.unit)},
                 {QStringLiteral("a"), l.amt}}));
    }
    // Expects a date such as 2026-11-03 and returns its midnight; text in another form gives an
    // invalid QDateTime.
    static QDateTime day(const QString& date) {
        return QDateTime(QDate::fromString(date, Qt::ISODate), QTime(0, 0));
    }

    // Books on the fixture's own connection, with flag 1 to audit and 0 to take back. A refusal
    // comes out as a DbError.
    void audit(const QString& kind, const QString& no, const QString& flag = QStringLiteral("1")) {
        auditOn(dm->dbcon, kind, no, flag);
    }
    // The connection is a parameter so that a test can book inside a transaction of a second
    // connection, as the test of the month's close does.
    static void auditOn(db::Connection& on, const QString& kind, const QString& no, const QString& flag) {
        db::StoredProc proc(on, QStringLiteral("PDm_StockAudit"));
        proc.addParam(QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input, kind);
        proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, no);
        proc.addParam(QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input, flag);
        // A fixed user other than the one lib::AuditHeader stamps, which is 0001, so the tests can
        // tell from shry which way a document was audited.
        proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input,
                      QStringLiteral("0002"));
        proc.execute();
    }
    // Returns the message of a refused call, or "booked" when it went through. That word also
    // stands for a successful un-audit with flag 0.
    std::string refusal(const QString& kind, const QString& no, const QString& flag = QStringLiteral("1")) {
        try {
            audit(kind, no, flag);
        } catch (const db::DbError& e) {
            return e.message().toStdString();
        }
        return "booked";
    }

    // qty|amt of a balance (warehouse, material, batch of factory 01 unless given).
    QString balance(const QString& whid, const QString& matid, const QString& bno,
                    const QString& factid = QStringLiteral("01")) {
        db::ResultSet r;
        EXPECT_DB(
            r = dm->dbcon.select(
                QStringLiteral("select qty, amt from VDm_MatQty_BNO where compid = '01' and factid = :f and "
                               "whid = :w and storeid = '' and matid = :m and bno = :b"),
                {{QStringLiteral("f"), factid},
                 {QStringLiteral("w"), whid},
                 {QStringLiteral("m"), matid},
                 {QStringLiteral("b"), bno}}));
        // "none" means the view has no row for the key. It differs from "0|0", a balance that was
        // booked and has gone back to zero.
        if (r.rows.empty())
            return QStringLiteral("none");
        // QString::number prints six significant digits without trailing zeros, so 341.25 stays
        // 341.25 and 600 has no decimals. Expected texts must be written in the same form.
        return QString::number(r.rows[0][0].toDouble()) + QLatin1Char('|') +
               QString::number(r.rows[0][1].toDouble());
    }
    // Does not filter by factory, so it suits only a warehouse code that belongs to one factory,
    // as W1 does here.
    double price(const QString& whid, const QString& matid, const QString& bno) {
        return scalar(
                   QStringLiteral("select price from VDm_MatPrice_BNO where whid = '%1' and matid = '%2' and "
                                  "bno = '%3'")
                       .arg(whid, matid, bno))
            .toDouble();
    }
    // Every balance equals the sum of its movements.
    void expectBalancesAreLedgerSums() {
        // Counts the balances whose quantity or amount is more than 0.00001 away from the sum of
        // the movements with the same six-part key, and expects none. The coalesce makes a balance
        // without movements compare with 0 instead of dropping out through a null.
        EXPECT_EQ(
            scalar(
                QStringLiteral(
                    "select count(*) from Dm_StockQty q where abs(q.qty - coalesce((select sum(m.qty) from "
                    "Dm_StockMove m where m.compid = q.compid and m.factid = q.factid and m.whid = q.whid "
                    "and m.storeid = q.storeid and m.matid = q.matid and m.bno = q.bno), 0)) > 0.00001 or "
                    "abs(q.amt - coalesce((select sum(m.amt) from Dm_StockMove m where m.compid = q.compid "
                    "and m.factid = q.factid and m.whid = q.whid and m.storeid = q.storeid and m.matid = "
                    "q.matid and m.bno = q.bno), 0)) > 0.00001"))
                .toInt(),
            0);
    }
    // Counts by document number alone, not by kind, so a test must not give two documents of
    // different kinds the same number.
    int moves(const QString& no) {
        return scalar(QStringLiteral("select count(*) from Dm_StockMove where djbh = '%1'").arg(no)).toInt();
    }
    // Table and column names cannot be bound as parameters, so they are put into the text. A null
    // stamp is returned as an empty string.
    QString shjg(const QString& table, const QString& key, const QString& no) {
        return scalar(QStringLiteral("select coalesce(shjg, '') from %1 where %2 = '%3'").arg(table, key, no))
            .toString();
    }
};

TEST_F(StockTest, EveryMovementKindBooksWithItsSignAndPrice) {
    // 100 PCS and 2 boxes (20 PCS) at 600 in all: price 5.
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"),
            {{"M1", "W1", "B1", 100, "PCS", 500}, {"M1", "W1", "B1", 2, "BOX", 100}});
    // Both lines fall on the same key and add up to one balance: 100 PCS and 2 boxes of 10 make
    // 120, and 500 and 100 make 600.
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    EXPECT_EQ(balance("W1", "M1", "B1"), "120|600");
    EXPECT_DOUBLE_EQ(price("W1", "M1", "B1"), 5);
    EXPECT_EQ(shjg("Dm_JinHuoDanZd", "jhdh", "JH1"), "1");
    // The user handed to the procedure by auditOn, not the login's.
    EXPECT_EQ(scalar("select shry from Dm_JinHuoDanZd where jhdh = 'JH1'").toString(), "0002");

    struct Case {
        const char* no;
        const char* djlx;
        Line line;
        // The balance once this case and all before it are booked. Each case starts from the
        // result of the one above, so their order cannot be changed without new figures.
        const char* after;
    };
    // From 120|600 the issue takes 30 at 5, which is 150. The return takes its own 60 instead of
    // 50, which moves the price to 390 / 80 = 4.875. Scrap and increase then both go at 4.875,
    // 48.75 for 10 PCS, so the increase brings back exactly what the scrap took.
    const Case cases[] = {
        {"LL1", "1", {"M1", "W1", "B1", 30, "PCS", 0}, "90|450"},    // issue at 5
        {"TH1", "2", {"M1", "W1", "B1", 10, "PCS", 60}, "80|390"},   // return at its amount
        {"BF1", "3", {"M1", "W1", "B1", 1, "BOX", 0}, "70|341.25"},  // scrap 10 PCS at 390 / 80
        {"TZ4", "4", {"M1", "W1", "B1", 10, "PCS", 0}, "80|390"},    // increase at 341.25 / 70
        {"TZ5", "5", {"M1", "W1", "B1", 80, "PCS", 0}, "0|0"},       // decrease of all: its whole amount
    };
    for (const Case& c : cases) {
        movement(QString::fromUtf8(c.no), QString::fromUtf8(c.djlx), QStringLiteral("2026-11-05"), {c.line});
        EXPECT_DB(audit(QStringLiteral("TZ"), QString::fromUtf8(c.no)));
        EXPECT_EQ(balance("W1", "M1", "B1"), QString::fromUtf8(c.after)) << c.no;
    }
    // Empty: the price of the last incoming movement (the increase at 341.25 / 70).
    EXPECT_NEAR(price("W1", "M1", "B1"), 4.875, 1e-4);
    expectBalancesAreLedgerSums();
}

TEST_F(StockTest, TransfersCountsAndOpeningStock) {
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 50, "PCS", 250}});
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    // The transfer names both sides: 20 PCS leave W1, batch B1, of factory 01 and arrive in W3 of
    // factory 02 as batch B9. The count holds the book figures (zzqty, zzamt) next to the counted
    // ones (pdqty, pdamt). The opening document has no posting date, only its month in yymm.
    exec(QStringLiteral(
        "insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, compid) values ('DB1', "
        "'1', "
        "'2026-11-06 00:00:00', '01', '01', '02', '01');"
        "insert into Dm_DiaoBoDanMx (djbh, itemid, owhid, oStoreid, iwhid, iStoreid, matid, unitid, dbqty, "
        "dbph, "
        "BNoIN, amt) values ('DB1', 1, 'W1', '', 'W3', '', 'M1', 'PCS', 20, 'B1', 'B9', 100);"
        "insert into Dm_PanDianDanZd (djbh, zzrq, factid, compid) values ('PD1', '2026-11-07 00:00:00', "
        "'01', '01');"
        "insert into Dm_PanDianDanMx (djbh, itemid, matid, whid, storeid, BNO, unitid, zzqty, pdqty, zzamt, "
        "pdamt) "
        "values ('PD1', 1, 'M1', 'W1', '', 'B1', 'PCS', 30, 28, 150, 140);"
        "insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('QC1', '1', '202611', '01', "
        "'01');"
        "insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, eqty, eamt) values "
        "('QC1', 1, 'M2', 'W2', '', '', 'L', 40, 80);"));
    EXPECT_DB(audit(QStringLiteral("DB"), QStringLiteral("DB1")));
    // 50 less 20 and 250 less 100.
    EXPECT_EQ(balance("W1", "M1", "B1"), "30|150");
    EXPECT_EQ(balance("W3", "M1", "B9", QStringLiteral("02")), "20|100");
    EXPECT_DB(audit(QStringLiteral("PD"), QStringLiteral("PD1")));
    // The count books the difference between counted and book figures: 28 less 30 takes 2, and 140
    // less 150 takes 10.
    EXPECT_EQ(balance("W1", "M1", "B1"), "28|140");
    // The opening stock is booked on the first day of its month, again after each post of its lines.
    EXPECT_DB(audit(QStringLiteral("QZ"), QStringLiteral("QC1")));
    // Changes the lines of a document that is already booked, which the second audit below has to
    // pick up.
    exec(QStringLiteral("update Dm_GuanZhangMx set eqty = 45, eamt = 90 where djbh = 'QC1'"));
    EXPECT_DB(audit(QStringLiteral("QZ"), QStringLiteral("QC1")));
    // 45 and not 85: the second booking replaces the first. A receipt would refuse a repeated
    // audit instead.
    EXPECT_EQ(balance("W2", "M2", ""), "45|90");
    EXPECT_EQ(moves(QStringLiteral("QC1")), 1);
    EXPECT_EQ(scalar("select mclass from Dm_StockMove where djbh = 'QC1'").toString(), "S");
    // The document knows only 202611, so its movement is dated 1 November 2026.
    EXPECT_EQ(scalar("select zzrq from Dm_StockMove where djbh = 'QC1'").toDateTime().date(),
              QDate(2026, 11, 1));
    // Un-auditing the transfer takes back both sides.
    EXPECT_DB(audit(QStringLiteral("DB"), QStringLiteral("DB1"), QStringLiteral("0")));
    EXPECT_EQ(balance("W3", "M1", "B9", QStringLiteral("02")), "0|0");
    // The 20 PCS and their 100 return to W1, but the count's difference stays booked: 28 + 20 = 48
    // and 140 + 100 = 240.
    EXPECT_EQ(balance("W1", "M1", "B1"), "48|240");
    EXPECT_EQ(shjg("Dm_DiaoBoDanZd", "djbh", "DB1"), "0");
    expectBalancesAreLedgerSums();
}

TEST_F(StockTest, RefusedAuditsBookNothingAndRepeatsBookOnce) {
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 10, "PCS", 50}});
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    // A repeat is refused by the document's stamp, so the receipt cannot enter the ledger twice.
    EXPECT_EQ(refusal(QStringLiteral("JH"), QStringLiteral("JH1")), "此单已经审核，不能重复审核！");
    // Audit, un-audit, audit: one set of movements.
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1"), QStringLiteral("0")));
    // Un-auditing removes the movements instead of adding opposite ones, so a later audit leaves a
    // single movement again.
    EXPECT_EQ(moves(QStringLiteral("JH1")), 0);
    EXPECT_EQ(balance("W1", "M1", "B1"), "0|0");
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    EXPECT_EQ(moves(QStringLiteral("JH1")), 1);
    EXPECT_EQ(balance("W1", "M1", "B1"), "10|50");

    // The third line finds too little: nothing of the document is booked.
    movement(
        QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("2026-11-04"),
        {{"M1", "W1", "B1", 3, "PCS", 0}, {"M1", "W1", "B1", 3, "PCS", 0}, {"M1", "W1", "B1", 5, "PCS", 0}});
    EXPECT_EQ(refusal(QStringLiteral("TZ"), QStringLiteral("LL1")), "仓库：W1 物料：M1 库存不足！");
    // Each line alone would fit into the 10 PCS. The third fails because the first two have
    // already drawn 6 and left 4, and its refusal undoes them as well.
    EXPECT_EQ(moves(QStringLiteral("LL1")), 0);
    EXPECT_EQ(balance("W1", "M1", "B1"), "10|50");
    EXPECT_EQ(shjg("Dm_TiaoZhenDanZd", "djbh", "LL1"), "0");

    // An issued receipt stays audited.
    movement(QStringLiteral("LL2"), QStringLiteral("1"), QStringLiteral("2026-11-04"),
             {{"M1", "W1", "B1", 4, "PCS", 0}});
    EXPECT_DB(audit(QStringLiteral("TZ"), QStringLiteral("LL2")));
    // Taking back the receipt would need 10 PCS, but after the issue only 6 are left.
    EXPECT_EQ(refusal(QStringLiteral("JH"), QStringLiteral("JH1"), QStringLiteral("0")),
              "仓库：W1 物料：M1 库存不足！");
    EXPECT_EQ(shjg("Dm_JinHuoDanZd", "jhdh", "JH1"), "1");
    // 4 PCS were issued at 5, and the refused un-audit has changed nothing on top of that.
    EXPECT_EQ(balance("W1", "M1", "B1"), "6|30");

    // Unknown documents, kinds and flags, a unit without conversion.
    EXPECT_EQ(refusal(QStringLiteral("JH"), QStringLiteral("NONE")), "单据 NONE 不存在");
    EXPECT_EQ(refusal(QStringLiteral("XX"), QStringLiteral("JH1")), "单据类型“XX”不正确");
    EXPECT_EQ(refusal(QStringLiteral("JH"), QStringLiteral("JH1"), QStringLiteral("Y")),
              "审核标志应为 1 或 0，不能是“Y”");
    // KG is neither the material's own unit PCS nor in its conversion table, which knows only BOX.
    receipt(QStringLiteral("JH2"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 1, "KG", 5}});
    EXPECT_EQ(refusal(QStringLiteral("JH"), QStringLiteral("JH2")), "物料:M1未设置单位转换比率:KG!");
    expectBalancesAreLedgerSums();
}

// Issuing the whole balance of a batch books it, whatever the quantity's nearest double is.
TEST_F(StockTest, AnIssueOfTheWholeBalanceIsBooked) {
    // Decimal fractions such as 0.9 have no exact double. An issue compared too strictly with the
    // stored balance could look larger than the stock although both come from the same number.
    const struct {
        const char* bno;
        double qty;
    } cases[] = {{"B1", 0.9}, {"B2", 0.4}, {"B3", 1.1}, {"B4", 3.6}, {"B5", 0.7}, {"B6", 12.3}};
    int n = 0;
    for (const auto& c : cases) {
        // A document number and a batch of its own for each quantity, so one case cannot lend
        // stock to the next.
        const QString no = QString::number(++n);
        receipt(QStringLiteral("JH") + no, QStringLiteral("2026-11-03"),
                {{"M2", "W1", c.bno, c.qty, "L", 10}});
        EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH") + no));
        movement(QStringLiteral("LL") + no, QStringLiteral("1"), QStringLiteral("2026-11-04"),
                 {{"M2", "W1", c.bno, c.qty, "L", 0}});
        EXPECT_EQ(refusal(QStringLiteral("TZ"), QStringLiteral("LL") + no), "booked") << c.qty;
        // The amount has to end at 0 too: an issue of the whole quantity takes the whole amount of
        // 10 with it.
        EXPECT_EQ(balance("W1", "M2", QString::fromUtf8(c.bno)), "0|0") << c.qty;
    }
    expectBalancesAreLedgerSums();
}

TEST_F(StockTest, NegativeStockWhenAllowed) {
    // The parameter lives in the system database, so it is changed through conSys, while the
    // ledger works on dbcon. Without a factory in the condition, it is switched on for every
    // factory that has a row.
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("update SYS_Parm set pValue1 = '1' where pEnName = 'DM_YXFKC'")));
    movement(QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("2026-11-04"),
             {{"M1", "W1", "B1", 5, "PCS", 0}});
    EXPECT_DB(audit(QStringLiteral("TZ"), QStringLiteral("LL1")));
    // Nothing was ever received for this batch, so there is no price to issue at and the amount
    // stays 0 while the quantity goes below zero.
    EXPECT_EQ(balance("W1", "M1", "B1"), "-5|0");
}

// A month closed for a factory refuses the audit and the un-audit of what it books there: a
// receipt by its posting date, a transfer by its receiving factory too, an opening document by its
// yymm. The closing documents are written directly, as a workstation would have saved them after
// the screen's own check.
TEST_F(StockTest, AClosedMonthRefusesAuditAndUnaudit) {
    // Stock for the transfers to draw on, dated in October so that neither closed month touches
    // it.
    receipt(QStringLiteral("JH0"), QStringLiteral("2026-10-20"), {{"M1", "W1", "B1", 100, "PCS", 500}});
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH0")));
    struct Doc {
        const char* kind;
        const char* no;
        const char* table;  // its stamps' table, none for the opening document
        const char* key;
        int moves;  // booked by its audit
        // Whether its month is closed for a factory it books in. The last document is the
        // counter-check: it is dated in a month closed only for the other factory and must still
        // pass.
        bool closed;
    };
    // 202611 is closed for 01, 202612 for 02 only.
    const Doc docs[] = {{"JH", "JHC", "Dm_JinHuoDanZd", "jhdh", 1, true},
                        {"DB", "DBC", "Dm_DiaoBoDanZd", "djbh", 2, true},
                        {"QZ", "QCC", nullptr, nullptr, 1, true},
                        {"JH", "JHO", "Dm_JinHuoDanZd", "jhdh", 1, false}};
    // Writes one unaudited document of the wanted kind under the given number. The kind picks the
    // branch and, for receipts, closed picks the month.
    const auto make = [&](const Doc& d, const QString& no) {
        const QString kind = QString::fromLatin1(d.kind);
        if (kind == QLatin1String("JH")) {
            // 3 November lies in the month closed for factory 01. 2 December lies in one that is
            // closed for factory 02 only, so that receipt is free.
            receipt(no, d.closed ? QStringLiteral("2026-11-03") : QStringLiteral("2026-12-02"),
                    {{"M1", "W1", "B1", 5, "PCS", 25}});
        } else if (kind == QLatin1String("DB")) {
            // Dated December, which is open for the sending factory 01 and closed for the
            // receiving factory 02. Only a check of both sides refuses it.
            exec(
                QStringLiteral(
                    "insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, compid, shjg) "
                    "values ('%1', '1', '2026-12-06 00:00:00', '01', '01', '02', '01', '0');"
                    "insert into Dm_DiaoBoDanMx (djbh, itemid, owhid, oStoreid, iwhid, iStoreid, matid, "
                    "unitid, dbqty, dbph, BNoIN, amt) values ('%1', 1, 'W1', '', 'W3', '', 'M1', 'PCS', 5, "
                    "'B1', 'B9', 25);")
                    .arg(no));
        } else {
            // Carries no posting date; its yymm of 202611 is what the check has to go by.
            exec(
                QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('%1', "
                               "'1', '202611', '01', '01');"
                               "insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, "
                               "eqty, eamt) values ('%1', 1, 'M2', 'W2', '', '', 'L', 4, 8);")
                    .arg(no));
        }
    };
    // The opening document has no table of stamps here, so it gets a constant and the comparison
    // of before and after holds for it by itself.
    const auto stamp = [&](const Doc& d, const QString& no) {
        return d.table ? shjg(QString::fromLatin1(d.table), QString::fromLatin1(d.key), no)
                       : QStringLiteral("-");
    };
    // Each document twice: ..1 to audit, ..0 audited while its month was open, to un-audit.
    for (const char* flag : {"1", "0"})
        for (const Doc& d : docs) {
            // The flag becomes the last character of the number: JHC1 is the receipt to audit and
            // JHC0 the one to un-audit.
            const QString no = QString::fromLatin1(d.no) + QLatin1String(flag);
            make(d, no);
            if (*flag == '0')
                EXPECT_DB(audit(QString::fromLatin1(d.kind), no));
        }
    // Written only after the documents ending in 0 have been audited, since their audit would be
    // refused once the months are closed. The header rows alone are enough to close a month.
    exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values "
                       "('GZ1', '2', '202611', '01', '01'), ('GZ2', '2', '202612', '02', '01')"));
    for (const char* flag : {"1", "0"})
        for (const Doc& d : docs) {
            const QString no = QString::fromLatin1(d.no) + QLatin1String(flag);
            // Taken before the attempt, because the expected state differs: the documents ending
            // in 1 have no movements yet, those ending in 0 have theirs.
            const int movesBefore = moves(no);
            const QString stampBefore = stamp(d, no);
            const std::string result = refusal(QString::fromLatin1(d.kind), no, QString::fromLatin1(flag));
            if (d.closed) {
                EXPECT_EQ(result, "已经关帐，不允许再编辑！") << d.no << flag;
                EXPECT_EQ(moves(no), movesBefore) << d.no << flag;
                EXPECT_EQ(stamp(d, no), stampBefore) << d.no << flag;
            } else {
                EXPECT_EQ(result, "booked") << d.no << flag;
                // After the audit the movements of its kind are there, after the un-audit none are
                // left.
                EXPECT_EQ(moves(no), *flag == '1' ? d.moves : 0) << d.no << flag;
                EXPECT_EQ(stamp(d, no), QLatin1String(flag)) << d.no << flag;
            }
        }
    // From 100|500, the closed receipt JHC0 stays booked (5|25 in), the closed transfer DBC0 stays
    // booked (5|25 out) and JHO1 is booked (5|25 in). JHO0 went in and out again. That makes
    // 105|525.
    EXPECT_EQ(balance("W1", "M1", "B1"), "105|525");
    expectBalancesAreLedgerSums();
}

TEST_F(StockTest, UncheckedStockCountsUnauditedLines) {
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 10, "PCS", 50}});
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    receipt(QStringLiteral("JH2"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 1, "BOX", 50}});
    movement(QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("2026-11-04"),
             {{"M1", "W1", "B1", 4, "PCS", 0}});
    movement(QStringLiteral("TZ4"), QStringLiteral("4"), QStringLiteral("2026-11-04"),
             {{"M1", "W1", "B1", 1, "PCS", 0}});
    // The view adds the unaudited lines with the signs the ledger would give them, and with the
    // box turned into 10 PCS, which makes 17.
    EXPECT_DOUBLE_EQ(
        scalar("select qty from VDm_MatQty_BNO_UnCheck where whid = 'W1' and matid = 'M1' and bno = 'B1'")
            .toDouble(),
        10 + 10 - 4 + 1);
    // The plain view counts only what is booked, so the three unaudited documents do not show.
    EXPECT_DOUBLE_EQ(
        scalar("select qty from VDm_MatQty_BNO where whid = 'W1' and matid = 'M1' and bno = 'B1'").toDouble(),
        10);
}

// ---------------------------------------------------------------- the stock query

class StockQueryTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        // October: B0 received (and wholly issued: a zero row), B1 received; November up to the 20th:
        // opening stock, a receipt, an issue, a return, scrap, a transfer out, a count down; after
        // the 20th a receipt that does not count.
        receipt(QStringLiteral("JH0"), QStringLiteral("2026-10-10"),
                {{"M1", "W1", "B1", 100, "PCS", 500}, {"M1", "W1", "B0", 5, "PCS", 25}});
        // Takes all 5 PCS of batch B0 before November begins, so the key has movements but only
        // zeros to report.
        movement(QStringLiteral("LL0"), QStringLiteral("1"), QStringLiteral("2026-10-11"),
                 {{"M1", "W1", "B0", 5, "PCS", 0}});
        // The transfer stays within factory 01 but changes warehouse and batch, from W1/B1 to
        // W2/B2. The count is for M2, whose book quantity of 40 comes from the opening document in
        // the same script.
        exec(QStringLiteral(
            "insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('QC1', '1', '202611', "
            "'01', '01');"
            "insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, eqty, eamt) values "
            "('QC1', 1, 'M2', 'W2', '', '', 'L', 40, 80);"
            "insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, compid) values "
            "('DB1', '1', "
            "'2026-11-12 00:00:00', '01', '01', '01', '01');"
            "insert into Dm_DiaoBoDanMx (djbh, itemid, owhid, oStoreid, iwhid, iStoreid, matid, unitid, "
            "dbqty, dbph, "
            "BNoIN, amt) values ('DB1', 1, 'W1', '', 'W2', '', 'M1', 'PCS', 8, 'B1', 'B2', 40);"
            "insert into Dm_PanDianDanZd (djbh, zzrq, factid, compid) values ('PD1', '2026-11-15 00:00:00', "
            "'01', "
            "'01');"
            "insert into Dm_PanDianDanMx (djbh, itemid, matid, whid, storeid, BNO, unitid, zzqty, pdqty, "
            "zzamt, "
            "pdamt) values ('PD1', 1, 'M2', 'W2', '', '', 'L', 40, 38, 80, 76);"));
        receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-05"), {{"M1", "W1", "B1", 20, "PCS", 100}});
        movement(QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("2026-11-06"),
                 {{"M1", "W1", "B1", 30, "PCS", 0}});
        // The return has its own amount of 10, which equals 2 PCS at the price of 5, so the
        // average price stays at 5 for the documents after it.
        movement(QStringLiteral("TH1"), QStringLiteral("2"), QStringLiteral("2026-11-07"),
                 {{"M1", "W1", "B1", 2, "PCS", 10}});
        movement(QStringLiteral("BF1"), QStringLiteral("3"), QStringLiteral("2026-11-08"),
                 {{"M1", "W1", "B1", 1, "PCS", 0}});
        // One day after the date the query asks for. It is booked like the others and may show
        // only in the balance views.
        receipt(QStringLiteral("JH9"), QStringLiteral("2026-11-21"), {{"M1", "W1", "B1", 7, "PCS", 35}});
        // Each entry is kind and number. A document must come after those whose stock it draws on:
        // LL0 after JH0, and the count PD1 after the opening stock QC1.
        for (const char* kind_no : {"JH:JH0", "TZ:LL0", "QZ:QC1", "JH:JH1", "TZ:LL1", "TZ:TH1", "TZ:BF1",
                                    "DB:DB1", "PD:PD1", "JH:JH9"}) {
            const QStringList p = QString::fromUtf8(kind_no).split(QLatin1Char(':'));
            EXPECT_DB(audit(p[0], p[1]));
        }
    }

    // The letters in by switch on the breakdown: W per warehouse, S per storeid, B per batch. An
    // empty text groups by factory and material only. The other arguments are filters, and an
    // empty one filters nothing out.
    db::ResultSet query(const QString& by, const QString& matname = {}, const QString& big = {},
                        const QString& whid = {}, int flag = 3) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("rpt_Dm_Mat_Qty"));
        // Shortens the text parameters, which differ only in name, size and value.
        const auto text = [&](const char* name, int size, const QString& v) {
            proc.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
        };
        text("@factid", 2, QStringLiteral("01"));
        // The day the figures run up to. Its month is the period reported, so what was booked
        // before 1 November counts as opening stock.
        text("@ddate", 30, QStringLiteral("2026-11-20"));
        text("@whid", 30, whid);
        text("@matid", 50, {});
        text("@matname", 100, matname);
        text("@BClsid", 10, big);
        text("@MClsid", 10, {});
        text("@CClsID", 10, {});
        text("@compid", 2, QStringLiteral("01"));
        proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, flag);
        text("@djbh", 30, {});
        text("@tWhid", 1, by.contains(QLatin1Char('W')) ? QStringLiteral("1") : QStringLiteral("0"));
        text("@tStoreID", 1, by.contains(QLatin1Char('S')) ? QStringLiteral("1") : QStringLiteral("0"));
        text("@tBNO", 1, by.contains(QLatin1Char('B')) ? QStringLiteral("1") : QStringLiteral("0"));
        proc.open();
        return proc.takeResult();
    }
    // Writes the chosen columns as text, cells separated by a bar and rows by a semicolon, so a
    // whole result compares in one line.
    static QString rows(const db::ResultSet& r, const QStringList& columns) {
        QStringList out;
        for (const db::Row& row : r.rows) {
            QStringList cells;
            for (const QString& c : columns) {
                // A missing column gives -1. It is reported as a failure and read as a null value,
                // so the index is not used outside the row.
                const int at = r.indexOf(c);
                EXPECT_GE(at, 0) << c.toStdString();
                const QVariant v = at >= 0 ? row[size_t(at)] : QVariant();
                bool number = false;
                const double d = v.toDouble(&number);
                // Numbers are printed without trailing zeros, but text that merely looks like a
                // number is left alone; otherwise a code such as 01 would turn into 1.
                cells << (number && v.typeId() != QMetaType::QString ? QString::number(d) : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QStringLiteral("; "));
    }
};

TEST_F(StockQueryTest, BreakdownsFollowTheSwitches) {
    // Quantities and amounts in the order of the expected rows. Issue and scrap appear with their
    // quantity only; their amounts are contained in the book amount zzamt.
    const QStringList figures = {"sqty", "samt",  "iqty",  "iamt",  "oqty",  "rqty",  "ramt",
                                 "bqty", "brqty", "bramt", "bcqty", "bcamt", "zzqty", "zzamt"};
    db::ResultSet r;
    // For M1 in W1 the book quantity is 100 + 20 - 30 - 2 - 1 - 8 = 79. The amount is 500 + 100 -
    // 150 - 10 - 5 - 40 = 395, with issue and scrap at a price of 5.
    EXPECT_DB(r = query(QStringLiteral("WB")));
    // B0 was received and issued before the month: all zero, left out. M1/W1/B1: opening 100|500,
    // received 20|100, issued 30 at 5, returned 2 (10), scrapped 1, sent 8 (40). M1/W2/B2: 8 in.
    // M2/W2: opening stock 40|80 and the count down 2 as an issue.
    EXPECT_EQ(rows(r, QStringList{"idno", "matid", "whid", "bno"} + figures),
              QStringLiteral("1|M1|W1|B1|100|500|20|100|30|2|10|1|0|0|8|40|79|395; "
                             "2|M1|W2|B2|0|0|0|0|0|0|0|0|8|40|0|0|8|40; "
                             "3|M2|W2||40|80|0|0|2|0|0|0|0|0|0|0|38|76"));
    // M2 has no zClsId, so its middle class is empty, while its big and small class are both class
    // 4. The row must still appear in spite of the missing class.
    EXPECT_EQ(
        rows(r, {"factname", "mCnName", "whname", "munitid", "uname", "bclsname", "mclsname", "sclsname"}),
        QStringLiteral(
            "总部|六角螺栓|一号仓|PCS|个|五金|紧固件|螺栓; 总部|六角螺栓|二号仓|PCS|个|五金|紧固件|螺栓; "
            "总部|机油|二号仓|L|升|油品||油品"));
    // Per factory and material only: the transfer within the factory nets out in the book figures.
    EXPECT_DB(r = query(QString()));
    // Both warehouses of M1 fall together: 79 + 8 = 87 and 395 + 40 = 435. The 8 PCS still show as
    // received and as sent, and the columns not grouped by are empty.
    EXPECT_EQ(rows(r, {"matid", "whid", "bno", "zzqty", "zzamt", "brqty", "bcqty"}),
              QStringLiteral("M1|||87|435|8|8; M2|||38|76|0|0"));
    // Filters: the name contains, the big class, the warehouse.
    EXPECT_DB(r = query(QString(), QStringLiteral("螺栓")));
    EXPECT_EQ(rows(r, {"matid", "zzqty"}), QStringLiteral("M1|87"));
    // Class 4 is the big class of M2 only, so M1 drops out.
    EXPECT_DB(r = query(QString(), {}, QStringLiteral("4")));
    EXPECT_EQ(rows(r, {"matid", "zzqty"}), QStringLiteral("M2|38"));
    EXPECT_DB(r = query(QStringLiteral("W"), {}, {}, QStringLiteral("W2")));
    // W2 holds the 8 PCS transferred in and the 38 litres left after the count.
    EXPECT_EQ(rows(r, {"matid", "whid", "zzqty"}), QStringLiteral("M1|W2|8; M2|W2|38"));
}

TEST_F(StockQueryTest, TheBookFiguresAreTheBalancesAtTheDay) {
    // Over the ledger up to the 21st the book quantity per key is the balance of the views.
    db::ResultSet r;
    // With all three switches on, a row has the same key as a balance of the view.
    EXPECT_DB(r = query(QStringLiteral("WSB")));
    double total = 0;
    for (const db::Row& row : r.rows) total += row[size_t(r.indexOf(QStringLiteral("zzqty")))].toDouble();
    // The query gives 79 + 8 + 38 = 125. The views also count the 7 PCS of JH9 from the 21st,
    // which makes 132. Adding PCS and litres has no meaning beyond comparing the two totals.
    EXPECT_DOUBLE_EQ(total + 7, scalar("select sum(qty) from VDm_MatQty_BNO where factid = '01'").toDouble());
    // Flag 2 fills the lines of a stock count (test_closing.cpp); others are refused.
    try {
        query(QString(), {}, {}, {}, 1);
        // Reached only if the procedure did not throw, so a call that is wrongly accepted fails
        // the test.
        ADD_FAILURE() << "flag 1 ran";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("查询类型不正确！"));
    }
}

// ---------------------------------------------------------------- batch numbers

class BatchNumberTest : public StockTest {
protected:
    // Draws one number for warehouse W1. A call is not a mere look: it moves the serial on and
    // records the number.
    QString draw(const QString& kind, const QString& factid = QStringLiteral("03")) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PDm_CreateBatchNumber"));
        proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
        proc.addParam(QStringLiteral("@bnType"), ParamType::Text, 20, ParamDir::Input, kind);
        proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input, factid);
        proc.addParam(QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input, QStringLiteral("W1"));
        proc.open();
        // A reference into the procedure's own results, so it has to be read before proc goes out
        // of scope.
        const db::ResultSet& r = proc.results().at(0);
        return r.rows.at(0).at(size_t(r.indexOf(QStringLiteral("batchNumber")))).toString();
    }
};

TEST_F(BatchNumberTest, NumbersFollowTheRuleAndAreRecorded) {
    // The stem is everything before the serial and is computed without a database, so a fixed date
    // can be used: JH, then 03, then 250305 for 5 March 2025.
    EXPECT_EQ(server::procs::batchNumberStem(QStringLiteral("JH"), true, QStringLiteral("03"),
                                             QStringLiteral("YYMMDD"), QDate(2025, 3, 5)),
              QStringLiteral("JH03250305"));
    // With false the factory code is left out although 03 is passed, and the longer pattern writes
    // the year with four digits.
    EXPECT_EQ(server::procs::batchNumberStem(QStringLiteral("DB"), false, QStringLiteral("03"),
                                             QStringLiteral("YYYYMMDD"), QDate(2025, 3, 5)),
              QStringLiteral("DB20250305"));
    // The seeded rule of the receipts: JH, factory code, YYMMDD, three digits.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    EXPECT_DB(
        EXPECT_EQ(draw(QStringLiteral("进货批号")), QStringLiteral("JH03") + today + QStringLiteral("001")));
    // Same rule, factory and day as before, so the serial moves from 001 to 002.
    EXPECT_DB(
        EXPECT_EQ(draw(QStringLiteral("进货批号")), QStringLiteral("JH03") + today + QStringLiteral("002")));
    // Another rule counts for itself and starts at 001, whatever the receipts have drawn.
    EXPECT_DB(EXPECT_EQ(draw(QStringLiteral("调拨批号"), QStringLiteral("01")),
                        QStringLiteral("DB01") + today + QStringLiteral("001")));
    EXPECT_EQ(scalar("select count(*) from Dm_batchNumber where bnType = '进货批号' and bnEnable = '1' and "
                     "whid = 'W1'")
                  .toInt(),
              2);
    // Refused: no rule; the two digits of a rule used up.
    exec(
        QStringLiteral("delete from Dm_BatchNumberSet where bnType = '起账批号';"
                       "update Dm_BatchNumberSet set BnNo = 2 where bnType = '调拨批号';"
                       "update Dm_BatchNumberSerial set lastno = 99 where bnType = '调拨批号'"));
    // With two digits and a last number of 99 the next would be 100. The draw is refused instead
    // of growing a digit or starting over.
    for (const auto& [kind, message] : {std::pair{"起账批号", "没有设置“起账批号”的批号规则"},
                                        std::pair{"调拨批号", "批号规则“调拨批号”的流水号已超过 2 位"}}) {
        try {
            draw(QString::fromUtf8(kind), QStringLiteral("01"));
            ADD_FAILURE() << kind;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
}

// ---------------------------------------------------------------- through the screens' library

TEST_F(StockTest, AuditHeaderBooksStockHeadersThroughTheLedger) {
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 10, "PCS", 50}});
    movement(QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("2026-11-04"),
             {{"M1", "W1", "B1", 12, "PCS", 0}});
    // A plain dataset stands in for a screen's header, since AuditHeader takes the dataset it is
    // to stamp.
    db::Dataset header(nullptr, &dm->dbcon);
    header.setSQL(QStringLiteral("select * from Dm_JinHuoDanZd where jhdh = 'JH1'"));
    EXPECT_DB(header.open());
    EXPECT_DB(lib::AuditHeader(header, true));
    // Read from the dataset itself, so the caller sees the new stamps without opening it again.
    EXPECT_EQ(header.value(QStringLiteral("shjg")).toString(), "1");
    // The login's user, where the direct calls of the procedure in this fixture stamp 0002.
    EXPECT_EQ(header.value(QStringLiteral("shry")).toString(), "0001");
    EXPECT_EQ(balance("W1", "M1", "B1"), "10|50");
    // A refusal of the ledger reaches the caller and changes nothing.
    db::Dataset issue(nullptr, &dm->dbcon);
    issue.setSQL(QStringLiteral("select * from Dm_TiaoZhenDanZd where djbh = 'LL1'"));
    EXPECT_DB(issue.open());
    try {
        // 12 PCS are asked for and 10 are in stock.
        lib::AuditHeader(issue, true);
        ADD_FAILURE() << "audited";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("仓库：W1 物料：M1 库存不足！"));
    }
    // Read from the table, to show that the refusal left no stamp in the database either.
    EXPECT_EQ(shjg("Dm_TiaoZhenDanZd", "djbh", "LL1"), "0");
    EXPECT_DB(lib::AuditHeader(header, false));
    EXPECT_EQ(header.value(QStringLiteral("shjg")).toString(), "0");
    EXPECT_EQ(balance("W1", "M1", "B1"), "0|0");
}

TEST_F(StockTest, ParametersAreReadForTheLoginFactory) {
    // Gives factory 02 a row of its own with the value 1, while the existing row stays off.
    EXPECT_DB(dm->conSys.exec(QStringLiteral(
        "insert into SYS_Parm (compid, factid, ParmNo, pEnName, pType, pValue1, pUseVal) values "
        "('01', '02', 6, 'DM_YXFKC', 1, '1', 1)")));
    EXPECT_FALSE(core::ReadParmBool(QStringLiteral("DM_YXFKC")));
    dm->FactID = QStringLiteral("02");
    // The value follows dm->FactID at the time of the call, without anything being reloaded.
    EXPECT_TRUE(core::ReadParmBool(QStringLiteral("DM_YXFKC")));
    // The field dm->DM_YXFKC is a copy, so it has to be read again after the factory has changed.
    dm->readParameterCache();
    EXPECT_TRUE(dm->DM_YXFKC);
    // The server's stock rule reads the same row.
    movement(QStringLiteral("LL1"), QStringLiteral("1"), QStringLiteral("2026-11-04"),
             {{"M1", "W1", "B1", 1, "PCS", 0}});
    // Nothing was received before, so this issue of 1 can be booked only with negative stock
    // allowed. The document belongs to factory 01, whose own row is off, so the login's factory is
    // what counts.
    EXPECT_DB(audit(QStringLiteral("TZ"), QStringLiteral("LL1")));
    // A factory without its own row reads the lowest one.
    dm->FactID = QStringLiteral("04");
    EXPECT_FALSE(core::ReadParmBool(QStringLiteral("DM_YXFKC")));
    // The account-set parameters are marked read-only.
    EXPECT_EQ(dm->conSys
                  .scalar(QStringLiteral("select count(*) from VDm_Sys_Parm_ReadOnly where pEnName in "
                                         "('DM_Store_Enable', 'DM_BatchNumber_Type')"))
                  .toInt(),
              2);
    EXPECT_EQ(
        dm->conSys
            .scalar(QStringLiteral("select count(*) from VDm_Sys_Parm_RW where pEnName = 'DM_Store_Enable'"))
            .toInt(),
        0);
}

// ---------------------------------------------------------------- two workstations

class StockConcurrencyTest : public StockTest {
protected:
    // Runs the stockdraw program twice at the same time, each process with its own connection to
    // the test databases, and returns what both printed. They get the same arguments except for
    // --from, which is 1 and 101, so they work on different document numbers. The first process's
    // lines come first whatever the real order was.
    QStringList run(const QStringList& extra) {
        // Looked for beside the test program, so both have to be built into the same directory.
        const QString program =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("stockdraw"));
        QStringList args{
            QStringLiteral("--server"), settings.server, QStringLiteral("--sysdb"), settings.sysDb,
            QStringLiteral("--bizdb"),  settings.bizDb,  QStringLiteral("--user"),  settings.user};
        if (test::onPostgres())
            args << QStringLiteral("--pgdatabase") << settings.pgDatabase;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Handed over in the environment, so the password is not part of the command line.
        env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
        QProcess first, second;
        first.setProcessEnvironment(env);
        second.setProcessEnvironment(env);
        first.start(program, args + extra + QStringList{QStringLiteral("--from"), QStringLiteral("1")});
        // Started before the first is waited for; otherwise the two would run one after the other
        // and not compete.
        second.start(program, args + extra + QStringList{QStringLiteral("--from"), QStringLiteral("101")});
        QStringList lines;
        for (QProcess* p : {&first, &second}) {
            // Up to three minutes for each process, since they hold each other up on the same
            // rows.
            EXPECT_TRUE(p->waitForFinished(180000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            lines +=
                QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        return lines;
    }
};

TEST_F(StockConcurrencyTest, TwoWorkstationsIssueAgainstOneBalance) {
    // 150 PCS against the 200 issues of 1 PCS below, so the stock must run out while both
    // processes are at work.
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 150, "PCS", 750}});
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    QString script;
    for (int i = 1; i <= 200; ++i) {
        // Padded to three digits, LL001 to LL200. With --from 1 and 101 and 100 issues each, the
        // processes share no document and compete for the balance only.
        const QString no = QStringLiteral("LL%1").arg(i, 3, 10, QLatin1Char('0'));
        script +=
            QStringLiteral(
                "insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values "
                "('%1', '1', '2026-11-04 00:00:00', '01', '01', '0');"
                "insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, llqty, unitid) "
                "values ('%1', 1, 'M1', 'W1', '', 'B1', 1, 'PCS');")
                .arg(no);
    }
    exec(script);
    const QStringList lines = run({QStringLiteral("--issues"), QStringLiteral("100")});
    // Which process gets how many is left to chance; only the sums are fixed, 150 booked and 50
    // refused.
    EXPECT_EQ(lines.count(QStringLiteral("booked")), 150);
    EXPECT_EQ(lines.count(QStringLiteral("仓库：W1 物料：M1 库存不足！")), 50);
    EXPECT_EQ(balance("W1", "M1", "B1"), "0|0");
    // One movement for each booked issue, and below as many stamped headers. A refused issue must
    // leave neither behind.
    EXPECT_EQ(scalar("select count(*) from Dm_StockMove where djlx = 'TZ'").toInt(), 150);
    EXPECT_EQ(scalar("select count(*) from Dm_TiaoZhenDanZd where shjg = '1'").toInt(), 150);
    expectBalancesAreLedgerSums();
}

TEST_F(StockConcurrencyTest, TwoWorkstationsDrawDistinctBatchNumbers) {
    const QStringList numbers = run({QStringLiteral("--batches"), QStringLiteral("200")});
    EXPECT_EQ(numbers.size(), 400);
    // A set keeps equal numbers once, so a number drawn twice would make it smaller than 400.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 400);
    EXPECT_EQ(scalar("select count(*) from Dm_batchNumber").toInt(), 400);
}

TEST_F(StockConcurrencyTest, TwoIssuesOfSixAgainstTenAndAuditsRacingUnaudits) {
    // This test uses an empty batch number, which is a key of the ledger like another.
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "", 10, "PCS", 50}});
    EXPECT_DB(audit(QStringLiteral("JH"), QStringLiteral("JH1")));
    for (const char* no : {"LL001", "LL101", "LL900"})
        movement(QString::fromLatin1(no), QStringLiteral("1"), QStringLiteral("2026-11-04"),
                 {{"M1", "W1", "", 6, "PCS", 0}});
    // One of the two issues of 6 is audited, the other refused and left unaudited.
    const QStringList lines = run({QStringLiteral("--issues"), QStringLiteral("1")});
    EXPECT_EQ(lines.count(QStringLiteral("booked")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("仓库：W1 物料：M1 库存不足！")), 1);
    // 10 less 6 and 50 less 30. Had both been checked against the same 10, the balance would be
    // below zero.
    EXPECT_EQ(balance("W1", "M1", ""), "4|20");
    EXPECT_EQ(scalar("select count(*) from Dm_TiaoZhenDanZd where shjg = '1'").toInt(), 1);
    // Take the audited one back, then two workstations audit and un-audit one document at once.
    for (const char* no : {"LL001", "LL101"})
        if (shjg("Dm_TiaoZhenDanZd", "djbh", QString::fromLatin1(no)) == QLatin1String("1"))
            EXPECT_DB(audit(QStringLiteral("TZ"), QString::fromLatin1(no), QStringLiteral("0")));
    // The printed lines are ignored, because either process may find the document already in the
    // state it asks for. run() still checks that both end with exit code 0.
    run({QStringLiteral("--toggle"), QStringLiteral("20"), QStringLiteral("--doc"), QStringLiteral("LL900")});
    const QString left = balance("W1", "M1", "");
    // Only two ends are possible: LL900 audited, which leaves 4|20, or not audited, which leaves
    // 10|50. Another figure would mean a booking done or undone twice.
    EXPECT_TRUE(left == QLatin1String("4|20") || left == QLatin1String("10|50")) << left.toStdString();
    EXPECT_LE(moves(QStringLiteral("LL900")), 1);
    // Ties the movements to the balance: there is one movement exactly when the 6 PCS are missing
    // from the stock.
    EXPECT_EQ(moves(QStringLiteral("LL900")) == 1, left == QLatin1String("4|20"));
    expectBalancesAreLedgerSums();
}

// Workstation A audits a receipt and keeps its transaction open; B's close of that month, started
// meanwhile, waits for A's factory and, once A commits, counts A's receipt.
TEST_F(StockConcurrencyTest, TheMonthsCloseWaitsForAnAuditInProgressAndCountsIt) {
    // The test needs two connections that can block each other, and it asks PostgreSQL's own
    // functions who is waiting for whom.
    if (!test::onPostgres())
        GTEST_SKIP() << "two server connections";
    receipt(QStringLiteral("JH1"), QStringLiteral("2026-11-03"), {{"M1", "W1", "B1", 10, "PCS", 50}});
    db::Connection a(db::Database::Business);
    EXPECT_DB(a.open(settings));
    // The audit below stays uncommitted until a.commit(), so it holds its locks while the close
    // runs.
    a.begin();
    EXPECT_DB(auditOn(a, QStringLiteral("JH"), QStringLiteral("JH1"), QStringLiteral("1")));
    QVariant pid;
    // Identifies A's server process, so the loop below can ask whether another one is blocked by
    // it.
    EXPECT_DB(pid = a.scalar(QStringLiteral("select pg_backend_pid()")));
    // Written after A's audit, because a closing header for the month would make that audit be
    // refused.
    exec(
        QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values ('GZ1', '2', "
                       "'202611', '01', '01')"));
    // Atomic because the thread sets it while the loop below reads it. failure has no such
    // protection and may be read only after the join.
    std::atomic<bool> done{false};
    QString failure;
    // The thread works on this test's locals by reference, so it must be joined before they go.
    // Until then only EXPECT checks are used: an ASSERT would return early, and destroying a
    // thread that is still joinable ends the program.
    std::thread close([this, &done, &failure] {
        try {
            // Workstation B gets a connection of its own, opened and used within this thread only.
            db::Connection b(db::Database::Business);
            b.open(settings);
            db::StoredProc proc(b, QStringLiteral("PDm_GuanZhangCalcMx"));
            proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input,
                          QStringLiteral("GZ1"));
            proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input,
                          QStringLiteral("01"));
            proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input,
                          QStringLiteral("01"));
            proc.addParam(QStringLiteral("@yymm"), ParamType::Text, 30, ParamDir::Input,
                          QStringLiteral("202611"));
            proc.execute();
        } catch (const db::DbError& e) {
            // Kept as text for the main thread, since an exception leaving the thread's function
            // would end the whole program.
            failure = e.details();
        }
        done = true;
    });
    // The close ends on its own only when it does not wait for A.
    bool waiting = false;
    // Polls every 10 ms, for about a minute at most, and stops as soon as the close is seen
    // waiting or has ended by itself.
    for (int i = 0; i < 6000 && !waiting && !done; ++i) {
        // Asked over the fixture's connection, the third one here, because A is in its transaction
        // and B is blocked.
        EXPECT_DB(waiting = dm->dbcon
                                .scalar(QStringLiteral("select count(*) from pg_stat_activity where "
                                                       "cast(:pid as integer) = any(pg_blocking_pids(pid))"),
                                        {{QStringLiteral("pid"), pid}})
                                .toInt() > 0);
        if (!waiting)
            QThread::msleep(10);
    }
    EXPECT_TRUE(waiting);
    // The wait has to be real: the close must not have finished while A's audit was still open.
    EXPECT_FALSE(done);
    // Ends A's transaction and with it the wait, so the close can go on and see the receipt.
    a.commit();
    close.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    db::ResultSet line;
    EXPECT_DB(line =
                  dm->dbcon.select(QStringLiteral("select iqty, iamt, eqty, eamt from Dm_GuanZhangMx "
                                                  "where djbh = 'GZ1' and whid = 'W1' and matid = 'M1' and "
                                                  "bno = 'B1'")));
    // An assertion, because the checks below read the first row and must not run without one.
    ASSERT_EQ(line.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(line.rows[0][0].toDouble(), 10);
    EXPECT_DOUBLE_EQ(line.rows[0][1].toDouble(), 50);
    // No opening stock and no issue, so the closing quantity and amount equal what A's receipt
    // brought in, 10 and 50.
    EXPECT_DOUBLE_EQ(line.rows[0][2].toDouble(), 10);
    EXPECT_DOUBLE_EQ(line.rows[0][3].toDouble(), 50);
    // After the close the month refuses A's un-audit.
    EXPECT_EQ(refusal(QStringLiteral("JH"), QStringLiteral("JH1"), QStringLiteral("0")),
              "已经关帐，不允许再编辑！");
}

}  // namespace
