// The stores and purchasing reports on the real databases: the six document reports and the
// transfers, line by line and summed, under every filter; the movement report (进耗存) over the
// stock ledger that the audits book, against the stock view; and the report screen opened from
// its menu nodes: the remembered filter row, the class pickers, the photo, the demonstration.
#include "framework/db/storedproc.h"
#include "framework/forms/USelectData.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "stores/UDmBaseReport.h"
#include "tests/support/menuscreen.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace torva;

namespace {

using db::ParamDir;
using db::ParamType;

// Classes 1 > 2 > 3 and 4; M1 of 1/2/3 and M2 of 4; departments D1, D2; suppliers V1, V2;
// warehouses W1, W2 of factory 01 and W3 of factory 02.
constexpr char16_t kRows[] =
    uR"(insert into DM_MatClass (id, pid, clsNO, clsName, clsLevel, compid) values (1, null, '01', '五金', 0, '01'),
  (2, 1, '0101', '紧固件', 1, '01'), (3, 2, '010101', '螺栓', 2, '01'), (4, null, '02', '油品', 0, '01'),
  (5, 1, '0102', '工具', 1, '01');
insert into Dm_Material (matid, compid, mCnName, matSP, mUnitId, bClsId, zClsId, mClsId) values
  ('M1', '01', '六角螺栓', 'M16', 'PCS', 1, 2, 3), ('M2', '01', '机油', '4L', 'L', 4, null, null);
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M1', 'BOX', 'PCS', 10);
insert into pub_dept (compid, deptid, name) values ('01', 'D1', '机修车间'), ('01', 'D2', '搅拌车间');
insert into scm_Supplyer (compid, vendid, shortname) values ('01', 'V1', '甲五金'), ('01', 'V2', '乙油品');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '一分厂', 3);
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'),
  ('01', '01', 'W2', '二号仓'), ('01', '02', 'W3', '分厂仓');)";

// A document kind as the tests write it: header and line statements over :no, :d (date), :f
// (factory), :c (company), :a (shjg), :dept, :vend, :i, :m, :u, :w, :q, :p, :amt.
struct Kind {
    // The procedure is the key of a kind: it is looked up by this name both in the server registry
    // and when a report is run.
    const char* proc;
    const char* number;  // the number column's caption
    const char* party;   // the party column's caption, nullptr for none
    // byDept and byVendor tell whether the department and the supplier filter narrow this report;
    // a report that does not know a filter must return all its lines. byVendor also decides
    // whether the party column holds supplier or department names. Without priced, price and
    // amount are expected empty.
    bool byDept, byVendor, priced;
    // The statement names just the parameters it needs. writeDocuments hands every kind the same
    // seven values, so a requisition simply leaves :vend unused.
    const char* header;
    // An unpriced kind has no :p and :amt here, which is why its report must show those two
    // columns empty.
    const char* line;
};
// Issues, returns and scrap share one pair of tables and differ by djlx '1', '2' and '3'.
// Transfers have no department or supplier, so their party is nullptr and both filters must leave
// them alone.
constexpr Kind kKinds[] = {
    {"rpt_Dm_QingGouMx", "请购单号", "请购部门", true, false, false,
     R"(insert into Dm_QingGouZd (qgdh, qgrq, factid, qgbm, shjg, compid)
values (:no, :d, :f, :dept, :a, :c))",
     R"(insert into Dm_QingGouMx (qgdh, itemid, matid, unitid, whid, qgqty)
values (:no, :i, :m, :u, :w, :q))"},
    {"rpt_Dm_CaiGouMx", "采购单号", "供应商", true, true, true,
     R"(insert into Dm_PurchaseZd (purid, pudate, factid, deptid, csbm, shjg, compid)
values (:no, :d, :f, :dept, :vend, :a, :c))",
     R"(insert into Dm_PurchaseMx (purid, itemid, matid, unitid, whid, cgqty, price, amt)
values (:no, :i, :m, :u, :w, :q, :p, :amt))"},
    {"rpt_Dm_JinHuoTongJi", "进货单号", "供应商", true, true, true,
     R"(insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, jhbm, csbm, shjg, compid)
values (:no, :d, :f, :dept, :vend, :a, :c))",
     R"(insert into Dm_JinHuoDanMx (jhdh, itemid, matid, unitid, whid, iqty, iprice, iamt)
values (:no, :i, :m, :u, :w, :q, :p, :amt))"},
    {"rpt_Dm_LinLiaoTongJi", "领料单号", "领料部门", true, false, true,
     R"(insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, deptid, csbm, shjg, compid)
values (:no, '1', :d, :f, :dept, :vend, :a, :c))",
     R"(insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, unitid, whid, llqty, price, amt)
values (:no, :i, :m, :u, :w, :q, :p, :amt))"},
    {"rpt_Dm_TuiLiaoTongJi", "退货单号", "供应商", true, true, true,
     R"(insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, deptid, csbm, shjg, compid)
values (:no, '2', :d, :f, :dept, :vend, :a, :c))",
     R"(insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, unitid, whid, llqty, price, amt)
values (:no, :i, :m, :u, :w, :q, :p, :amt))"},
    {"rpt_Dm_BaoFeiTongJi", "报废单号", "报废部门", true, false, true,
     R"(insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, deptid, csbm, shjg, compid)
values (:no, '3', :d, :f, :dept, :vend, :a, :c))",
     R"(insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, unitid, whid, llqty, price, amt)
values (:no, :i, :m, :u, :w, :q, :p, :amt))"},
    // Transfers send from the document's factory and warehouse to factory 02's W3.
    {"rpt_Dm_DiaoBoTongJi", "调拨单号", nullptr, false, false, true,
     R"(insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, shjg, compid)
values (:no, '1', :d, :f, :f, '02', :a, :c))",
     R"(insert into Dm_DiaoBoDanMx (djbh, itemid, matid, unitid, owhid, iwhid, dbqty, price, amt)
values (:no, :i, :m, :u, :w, 'W3', :q, :p, :amt))"}};

// One document header, independent of its kind. The factory, company and date decide whether a
// report counts it; shjg "1" is reported as 已审核 and "0" as 未审核. dept and vend are both set for
// every document, so each kind can take the one it needs.
struct Doc {
    const char* no;
    const char* date;
    const char* factid;
    const char* compid;
    const char* shjg;
    const char* dept;
    const char* vend;
};
// One line of a document, tied to its header by no. It carries no item number: writeDocuments
// numbers the lines of a document in the order they stand in kLines.
struct DocLine {
    const char* no;
    const char* matid;
    const char* unit;
    const char* whid;
    // The price is per the unit of the line, and the amount is not stored here but worked out as
    // qty * price. M2 in A gives 4 * 7.5 = 30; a box of M1 costs 5, ten times the 0.5 of a piece.
    double qty, price;
};
// November: A on the first day at midnight, F in the middle, B unaudited late on the last day;
// C the day before, D of the other factory (sending and receiving there), E of another company.
constexpr Doc kDocs[] = {{"A", "2026-11-01 00:00:00", "01", "01", "1", "D1", "V1"},
                         {"B", "2026-11-30 23:30:00", "01", "01", "0", "D1", "V1"},
                         {"C", "2026-10-31 23:59:00", "01", "01", "1", "D1", "V1"},
                         {"D", "2026-11-10 00:00:00", "02", "01", "1", "D1", "V1"},
                         {"E", "2026-11-10 00:00:00", "01", "02", "1", "D1", "V1"},
                         {"F", "2026-11-15 08:00:00", "01", "01", "1", "D2", "V2"}};
// The order within a document matters, because it becomes the item number in the expected results.
// B has M1 in pieces and in boxes so that a summary which mixed units would be caught. A and F
// differ in department, supplier and warehouse, so each of those filters can tell them apart.
constexpr DocLine kLines[] = {{"A", "M1", "PCS", "W1", 10, 0.5}, {"A", "M2", "L", "W2", 4, 7.5},
                              {"B", "M1", "PCS", "W1", 6, 0.5},  {"B", "M1", "BOX", "W1", 2, 5},
                              {"C", "M1", "PCS", "W1", 1, 0.5},  {"D", "M1", "PCS", "W3", 1, 0.5},
                              {"E", "M1", "PCS", "W1", 1, 0.5},  {"F", "M1", "PCS", "W2", 3, 0.5}};

// The thirteen parameters.
struct Filter {
    // The defaults select factory 01, all of November and the single lines. Empty texts and a
    // class of 0 stand for no restriction, so a test sets just the fields it is about.
    QString factid = QStringLiteral("01");
    QVariant bdate = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
    // Midnight at the start of the last day, on purpose: B is dated 23:30 of that day and must
    // still be found, so the procedure has to count whole days rather than compare the times.
    QVariant edate = QDateTime(QDate(2026, 11, 30), QTime(0, 0));
    // "1" asks for the document lines and "2" for the sums. Other values are refused, as the test
    // of the parameters checks with "3".
    QString flag = QStringLiteral("1");
    QString whid, matid, matname;
    QString deptid, vendid;
    qlonglong big = 0, middle = 0, small = 0;
};

// Runs one report with all thirteen parameters, in the order in which the procedures declare them.
// A refusal by the procedure leaves as a DbError, so callers wrap the call in EXPECT_DB or catch
// the error themselves. The result is taken out of the local procedure object before that object
// ends.
db::ResultSet runReport(db::Connection& c, const QString& proc, const Filter& f) {
    db::StoredProc p(c, proc);
    const auto text = [&](const char* name, int size, const QString& v) {
        p.addParam(QString::fromLatin1(name), ParamType::Text, size, ParamDir::Input, v);
    };
    text("@factid", 2, f.factid);
    p.addParam(QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input, f.bdate);
    p.addParam(QStringLiteral("@edate"), ParamType::Date, 20, ParamDir::Input, f.edate);
    text("@flag", 10, f.flag);
    text("@whid", 10, f.whid);
    text("@matid", 50, f.matid);
    text("@matname", 100, f.matname);
    // The company is fixed rather than part of Filter. Document E belongs to company 02 and
    // therefore must not turn up under any filter.
    text("@compid", 2, QStringLiteral("01"));
    text("@deptid", 10, f.deptid);
    p.addParam(QStringLiteral("@bClsID"), ParamType::Integer, 4, ParamDir::Input, f.big);
    p.addParam(QStringLiteral("@mClsID"), ParamType::Integer, 4, ParamDir::Input, f.middle);
    p.addParam(QStringLiteral("@sClsID"), ParamType::Integer, 4, ParamDir::Input, f.small);
    text("@vendid", 10, f.vendid);
    p.open();
    return p.takeResult();
}

// The named columns of every row, joined by "|", rows by "; "; numbers without trailing zeros.
QString rows(const db::ResultSet& r, const QStringList& columns) {
    // Turning a result into one text lets a test compare many cells at once and shows the whole
    // difference on failure. The text depends on the row order, so comparing it also checks the
    // sorting.
    QStringList out;
    for (const db::Row& row : r.rows) {
        QStringList cells;
        for (const QString& c : columns) {
            // A missing column gives a negative index. That is reported as a failure and the cell
            // stays empty, so the remaining columns are still compared instead of the test
            // crashing.
            const int at = r.indexOf(c);
            EXPECT_GE(at, 0) << c.toStdString();
            const QVariant v = at >= 0 ? row[size_t(at)] : QVariant();
            // Doubles go through QString::number, which gives 5 rather than 5.0 and keeps six
            // significant digits, enough for the figures used here. A null turns into an empty
            // text, which is how the empty prices of requisitions show up as "||".
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral("; "));
}

// Sums one column over all rows. A null cell counts as 0, and a missing column is reported as a
// failure and gives 0, so the index is not used when it is negative.
double total(const db::ResultSet& r, const QString& column) {
    double sum = 0;
    const int at = r.indexOf(column);
    EXPECT_GE(at, 0) << column.toStdString();
    for (const db::Row& row : r.rows) sum += at >= 0 ? row[size_t(at)].toDouble() : 0;
    return sum;
}

// Base of the tests that work on a small known set of classes, materials, departments, suppliers
// and warehouses. It writes no documents itself; each test adds the ones it needs, which reports
// then join with these names.
class ReportTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    // Every document of kDocs written as a document of the kind, numbered by its letter.
    void writeDocuments(const Kind& k) {
        for (const Doc& d : kDocs) {
            // The header goes in before its lines. The values are bound by name, so the same list
            // serves every kind, whatever columns its statement fills.
            EXPECT_DB(dm->dbcon.exec(QString::fromUtf8(k.header),
                                     {{QStringLiteral("no"), QString::fromUtf8(d.no)},
                                      {QStringLiteral("d"), QString::fromUtf8(d.date)},
                                      {QStringLiteral("f"), QString::fromUtf8(d.factid)},
                                      {QStringLiteral("c"), QString::fromUtf8(d.compid)},
                                      {QStringLiteral("a"), QString::fromUtf8(d.shjg)},
                                      {QStringLiteral("dept"), QString::fromUtf8(d.dept)},
                                      {QStringLiteral("vend"), QString::fromUtf8(d.vend)}}));
            // The item number restarts with each document and rises just for lines that belong to
            // it: A gets 1 for M1 and 2 for M2, B gets 1 for the pieces and 2 for the boxes.
            int item = 0;
            for (const DocLine& l : kLines)
                if (qstrcmp(l.no, d.no) == 0)
                    EXPECT_DB(dm->dbcon.exec(QString::fromUtf8(k.line),
                                             {{QStringLiteral("no"), QString::fromUtf8(d.no)},
                                              {QStringLiteral("i"), ++item},
                                              {QStringLiteral("m"), QString::fromUtf8(l.matid)},
                                              {QStringLiteral("u"), QString::fromUtf8(l.unit)},
                                              {QStringLiteral("w"), QString::fromUtf8(l.whid)},
                                              {QStringLiteral("q"), l.qty},
                                              {QStringLiteral("p"), l.price},
                                              {QStringLiteral("amt"), l.qty * l.price}}));
        }
    }
};

TEST_F(ReportTest, EveryProcedureDeclaresTheThirteenParameters) {
    // Names, types and sizes in the order of declaration. The comparison below goes by position,
    // so a procedure that has the right parameters in another order fails too.
    const std::tuple<const char*, ParamType, int> expected[] = {
        {"@factid", ParamType::Text, 2},    {"@bdate", ParamType::Date, 20},
        {"@edate", ParamType::Date, 20},    {"@flag", ParamType::Text, 10},
        {"@whid", ParamType::Text, 10},     {"@matid", ParamType::Text, 50},
        {"@matname", ParamType::Text, 100}, {"@compid", ParamType::Text, 2},
        {"@deptid", ParamType::Text, 10},   {"@bClsID", ParamType::Integer, 4},
        {"@mClsID", ParamType::Integer, 4}, {"@sClsID", ParamType::Integer, 4},
        {"@vendid", ParamType::Text, 10}};
    QStringList procs;
    for (const Kind& k : kKinds) procs << QString::fromLatin1(k.proc);
    // The movement report is not a document kind and so is not in kKinds, but it has to take the
    // same thirteen parameters, because the same runReport calls it.
    procs << QStringLiteral("rpt_Dm_MatJHC_TotalMx");
    for (const QString& name : procs) {
        SCOPED_TRACE(name.toStdString());
        const db::ProcDef* def = db::ServerRegistry::instance().find(name);
        // Both checks are ASSERTs because the code after them depends on them: def is dereferenced
        // next, and the loop reads expected at every index of def->params.
        ASSERT_TRUE(def);
        ASSERT_EQ(def->params.size(), std::size(expected));
        for (size_t i = 0; i < def->params.size(); ++i) {
            EXPECT_EQ(def->params[i].name, QString::fromLatin1(std::get<0>(expected[i])));
            EXPECT_EQ(def->params[i].type, std::get<1>(expected[i]));
            EXPECT_EQ(def->params[i].size, std::get<2>(expected[i]));
            EXPECT_EQ(def->params[i].dir, ParamDir::Input);
        }
        // Unknown flags and missing dates are refused.
        Filter f;
        f.flag = QStringLiteral("3");
        try {
            runReport(dm->dbcon, name, f);
            // Reached when the procedure accepted the flag. Without this line a call that raises
            // nothing would let the test pass.
            ADD_FAILURE() << "flag 3 ran";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("查询类型不正确！"));
        }
        // The flag is made valid again so that the next refusal can come from the dates alone.
        // Just the start date is missing; the end date keeps its default, so one missing date must
        // be enough for the refusal.
        f.flag = QStringLiteral("1");
        f.bdate = QVariant();
        try {
            runReport(dm->dbcon, name, f);
            ADD_FAILURE() << "ran without dates";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("起止日期不能为空！"));
        }
    }
}

// Every document of the reports, removed between kinds.
constexpr char16_t kNoDocuments[] =
    uR"(delete from Dm_QingGouMx; delete from Dm_QingGouZd; delete from Dm_PurchaseMx; delete from Dm_PurchaseZd;
delete from Dm_JinHuoDanMx; delete from Dm_JinHuoDanZd; delete from Dm_TiaoZhenDanMx; delete from Dm_TiaoZhenDanZd;
delete from Dm_DiaoBoDanMx; delete from Dm_DiaoBoDanZd;)";

TEST_F(ReportTest, DocumentLinesOfTheFactoryAndDaysAuditedOrNot) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.proc);
        // Needed before each kind: issues, returns and scrap live in the same tables, and
        // writeDocuments uses the numbers A to F every time. Leftover documents would clash with
        // the new ones or be counted twice. Lines are deleted before their headers.
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kNoDocuments)));
        writeDocuments(k);
        const QString proc = QString::fromLatin1(k.proc);
        const QString number = QString::fromUtf8(k.number);
        const bool party = k.party != nullptr;
        db::ResultSet r;
        EXPECT_DB(r = runReport(dm->dbcon, proc, Filter{}));
        // Both ends of the range count by day, the unaudited B too; C, D and E do not.
        QStringList columns{"项次", "物料编码", number, "物料名称", "规格型号",
                            "单位", "单价",     "金额", "审核状态"};
        // The lines come by date: A of the 1st, F of the 15th, then B of the 30th, and by item
        // within a document. 项次 runs on from 1 to 5 across the documents. The boxes in B keep
        // their own unit and price, 2 * 5 = 10, and are not turned into pieces here.
        QString expected = QStringLiteral(
            "1|M1|A|六角螺栓|M16|PCS|0.5|5|已审核; 2|M2|A|机油|4L|L|7.5|30|已审核; "
            "3|M1|F|六角螺栓|M16|PCS|0.5|1.5|已审核; 4|M1|B|六角螺栓|M16|PCS|0.5|3|未审核; "
            "5|M1|B|六角螺栓|M16|BOX|5|10|未审核");
        // For requisitions the expected text loses its price and amount: "PCS|0.5|5|已审核" becomes
        // "PCS|||已审核". The pattern needs two plain numbers in a row between bars, so codes such as
        // M16 and the line numbers are left as they are.
        if (!k.priced)
            expected.replace(QRegularExpression(QStringLiteral("\\|[0-9.]+\\|[0-9.]+\\|(.)")),
                             QStringLiteral("|||\\1"));
        EXPECT_EQ(rows(r, columns), expected);
        EXPECT_EQ(r.columns.front().name, QStringLiteral("sortkey"));
        EXPECT_GE(r.indexOf(QStringLiteral("物料编码")), 0);
        if (party) {
            // One name per line in the order A, A, F, B, B. F is the one document with D2 and V2,
            // so its name stands third.
            const QString names = k.byVendor ? QStringLiteral("甲五金|甲五金|乙油品|甲五金|甲五金")
                                             : QStringLiteral("机修车间|机修车间|搅拌车间|机修车间|机修车间");
            EXPECT_EQ(rows(r, {QString::fromUtf8(k.party)}),
                      names.split(QLatin1Char('|')).join(QStringLiteral("; ")));
        } else {
            // Transfers have no party, so their result must not carry a party column at all;
            // counting the columns proves that none is left over.
            EXPECT_EQ(r.columns.size(), size_t(12));
        }
        // The date column is read by its position. The text must be the bare day, without a time.
        const int dateColumn = 4;
        EXPECT_EQ(r.rows.front()[dateColumn].toString(), QStringLiteral("2026-11-01"));

        // The summary: per material, party and unit, the same total as the lines.
        Filter sum;
        sum.flag = QStringLiteral("2");
        db::ResultSet s;
        EXPECT_DB(s = runReport(dm->dbcon, proc, sum));
        // The caption of the quantity differs from kind to kind, so it is taken from the seventh
        // column of the summary. The next check makes sure that the lines carry the same caption
        // in their ninth column, which allows total to use one name for both.
        const QString qty = s.columns[6].name;
        EXPECT_EQ(r.indexOf(qty), 8);
        // A sum spans several documents, so the summary must not have a document number column.
        EXPECT_LT(s.indexOf(number), 0);
        EXPECT_DOUBLE_EQ(total(s, qty), total(r, qty));
        // Worked out from kLines: M1 in pieces for D1 or V1 is 10 of A plus 6 of B, 16 for 8; the
        // 3 of F stay apart under D2 or V2. The 2 boxes stay apart because of their unit.
        // Transfers have no party to split by, so all pieces fall together: 10 + 6 + 3 = 19 for
        // 9.5.
        QString summed =
            party ? (k.byVendor ? QStringLiteral("M1|PCS|16|0.5|8|甲五金; M1|PCS|3|0.5|1.5|乙油品; "
                                                 "M1|BOX|2|5|10|甲五金; M2|L|4|7.5|30|甲五金")
                                : QStringLiteral("M1|PCS|16|0.5|8|机修车间; M1|PCS|3|0.5|1.5|搅拌车间; "
                                                 "M1|BOX|2|5|10|机修车间; M2|L|4|7.5|30|机修车间"))
                  : QStringLiteral("M1|BOX|2|5|10; M1|PCS|19|0.5|9.5; M2|L|4|7.5|30");
        QStringList sumColumns{"物料编码", "单位", qty, "单价", "金额"};
        if (party)
            sumColumns << QString::fromUtf8(k.party);
        // Here the quantity stands before the price and must survive, so it is captured and put
        // back: "M1|PCS|16|0.5|8" becomes "M1|PCS|16||".
        if (!k.priced)
            summed.replace(QRegularExpression(QStringLiteral("\\|([0-9.]+)\\|[0-9.]+\\|[0-9.]+")),
                           QStringLiteral("|\\1||"));
        // Sorted by material, party code and unit.
        QStringList got = rows(s, sumColumns).split(QStringLiteral("; "));
        QStringList want = summed.split(QStringLiteral("; "));
        // Both lists are put into the same text order, so this comparison is about which rows
        // there are and what they hold, not about their sequence in the result.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);

        // Each filter narrows the lines, and the summary of the same filter has the same total.
        struct Case {
            const char* name;
            std::function<void(Filter&)> set;
            // The expected lines in report order, each written as the letter of its document and
            // its item number: B2 is the second line of B, the boxes.
            QString lines;  // A1 A2 F1 B1 B2 as numbered
        };
        // Each case changes one field of the default filter. The name filter finds part of a name,
        // 螺栓 in 六角螺栓. For the other factory, document kinds find just D; every transfer is
        // received in factory 02, so there all of them count, with D of the 10th between A and F.
        // C stays out by date and E by company.
        const std::vector<Case> cases = {
            {"warehouse", [](Filter& f) { f.whid = QStringLiteral("W2"); }, QStringLiteral("A2 F1")},
            {"material", [](Filter& f) { f.matid = QStringLiteral("M2"); }, QStringLiteral("A2")},
            {"name", [](Filter& f) { f.matname = QStringLiteral("螺栓"); }, QStringLiteral("A1 F1 B1 B2")},
            {"big class", [](Filter& f) { f.big = 4; }, QStringLiteral("A2")},
            {"middle class", [](Filter& f) { f.middle = 2; }, QStringLiteral("A1 F1 B1 B2")},
            {"small class", [](Filter& f) { f.small = 3; }, QStringLiteral("A1 F1 B1 B2")},
            {"department", [](Filter& f) { f.deptid = QStringLiteral("D2"); },
             k.byDept ? QStringLiteral("F1") : QStringLiteral("A1 A2 F1 B1 B2")},
            {"supplier", [](Filter& f) { f.vendid = QStringLiteral("V2"); },
             k.byVendor ? QStringLiteral("F1") : QStringLiteral("A1 A2 F1 B1 B2")},
            {"one day", [](Filter& f) { f.edate = f.bdate; }, QStringLiteral("A1 A2")},
            {"other factory", [](Filter& f) { f.factid = QStringLiteral("02"); },
             party ? QStringLiteral("D1") : QStringLiteral("A1 A2 D1 F1 B1 B2")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A new filter for each case, so that no restriction carries over from the case
            // before.
            Filter f;
            c.set(f);
            EXPECT_DB(r = runReport(dm->dbcon, proc, f));
            QStringList got;
            // The hidden first column holds the sort key, whose parts are joined by "|". Its third
            // part is the item number; toInt drops any leading zeros. With the document number in
            // front this gives labels such as "A1".
            for (const db::Row& row : r.rows)
                got << row[size_t(r.indexOf(number))].toString() +
                           QString::number(row[0].toString().section(QLatin1Char('|'), 2).toInt());
            EXPECT_EQ(got.join(QLatin1Char(' ')), c.lines);
            // The same filter again, now summed. Comparing the totals catches a filter that works
            // in one of the two forms of the report but not in the other.
            f.flag = QStringLiteral("2");
            EXPECT_DB(s = runReport(dm->dbcon, proc, f));
            EXPECT_DOUBLE_EQ(total(s, qty), total(r, qty));
        }
    }
}

// The 进耗存 report.

// October: opening stock of M2 in W2, a receipt of M1 into W1. November: a receipt, an issue, a
// return, scrap, an increase, a decrease, a transfer W1 -> W2, a count of M2 short by 2, and an
// unaudited issue. December: a receipt after the range.
constexpr char16_t kLedgerDocuments[] =
    uR"(insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values
  ('QC1', '1', '202610', '01', '01');
insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, eqty, eamt) values
  ('QC1', 1, 'M2', 'W2', '', '', 'L', 40, 80);
insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values
  ('JH0', '2026-10-10 00:00:00', '01', '01', '0'),
  ('JH1', '2026-11-05 00:00:00', '01', '01', '0'),
  ('JH9', '2026-12-01 00:00:00', '01', '01', '0');
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, unitid, iqty, iamt) values
  ('JH0', 1, 'M1', 'W1', '', 'B1', 'PCS', 100, 500),
  ('JH1', 1, 'M1', 'W1', '', 'B1', 'BOX', 2, 100),
  ('JH9', 1, 'M1', 'W1', '', 'B1', 'PCS', 7, 35);
insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values
  ('LL1', '1', '2026-11-06 00:00:00', '01', '01', '0'),
  ('TH1', '2', '2026-11-07 00:00:00', '01', '01', '0'),
  ('BF1', '3', '2026-11-08 00:00:00', '01', '01', '0'),
  ('TZ1', '4', '2026-11-09 00:00:00', '01', '01', '0'),
  ('TJ1', '5', '2026-11-10 00:00:00', '01', '01', '0'),
  ('LL9', '1', '2026-11-11 00:00:00', '01', '01', '0');
insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, unitid, llqty, amt) values
  ('LL1', 1, 'M1', 'W1', '', 'B1', 'PCS', 30, 0),
  ('TH1', 1, 'M1', 'W1', '', 'B1', 'PCS', 2, 10),
  ('BF1', 1, 'M1', 'W1', '', 'B1', 'PCS', 1, 0),
  ('TZ1', 1, 'M1', 'W1', '', 'B1', 'PCS', 4, 0),
  ('TJ1', 1, 'M1', 'W1', '', 'B1', 'PCS', 3, 0),
  ('LL9', 1, 'M1', 'W1', '', 'B1', 'PCS', 50, 0);
insert into Dm_DiaoBoDanZd (djbh, djlx, zzrq, factid, bcfactid, brfactid, compid) values
  ('DB1', '1', '2026-11-12 00:00:00', '01', '01', '01', '01');
insert into Dm_DiaoBoDanMx (djbh, itemid, owhid, oStoreid, iwhid, iStoreid, matid, unitid, dbqty, dbph, BNoIN, amt) values
  ('DB1', 1, 'W1', '', 'W2', '', 'M1', 'PCS', 8, 'B1', 'B2', 40);
insert into Dm_PanDianDanZd (djbh, zzrq, factid, compid) values
  ('PD1', '2026-11-15 00:00:00', '01', '01');
insert into Dm_PanDianDanMx (djbh, itemid, matid, whid, storeid, BNO, unitid, zzqty, pdqty, zzamt, pdamt) values
  ('PD1', 1, 'M2', 'W2', '', '', 'L', 40, 38, 80, 76);)";

// The movement report reads booked stock and not documents, so this fixture writes the documents
// and then books them through the audit procedure. The tests built on it share one history of M1
// and M2.
class MovementReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kLedgerDocuments)));
        // Each entry is the document type and number that the audit procedure expects, parted by a
        // colon. They are booked in date order, from the opening stock of October to the receipt
        // of December. LL9 is left out on purpose: it stays unaudited, so its 50 pieces must not
        // appear in any figure.
        for (const char* kindNo : {"QZ:QC1", "JH:JH0", "JH:JH1", "TZ:LL1", "TZ:TH1", "TZ:BF1", "TZ:TZ1",
                                   "TZ:TJ1", "DB:DB1", "PD:PD1", "JH:JH9"}) {
            const QStringList p = QString::fromLatin1(kindNo).split(QLatin1Char(':'));
            db::StoredProc proc(dm->dbcon, QStringLiteral("PDm_StockAudit"));
            proc.addParam(QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input, p[0]);
            proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, p[1]);
            // This flag belongs to the audit procedure, where "1" books the document; it has
            // nothing to do with the "1" and "2" of the reports.
            proc.addParam(QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input, QStringLiteral("1"));
            proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input,
                          QStringLiteral("0001"));
            SCOPED_TRACE(kindNo);
            EXPECT_DB(proc.execute());
        }
    }
    // The range starts on a day of November 2026 but may end in another month, which lets a test
    // reach the receipt of 1 December.
    static Filter range(int fromDay, int toMonth, int toDay) {
        Filter f;
        f.bdate = QDateTime(QDate(2026, 11, fromDay), QTime(0, 0));
        f.edate = QDateTime(QDate(2026, toMonth, toDay), QTime(0, 0));
        return f;
    }
};

// The order is part of the tests, because rows joins the cells in this order: opening, the kinds
// of receipt with their total, the kinds of issue with their total, then closing. Amounts exist
// for the opening, the two totals and the closing, not for the single kinds.
const QStringList kFigures{"期初数量", "期初金额", "进货数量", "拨入数量", "调增数量", "收入数量",
                           "收入金额", "领料数量", "退货数量", "报废数量", "拨出数量", "调减数量",
                           "发出数量", "发出金额", "期末数量", "期末金额"};

TEST_F(MovementReportTest, OpeningMovementsAndClosingPerWarehouseAndMaterial) {
    db::ResultSet r;
    // In the first row closing is 100 + 24 - 44 = 80 pieces and 500 + 120 - 220 = 400 in amount.
    // The unaudited issue of 50 and the receipt of December must not be in it. The receipt of 2
    // boxes counts as 20, since quantities are given in the material's own unit, 10 pieces to a
    // box.
    EXPECT_DB(r = runReport(dm->dbcon, QStringLiteral("rpt_Dm_MatJHC_TotalMx"), range(1, 11, 30)));
    // M1/W1: opening 100|500; in: 20 received (2 boxes, 100), 4 increased at 5; out: 30 issued,
    // 2 returned (10), 1 scrapped, 3 decreased, 8 sent (40), all at 5. M1/W2: 8 transferred in.
    // M2/W2: opening stock 40|80, the count 2 short as an adjustment down.
    EXPECT_EQ(
        rows(r, QStringList{"项次", "物料编码", "仓库编号", "仓库名称", "物料名称", "规格型号", "单位"} +
                    kFigures),
        QStringLiteral("1|M1|W1|一号仓|六角螺栓|M16|PCS|100|500|20|0|4|24|120|30|2|1|8|3|44|220|80|400; "
                       "2|M1|W2|二号仓|六角螺栓|M16|PCS|0|0|0|8|0|8|40|0|0|0|0|0|0|0|8|40; "
                       "3|M2|W2|二号仓|机油|4L|L|40|80|0|0|0|0|0|0|0|0|0|2|2|4|38|76"));
    // Closing = opening + in − out on every row.
    for (const db::Row& row : r.rows) {
        const auto v = [&](const char* c) { return row[size_t(r.indexOf(QString::fromUtf8(c)))].toDouble(); };
        // Checked apart from the literal text, so that the rule still holds if the documents above
        // are changed and the expected rows are adapted. The small tolerance allows for rounding
        // in the sums of doubles.
        EXPECT_NEAR(v("期末数量"), v("期初数量") + v("收入数量") - v("发出数量"), 1e-9);
        EXPECT_NEAR(v("期末金额"), v("期初金额") + v("收入金额") - v("发出金额"), 1e-9);
    }

    // From the 10th: what came before is opening; the opening-stock document stays opening.
    EXPECT_DB(r = runReport(dm->dbcon, QStringLiteral("rpt_Dm_MatJHC_TotalMx"), range(10, 11, 30)));
    EXPECT_EQ(rows(r, {"物料编码", "仓库编号", "期初数量", "收入数量", "发出数量", "期末数量"}),
              QStringLiteral("M1|W1|91|0|11|80; M1|W2|0|8|0|8; M2|W2|40|0|2|38"));
    // Filters: warehouse, class, name; the flag gives the same rows.
    Filter f = range(1, 11, 30);
    f.whid = QStringLiteral("W2");
    f.flag = QStringLiteral("2");
    EXPECT_DB(r = runReport(dm->dbcon, QStringLiteral("rpt_Dm_MatJHC_TotalMx"), f));
    EXPECT_EQ(rows(r, {"物料编码", "仓库编号", "期末数量"}), QStringLiteral("M1|W2|8; M2|W2|38"));
    f = range(1, 11, 30);
    f.big = 4;
    EXPECT_DB(r = runReport(dm->dbcon, QStringLiteral("rpt_Dm_MatJHC_TotalMx"), f));
    EXPECT_EQ(rows(r, {"物料编码", "期末数量"}), QStringLiteral("M2|38"));
    f = range(1, 11, 30);
    f.matname = QStringLiteral("螺栓");
    // The name alone would find M1, so the empty result comes from the factory: both sides of the
    // transfer and all other bookings are in factory 01.
    f.factid = QStringLiteral("02");
    EXPECT_DB(r = runReport(dm->dbcon, QStringLiteral("rpt_Dm_MatJHC_TotalMx"), f));
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(MovementReportTest, ClosingOnTheLastDayIsTheStockView) {
    db::ResultSet r;
    // The stock view knows no date and shows all that was booked. The range therefore has to
    // include 1 December, the day of the last booking, or the two could not agree.
    EXPECT_DB(r = runReport(dm->dbcon, QStringLiteral("rpt_Dm_MatJHC_TotalMx"), range(1, 12, 1)));
    db::ResultSet stock;
    EXPECT_DB(stock = dm->dbcon.select(QStringLiteral("select whid, matid, sum(qty), sum(amt) from "
                                                      "VDm_MatQty_BNO where compid = '01' and factid = '01' "
                                                      "group by whid, matid order by whid, matid")));
    // The view is sorted by warehouse and the report by material, but for these three rows both
    // orders come out the same. The text is built with the material first to match the columns
    // asked of the report.
    QStringList view;
    for (const db::Row& s : stock.rows)
        view << QStringLiteral("%1|%2|%3|%4")
                    .arg(s[1].toString(), s[0].toString(), QString::number(s[2].toDouble()),
                         QString::number(s[3].toDouble()));
    EXPECT_EQ(rows(r, {"物料编码", "仓库编号", "期末数量", "期末金额"}), view.join(QStringLiteral("; ")));
    // The expected figures are also written out, so that two equally wrong or empty results do not
    // pass. M1 in W1 is the 80 and 400 at the end of November plus the 7 and 35 received in
    // December.
    EXPECT_EQ(view.join(QStringLiteral("; ")), QStringLiteral("M1|W1|87|435; M1|W2|8|40; M2|W2|38|76"));
}

// The screen.

// Two returns of today to V1, one unaudited, and an issue.
constexpr char16_t kReturns[] =
    uR"(insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, csbm, shjg, compid) values
  ('TH1', '2', getdate(), '01', 'V1', '0', '01'),
  ('TH2', '2', getdate(), '01', 'V1', '1', '01'),
  ('LL1', '1', getdate(), '01', 'V1', '1', '01');
insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, unitid, whid, llqty, price, amt) values
  ('TH1', 1, 'M1', 'PCS', 'W1', 2, 0.5, 1),
  ('TH2', 1, 'M1', 'PCS', 'W1', 3, 0.5, 1.5),
  ('LL1', 1, 'M1', 'PCS', 'W1', 9, 0.5, 4.5);)";

// A receipt of today of M2, whose photo is stored.
constexpr char16_t kReceipt[] =
    uR"(insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, csbm, shjg, compid) values
  ('JH1', getdate(), '01', 'V1', '1', '01');
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, unitid, whid, iqty, iprice, iamt) values
  ('JH1', 1, 'M2', 'L', 'W1', 5, 7.5, 37.5);)";

// A report node whose caption names no procedure.
constexpr char16_t kUnknownNode[] =
    uR"(insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (9901, '库存报表', 6000, 99, 'TfrmDmBaseReport', '', '', 6, '1', '1', '1', '1', '1', '1', '1');
insert into S_Tree_Report (tree_id, qryType, qryPK) values (9901, '依存储过程', '项次');)";

// Opens the report screen the way the menu does, by the number of its tree node, and looks at the
// saved filter row directly in the database instead of trusting what the form shows.
class ReportScreenTest : public ReportTest {
protected:
    void TearDown() override {
        // handOver returns a reference to state that outlives the form. It is put back to its
        // initial value so that the next test does not open its screen with what this one left
        // behind.
        forms::handOver() = forms::HandOver{};
        ReportTest::TearDown();
    }
    std::unique_ptr<stores::TfrmDmBaseReport> open(int node) {
        return test::openMenuScreen<stores::TfrmDmBaseReport>(*dm, node);
    }
    // Reads the saved filter of one user and one report, whose caption is the key. The answer is
    // "none" without a row, else factory, warehouse, both days, big class and supplier joined by
    // "|", with nothing between the bars for empty fields. Tests pick the warehouse as section 1.
    QString filterRow(const QString& caption, const QString& userid = QStringLiteral("0001")) {
        db::ResultSet r;
        EXPECT_DB(
            r = dm->dbcon.select(
                QStringLiteral("select factid, WHID, bdate, edate, bclsid, vendid from Dm_BaseReportDefault "
                               "where compid = '01' and userid = :u and rptname = :r"),
                {{QStringLiteral("u"), userid}, {QStringLiteral("r"), caption}}));
        if (r.rows.empty())
            return QStringLiteral("none");
        const db::Row& row = r.rows.front();
        // The dates may arrive as date-times or as text. Both are cut to the day, for text by its
        // first ten characters, so that the time saved with them does not matter.
        const auto day = [](const QVariant& v) {
            return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                      : v.toString().left(10);
        };
        return QStringList{row[0].toString(), row[1].toString(), day(row[2]),
                           day(row[3]),       row[4].toString(), row[5].toString()}
            .join(QLatin1Char('|'));
    }
};

TEST_F(ReportScreenTest, FirstOpenOfTheReturnSummaryMakesTheFilterRowAndSums) {
    const QDate today = QDate::currentDate();
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kReturns)));
    EXPECT_EQ(filterRow(QStringLiteral("退货统计表")), QStringLiteral("none"));
    auto form = open(6379);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("退货统计表"));
    EXPECT_EQ(form->lblTitle->text(), QStringLiteral("退货统计表"));
    // Without a saved row the form starts a new record with default values. It is not yet in the
    // database at this point; the query below stores it.
    EXPECT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(form->reportOf(form->windowTitle()).flag, QStringLiteral("2"));
    // Returns have a supplier: its editor shows, with the department's plain label.
    EXPECT_TRUE(form->vendid->isVisibleTo(form->pnlFilter));
    EXPECT_EQ(form->lblVend->text(), QStringLiteral("供应商编码   "));
    EXPECT_EQ(form->lblTitleDept->text(), QStringLiteral("部门代号"));
    EXPECT_FALSE(form->spdClear->isHidden());

    // The query first saves the filter and then runs the procedure. The defaults checked below are
    // factory 01 and the thirty days up to today, which hold the documents dated with getdate().
    form->spdQueryClick();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(filterRow(QStringLiteral("退货统计表")),
              QStringLiteral("01||%1|%2||")
                  .arg(today.addDays(-30).toString(Qt::ISODate), today.toString(Qt::ISODate)));
    // Flag "2": the two returns summed to one row per material and supplier, no document numbers.
    ASSERT_TRUE(form->sp.active());
    EXPECT_EQ(form->master(), &form->sp);
    // The two returns, 2 and 3 pieces, give one row of 5. The issue of 9 lies in the same tables
    // under another djlx and must stay out, and the audit state makes no difference to the sum.
    EXPECT_EQ(form->sp.recordCount(), 1);
    EXPECT_LT(form->sp.fieldIndex(QStringLiteral("退货单号")), 0);
    EXPECT_DOUBLE_EQ(form->sp.value(QStringLiteral("退货数量")).toDouble(), 5);
    EXPECT_EQ(form->sp.value(QStringLiteral("供应商")).toString(), QStringLiteral("甲五金"));
    // The key and the sort key are never shown.
    ASSERT_GT(form->tvm->columnCount(), 2);
    EXPECT_FALSE(form->tvm->column(0).visible);
    for (int i = 0; i < form->tvm->columnCount(); ++i)
        EXPECT_EQ(form->tvm->column(i).visible,
                  i > 0 && form->tvm->column(i).caption != QStringLiteral("项次"));
}

TEST_F(ReportScreenTest, FilterValuesAreRememberedPerUserAndReport) {
    {
        // The inner blocks end each form before the next one opens, so every form has to read its
        // values back from the database.
        auto form = open(6376);
        ASSERT_TRUE(form);
        // Issues have no supplier; the requisitions name their department otherwise.
        EXPECT_FALSE(form->vendid->isVisibleTo(form->pnlFilter));
        EXPECT_FALSE(form->lblVend->isVisibleTo(form->pnlFilter));
        // The value is set in the dataset, not typed into the editor; the name label beside it
        // must follow such a change as well.
        form->qryMain.setValue(QStringLiteral("WHID"), QStringLiteral("W2"));
        EXPECT_EQ(form->lblWhName->text(), QStringLiteral("二号仓"));
        form->spdQueryClick();
        form->close();
    }
    {
        auto form = open(6376);
        ASSERT_TRUE(form);
        // Edit instead of Insert shows that the row saved by the first form was found again.
        EXPECT_EQ(form->qryMain.state(), db::Dataset::State::Edit);
        EXPECT_EQ(form->WHID->text(), QStringLiteral("W2"));
        // A change that no query saved is forgotten on close.
        form->qryMain.setValue(QStringLiteral("WHID"), QStringLiteral("W1"));
        form->close();
    }
    EXPECT_EQ(filterRow(QStringLiteral("领料明细表")).section(QLatin1Char('|'), 1, 1), QStringLiteral("W2"));
    // Another report of the same user, and the same report of another user, start afresh.
    {
        // Another node with another caption. Since the caption is part of the key of the saved
        // row, W2 must not appear here.
        auto form = open(6377);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->WHID->text(), QString());
    }
    // The user is changed before the next form opens, because the filter row is looked up for the
    // current user.
    dm->UserID = QStringLiteral("0002");
    {
        auto form = open(6376);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->qryMain.state(), db::Dataset::State::Insert);
        EXPECT_EQ(form->WHID->text(), QString());
        form->spdQueryClick();
    }
    EXPECT_EQ(filterRow(QStringLiteral("领料明细表"), QStringLiteral("0002")).section(QLatin1Char('|'), 1, 1),
              QString());
    {
        auto form = open(6370);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->lblTitleDept->text(), QStringLiteral("请购部门"));
        // Clear puts back the values of a new row and saves them.
        form->qryMain.setValue(QStringLiteral("WHID"), QStringLiteral("W1"));
        form->qryMain.setValue(QStringLiteral("bclsid"), 4);
        // Clear stores the row itself, with no query after it. In the saved row the warehouse W1
        // and the class 4 are gone, and the range is again the thirty days up to today.
        form->spdClearClick();
        EXPECT_EQ(filterRow(QStringLiteral("请购明细表"), QStringLiteral("0002")),
                  QStringLiteral("01||%1|%2||")
                      .arg(QDate::currentDate().addDays(-30).toString(Qt::ISODate),
                           QDate::currentDate().toString(Qt::ISODate)));
    }
}

TEST_F(ReportScreenTest, ChoosingAClassEmptiesTheClassesBelowIt) {
    auto form = open(6372);
    ASSERT_TRUE(form);
    const auto pickCode = [&](const QString& code) {
        // The handler has to be registered before the button is clicked, since the click opens the
        // dialog and the handler answers it. It loads the list, moves to the row with the wanted
        // key and chooses it by a double click, as a user would.
        user->onDialog(QStringLiteral("frmSelectData"), [code](QDialog& d) {
            auto& s = static_cast<forms::TfrmSelectData&>(d);
            s.btnQuery->click();
            ASSERT_TRUE(s.qryQuery.locate({s.KeyField}, {code}));
            s.dgvSelCellDblClick();
        });
    };
    // The ids of the three class levels, big to small. An emptied level gives an empty text, so
    // "1||" means that just the big class is chosen.
    const auto classes = [&] {
        QStringList out;
        for (const char* f : {"bclsid", "mclsid", "sclsid"})
            out << form->qryMain.value(QString::fromLatin1(f)).toString();
        return out.join(QLatin1Char('|'));
    };
    // Values are put into both lower levels so that there is something to empty. Class 5 does
    // belong to class 1, yet it must go as well: the choice above empties the levels below without
    // asking whether they would still fit.
    form->qryMain.setValue(QStringLiteral("mclsid"), 5);
    form->qryMain.setValue(QStringLiteral("sclsid"), 3);
    pickCode(QStringLiteral("1"));
    form->btnBClsID->click();
    EXPECT_EQ(classes(), QStringLiteral("1||"));
    EXPECT_EQ(form->lblBCls->text(), QStringLiteral("01 五金"));
    // The small class is filled again, because the first choice has emptied it. Choosing the
    // middle class must empty the level below it and keep the big class above.
    form->qryMain.setValue(QStringLiteral("sclsid"), 3);
    pickCode(QStringLiteral("2"));
    form->btnMClsID->click();
    EXPECT_EQ(classes(), QStringLiteral("1|2|"));
    pickCode(QStringLiteral("3"));
    form->btnSClsID->click();
    EXPECT_EQ(classes(), QStringLiteral("1|2|3"));
    EXPECT_EQ(form->lblSCls->text(), QStringLiteral("010101 螺栓"));
    // One dialog for each of the three choices.
    EXPECT_EQ(user->dialogsShown.size(), 3);
    EXPECT_TRUE(user->texts().isEmpty());
}

TEST_F(ReportScreenTest, ThePhotoFollowsTheMaterialCodeColumn) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kReceipt)));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("insert into Dm_Mat_Photo (matid, compid, mPhoto) values ('M2', '01', :p)"),
        {{QStringLiteral("p"), test::jpegOf(Qt::red)}}));
    auto form = open(6374);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    ASSERT_EQ(form->sp.recordCount(), 1);
    // The photo control takes its material from the current row of the result, without a click in
    // the grid.
    EXPECT_EQ(form->matPhoto->material(), QStringLiteral("M2"));
    EXPECT_TRUE(form->matPhoto->qryPhoto.active());
    EXPECT_FALSE(form->matPhoto->pixmap().isNull());
    // A result without the column shows no photo.
    db::ResultSet plain;
    // A result with one column and no 物料编码 takes the place of the report's. The photo must be
    // dropped together with the material, or the picture of M2 would stay beside rows it has
    // nothing to do with.
    plain.columns.push_back({QStringLiteral("项次"), db::FieldType::Integer, {}, {}});
    plain.rows.push_back({1});
    form->sp.openResult(std::move(plain));
    EXPECT_EQ(form->matPhoto->material(), QString());
    EXPECT_FALSE(form->matPhoto->qryPhoto.active());
    EXPECT_TRUE(form->matPhoto->pixmap().isNull());
}

TEST_F(ReportScreenTest, AFailingProcedureWarnsAndTheFilterIsStillSaved) {
    // The menu tree is kept in the system database, so this script runs on conSys, while the
    // documents of the other tests go to dbcon.
    EXPECT_DB(dm->conSys.execScript(QString::fromUtf16(kUnknownNode)));
    auto form = open(9901);
    ASSERT_TRUE(form);
    form->spdQueryClick();
    // An ASSERT, because the first message is read right after it. Exactly one message is
    // expected, a warning about the stored procedure.
    ASSERT_EQ(user->messages.size(), size_t(1));
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Warning);
    EXPECT_TRUE(user->messages[0].text.contains(QStringLiteral("存储过程")))
        << user->messages[0].text.toStdString();
    EXPECT_FALSE(form->sp.active());
    // The filter row was missing before and exists now, although no procedure could be run: saving
    // the filter must not depend on the success of the report.
    EXPECT_NE(filterRow(QStringLiteral("库存报表")), QStringLiteral("none"));
}

// Built on DbTest directly and not on ReportTest, so the rows of kRows are not loaded and whatever
// the reports find comes from the demonstration data.
class ReportDemoTest : public test::DbTest {
protected:
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
};

TEST_F(ReportDemoTest, EveryReportShowsRowsOnTheDemo) {
    server::BuildOptions options;
    options.demo = true;
    // Applies the schema to the system and the business database together, with the demonstration
    // data switched on, before the first screen is opened.
    EXPECT_DB(server::applySchema(dm->conSys, dm->dbcon, options));
    // The nodes 6370 to 6383 are opened one after another. A report node outside this range has to
    // be added here to be covered.
    for (int node = 6370; node <= 6383; ++node) {
        SCOPED_TRACE(node);
        auto form = test::openMenuScreen<stores::TfrmDmBaseReport>(*dm, node);
        ASSERT_TRUE(form);
        // The procedure is found through the window title, so a node whose caption is unknown to
        // reportOf fails here rather than as an empty grid.
        EXPECT_FALSE(stores::TfrmDmBaseReport::reportOf(form->windowTitle()).procedure.isEmpty());
        // The query runs with the default values of a new filter row. The demonstration data must
        // therefore hold something for each report within the last thirty days.
        form->spdQueryClick();
        EXPECT_TRUE(form->sp.active());
        EXPECT_GE(form->sp.recordCount(), 1) << form->windowTitle().toStdString();
    }
    // Checked once after the loop: a message from any of the screens is still in the list and is
    // printed with the failure.
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char(';')).toStdString();
}

}  // namespace
