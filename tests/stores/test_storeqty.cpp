// PDm_QueryStoreQty on a small fixture: the stock of a material by warehouse, location and batch;
// the lines of audited purchase orders in a date range; the ending prices of the month closings.
// The stock view is laid over a table of the test's own until the stock documents define it.
#include "framework/db/storedproc.h"
#include "tests/support/testdb.h"

using namespace torva;

namespace {

// Beside each row a query should return stand rows that miss by one condition: another company,
// factory or material, a zero quantity, an unaudited order, a date outside the range, a closing of
// another djlx. Changing a row can therefore empty a test of its meaning without failing it. The
// view is dropped and created again over t_stock with the same column names, so the procedure
// reads these quantities. The text is UTF-16 because of the Chinese names.
constexpr char16_t kRows[] =
    uR"(insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'),
  ('01', '01', 'W2', '二号仓'), ('01', '02', 'W3', '分厂仓');
insert into DM_WareHouseMx (compid, whid, areaid, aname) values ('01', 'W1', 'A1', '一区');
insert into pub_unit (compid, unitid, uname) values ('01', 'PCS', '个'), ('01', 'BOX', '箱');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '一分厂', 3);
insert into Dm_Material (matid, compid, mCnName, mUnitId, kcUnitId) values ('M1', '01', '螺栓', 'PCS', ''),
  ('M2', '01', '螺母', 'PCS', 'BOX');
insert into Dm_PurchaseZd (purid, pudate, factid, compid, shjg) values
  ('P1', '2026-11-01 09:00:00', '01', '01', '1'), ('P2', '2026-11-30 15:00:00', '02', '01', '1'),
  ('P3', '2026-11-15 10:00:00', '01', '01', '0'), ('P4', '2026-10-31 10:00:00', '01', '01', '1'),
  ('P5', '2026-11-10 10:00:00', '01', '02', '1');
insert into Dm_PurchaseMx (purid, itemid, matid, unitid, cgqty, price) values ('P1', 1, 'M1', 'PCS', 100, 0.5),
  ('P1', 2, 'M2', 'PCS', 50, 0.2), ('P2', 1, 'M1', 'BOX', 3, 6), ('P3', 1, 'M1', 'PCS', 10, 0.6),
  ('P4', 1, 'M1', 'PCS', 10, 0.4), ('P5', 1, 'M1', 'PCS', 10, 0.7);
insert into Dm_GuanZhangZd (djbh, djlx, gzrq, factid, compid) values ('G1', '2', '2026-10-31 00:00:00', '01', '01'),
  ('G2', '2', '2026-11-30 00:00:00', '01', '01'), ('G3', '1', '2026-11-01 00:00:00', '01', '01'),
  ('G4', '2', '2026-11-30 00:00:00', '02', '01');
insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, eprice) values
  ('G1', 1, 'M1', 'W1', 'A1', 'B1', 'PCS', 0.45), ('G2', 1, 'M1', 'W1', 'A1', 'B1', 'PCS', 0.48),
  ('G2', 2, 'M2', 'W1', '', '', 'PCS', 0.2), ('G3', 1, 'M1', 'W1', '', '', 'PCS', 0.3),
  ('G4', 1, 'M1', 'W3', '', '', 'PCS', 0.9);
create table VuzDb.t_stock (compid varchar(2), factid varchar(2), whid varchar(10), storeid varchar(10),
  matid varchar(30), bno varchar(30), qty numeric(18,4));
insert into t_stock values ('01', '01', 'W1', 'A1', 'M1', 'B1', 40), ('01', '01', 'W2', '', 'M1', 'B2', 5),
  ('01', '01', 'W2', '', 'M1', 'B3', 0), ('01', '02', 'W3', '', 'M1', 'B4', 7), ('01', '01', 'W1', '', 'M2', 'B5', 9),
  ('02', '01', 'W1', '', 'M1', 'B6', 11);
drop view VuzDb.VDm_MatQty_BNO;
create view VuzDb.VDm_MatQty_BNO as select compid, factid, whid, storeid, matid, bno, qty from VuzDb.t_stock;)";

class StoreQtyTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }

    // Company and factory are fixed to 01, so rows of 02 test what is left out. An empty {} for a
    // date passes a null string, not the default date. Errors of the procedure leave this method
    // as exceptions, which the refusal test catches.
    db::ResultSet query(int flag, const QString& whid = {},
                        const QString& from = QStringLiteral("2026-11-01"),
                        const QString& to = QStringLiteral("2026-11-30"),
                        const QString& matid = QStringLiteral("M1")) {
        using db::ParamDir;
        using db::ParamType;
        db::StoredProc proc(dm->dbcon, QStringLiteral("PDm_QueryStoreQty"));
        proc.addParam(QStringLiteral("@compid"), ParamType::Text, 10, ParamDir::Input, QStringLiteral("01"));
        proc.addParam(QStringLiteral("@factid"), ParamType::Text, 10, ParamDir::Input, QStringLiteral("01"));
        proc.addParam(QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input, whid);
        proc.addParam(QStringLiteral("@matid"), ParamType::Text, 50, ParamDir::Input, matid);
        proc.addParam(QStringLiteral("@flag"), ParamType::Integer, 4, ParamDir::Input, flag);
        proc.addParam(QStringLiteral("@bdate"), ParamType::Text, 30, ParamDir::Input, from);
        proc.addParam(QStringLiteral("@edate"), ParamType::Text, 30, ParamDir::Input, to);
        proc.open();
        return proc.takeResult();
    }

    // The named columns of every row, joined by "|", rows by "; ".
    static QString rows(const db::ResultSet& r, const QStringList& columns) {
        QStringList out;
        for (const db::Row& row : r.rows) {
            QStringList cells;
            for (const QString& c : columns) {
                // A missing column fails the test but still gives an empty cell, so the remaining
                // cells keep their places in the joined text.
                const int at = r.indexOf(c);
                EXPECT_GE(at, 0) << c.toStdString();
                const QVariant v = at >= 0 ? row[size_t(at)] : QVariant();
                // Doubles go through QString::number, which drops trailing zeros: a quantity of
                // 40.0000 is compared as 40 and a price of 0.50 as 0.5.
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QStringLiteral("; "));
    }
};

TEST_F(StoreQtyTest, StockOfTheMaterialInTheLoginFactoryWithNames) {
    db::ResultSet r;
    // Of the six stock rows two remain. B3 has quantity 0, B4 lies in factory 02, B5 is material
    // M2 and B6 belongs to company 02. W2 has no location, so both location columns are empty
    // there and the row is still listed.
    EXPECT_DB(r = query(1));
    EXPECT_EQ(rows(r, {"仓库编号", "仓库名称", "储位编号", "储位名称", "物料编码", "物料名称", "批号", "数量",
                       "单位", "单位名称"}),
              QStringLiteral("W1|一号仓|A1|一区|M1|螺栓|B1|40|PCS|个; W2|二号仓|||M1|螺栓|B2|5|PCS|个"));
    // With a warehouse given, the W1 row drops out; the empty default above does not restrict the
    // warehouse.
    EXPECT_DB(r = query(1, QStringLiteral("W2")));
    EXPECT_EQ(rows(r, {"仓库编号", "批号"}), QStringLiteral("W2|B2"));
    // The stock unit, where the material names one.
    EXPECT_DB(r = query(1, {}, {}, {}, QStringLiteral("M2")));
    // M2 has PCS as mUnitId and BOX as kcUnitId, and BOX wins. M1 has an empty kcUnitId and
    // therefore showed PCS above. The call also passes no dates, which flag 1 accepts.
    EXPECT_EQ(rows(r, {"批号", "单位", "单位名称"}), QStringLiteral("B5|BOX|箱"));
}

TEST_F(StoreQtyTest, PurchaseHistoryIsTheAuditedOrdersOfTheCompanyNewestFirst) {
    db::ResultSet r;
    // P2 belongs to factory 02 although @factid is 01: this flag goes by company, unlike the stock
    // query. P1's second line is left out because it is for M2.
    EXPECT_DB(r = query(2));
    // P2 on the last day counts whatever its hour; P3 is not audited, P4 before the range, P5 of another
    // company.
    EXPECT_EQ(
        rows(r, {"厂别代号", "厂别名称", "采购单号", "物料编码", "物料名称", "单价", "采购数量", "单位"}),
        QStringLiteral("02|一分厂|P2|M1|螺栓|6|3|BOX; 01|总部|P1|M1|螺栓|0.5|100|PCS"));
    // Only the presence of the date column is checked; its text form is left open.
    EXPECT_GE(r.indexOf(QStringLiteral("采购日期")), 0);
}

TEST_F(StoreQtyTest, EndingPricesAreTheMonthClosingsOfTheFactory) {
    db::ResultSet r;
    // Starting in October takes in both G1 and G2, the later closing first. G3 has djlx '1', G4 is
    // of factory 02, and G2's second line is for M2.
    EXPECT_DB(r = query(3, {}, QStringLiteral("2026-10-01")));
    EXPECT_EQ(
        rows(r, {"厂别代号", "厂别名称", "仓库编号", "仓库名称", "储位编号", "物料编码", "物料名称", "批号",
                 "结存单价", "单位", "单位名称"}),
        QStringLiteral(
            "01|总部|W1|一号仓|A1|M1|螺栓|B1|0.48|PCS|个; 01|总部|W1|一号仓|A1|M1|螺栓|B1|0.45|PCS|个"));
    EXPECT_GE(r.indexOf(QStringLiteral("关帐日期")), 0);
    // The default range starts on 2026-11-01, one day after G1, so only the price 0.48 of G2 is
    // left.
    EXPECT_DB(r = query(3));
    EXPECT_EQ(rows(r, {"结存单价"}), QStringLiteral("0.48"));
}

TEST_F(StoreQtyTest, UnknownFlagsAndMissingDatesAreRefused) {
    // The valid flags are 1 to 3, so 0 and 4 are the nearest values on either side.
    const std::pair<int, const char*> cases[] = {{0, "查询类型不正确！"}, {4, "查询类型不正确！"}};
    for (const auto& [flag, message] : cases) {
        try {
            query(flag);
            // Reached only when the query did not throw; without it a flag that runs would pass
            // unnoticed.
            ADD_FAILURE() << "flag " << flag << " ran";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    try {
        // Only the start date is missing, the end date keeps its default: one empty date is enough
        // for a refusal under flag 2.
        query(2, {}, QString());
        ADD_FAILURE() << "ran without dates";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("起止日期不能为空！"));
    }
}

}  // namespace
