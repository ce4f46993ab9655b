// The dataset on the real engine: post, edit, delete, refresh, refusing events, master and detail.
#include "framework/db/datasetmodel.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <QScopeGuard>

#include <ctime>

using namespace torva;
using db::Dataset;
using db::Params;

namespace {

class DatasetTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const auto engine = dm->dbcon.engine();
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(
            QStringLiteral("create table VuzDb.t_bill (billno varchar(20) not null, factid varchar(2), qty "
                           "numeric(18,4), "
                           "memo varchar(50), updtime @DATETIME, primary key (billno))"),
            engine)));
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(
            QStringLiteral(
                "create table VuzDb.t_line (id @AUTOID, billno varchar(20) not null, itemid integer, "
                "matname varchar(50))"),
            engine)));
    }
    QStringList rows(const QString& sql) {
        QStringList out;
        for (const db::Row& r : dm->dbcon.select(sql).rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("null") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(DatasetTest, PostEditDeleteAndRefreshWriteTheBaseTable) {
    Dataset q(nullptr, &dm->dbcon);
    q.setSQL(QStringLiteral("select billno, factid, qty, memo from t_bill order by billno"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    for (const auto& [no, qty] : {std::pair{"B002", 2.5}, std::pair{"B001", 10.0}, std::pair{"B003", 0.25}}) {
        q.append();
        q.setValue(QStringLiteral("billno"), QString::fromLatin1(no));
        q.setValue(QStringLiteral("FACTID"), QStringLiteral("01"));  // names match in any case
        q.setValue(QStringLiteral("qty"), qty);
        q.post();
    }
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.state(), Dataset::State::Browse);

    ASSERT_TRUE(q.locate({QStringLiteral("billno")}, {QStringLiteral("B001")}));
    q.edit();
    q.setValue(QStringLiteral("memo"), QStringLiteral("加急"));
    q.setValue(QStringLiteral("billno"), QStringLiteral("B000"));  // a changed key is found by its old value
    // Views show the edit buffer; guards read the stored row.
    EXPECT_EQ(q.cell(q.recNo(), q.fieldIndex(QStringLiteral("billno"))).toString(), QStringLiteral("B000"));
    EXPECT_EQ(q.storedCell(q.recNo(), q.fieldIndex(QStringLiteral("billno"))).toString(),
              QStringLiteral("B001"));
    q.post();

    ASSERT_TRUE(q.locate({QStringLiteral("billno")}, {QStringLiteral("B003")}));
    q.remove();
    EXPECT_EQ(q.recordCount(), 2);

    const QStringList expected{QStringLiteral("B000|01|10|加急"), QStringLiteral("B002|01|2.5|null")};
    EXPECT_EQ(rows(QStringLiteral("select billno, factid, qty, memo from t_bill order by billno")), expected);

    // Another workstation changes the table; refresh shows it and keeps the current row.
    ASSERT_TRUE(q.locate({QStringLiteral("billno")}, {QStringLiteral("B002")}));
    dm->conSys.exec(QStringLiteral("insert into VuzDb.t_bill (billno, qty) values ('A001', 1)"));
    q.refresh();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("billno")).asString(), QStringLiteral("B002"));
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("qty")).asFloat(), 2.5);
}

TEST_F(DatasetTest, RefusingEventKeepsEditStateAndDatabase) {
    dm->dbcon.exec(QStringLiteral("insert into t_bill (billno, memo) values ('B001', 'old')"));
    Dataset q(nullptr, &dm->dbcon);
    q.setSQL(QStringLiteral("select * from t_bill"));
    q.open();
    q.beforePost.add([](Dataset& d) {
        if (d.fieldByName(QStringLiteral("memo")).asString().isEmpty())
            throw db::RefusedError(QStringLiteral("备注不能为空"));
    });
    q.edit();
    q.setValue(QStringLiteral("memo"), QString());
    EXPECT_THROW(q.post(), db::RefusedError);
    EXPECT_EQ(q.state(), Dataset::State::Edit);
    EXPECT_EQ(rows(QStringLiteral("select memo from t_bill")), QStringList{QStringLiteral("old")});
    q.setValue(QStringLiteral("memo"), QStringLiteral("new"));
    q.post();
    EXPECT_EQ(rows(QStringLiteral("select memo from t_bill")), QStringList{QStringLiteral("new")});

    // A database refusal (duplicate key) also leaves the row being inserted in place.
    q.append();
    q.setValue(QStringLiteral("billno"), QStringLiteral("B001"));
    q.setValue(QStringLiteral("memo"), QStringLiteral("dup"));
    EXPECT_THROW(q.post(), db::DbError);
    EXPECT_EQ(q.state(), Dataset::State::Insert);
    q.cancel();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_bill")), QStringList{QStringLiteral("1")});
}

TEST_F(DatasetTest, StampsAndAutoKeys) {
    Dataset lines(nullptr, &dm->dbcon);
    lines.setSQL(QStringLiteral("select * from t_line"));
    lines.open();
    int news = 0;
    lines.onNewRecord.add([&](Dataset& d) {
        ++news;
        d.setValue(QStringLiteral("itemid"), news);
    });
    for (const char* name : {"水泥", "砂"}) {
        lines.append();
        lines.setValue(QStringLiteral("billno"), QStringLiteral("B001"));
        lines.setValue(QStringLiteral("matname"), QString::fromUtf8(name));
        lines.post();
        EXPECT_GT(lines.fieldByName(QStringLiteral("id")).asInteger(), 0);
    }
    const qlonglong second = lines.fieldByName(QStringLiteral("id")).asInteger();
    lines.edit();  // the key the database gave is the one the update finds
    lines.setValue(QStringLiteral("matname"), QStringLiteral("碎石"));
    lines.post();
    EXPECT_EQ(rows(QStringLiteral("select itemid, matname from t_line order by id")),
              (QStringList{QStringLiteral("1|水泥"), QStringLiteral("2|碎石")}));
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select id from t_line where matname = '碎石'")).toLongLong(),
              second);

    Dataset bill(nullptr, &dm->dbcon);
    bill.setSQL(QStringLiteral("select * from t_bill"));
    bill.open();
    bill.append();
    bill.setValue(QStringLiteral("billno"), QStringLiteral("B009"));
    const QDateTime when(QDate(2026, 1, 31), QTime(23, 59, 59));
    bill.setValue(QStringLiteral("updtime"), when);
    bill.post();
    bill.close();
    bill.open();
    EXPECT_EQ(bill.fieldByName(QStringLiteral("updtime")).asDateTime(), when);
}

// A write bound to the row's own is one transaction with it: when it fails neither is stored, a
// post stays in edit with what was typed (the number the database drew given back) and a delete
// keeps its row.
TEST_F(DatasetTest, WriteBoundToTheRowsOwnFailsOrStaysWithIt) {
    Dataset lines(nullptr, &dm->dbcon);
    lines.setSQL(QStringLiteral("select * from t_line order by id"));
    lines.open();
    bool fail = true;
    int writes = 0;
    lines.afterWrite.add([&](Dataset& d) {
        dm->dbcon.exec(QStringLiteral("insert into t_bill (billno, memo) values (:b, :m)"),
                       {{QStringLiteral("b"), QStringLiteral("B%1").arg(++writes)},
                        {QStringLiteral("m"), d.value(QStringLiteral("matname"))}});
        if (fail)
            throw db::DbError(QStringLiteral("第二笔写入失败"));
    });
    lines.append();
    lines.setValue(QStringLiteral("billno"), QStringLiteral("B001"));
    lines.setValue(QStringLiteral("matname"), QStringLiteral("水泥"));
    EXPECT_THROW(lines.post(), db::DbError);
    EXPECT_EQ(lines.state(), Dataset::State::Insert);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("matname")).asString(), QStringLiteral("水泥"));
    EXPECT_TRUE(lines.fieldByName(QStringLiteral("id")).isNull());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_line")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_bill")), QStringList{QStringLiteral("0")});

    fail = false;
    lines.post();
    EXPECT_EQ(rows(QStringLiteral("select matname from t_line")), QStringList{QStringLiteral("水泥")});
    EXPECT_EQ(rows(QStringLiteral("select memo from t_bill")), QStringList{QStringLiteral("水泥")});

    fail = true;
    EXPECT_THROW(lines.remove(), db::DbError);
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_line")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_bill")), QStringList{QStringLiteral("1")});
    fail = false;
    lines.remove();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_line")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_bill")), QStringList{QStringLiteral("2")});
}

TEST_F(DatasetTest, DetailFollowsTheMastersCurrentRow) {
    dm->dbcon.execScript(QStringLiteral(
        "insert into t_bill (billno) values ('B001'); insert into t_bill (billno) values ('B002');"
        "insert into t_line (billno, itemid, matname) values ('B001', 1, 'a');"
        "insert into t_line (billno, itemid, matname) values ('B001', 2, 'b');"
        "insert into t_line (billno, itemid, matname) values ('B002', 1, 'c');"));
    Dataset master(nullptr, &dm->dbcon), detail(nullptr, &dm->dbcon);
    master.setSQL(QStringLiteral("select * from t_bill order by billno"));
    detail.setSQL(QStringLiteral("select * from t_line where billno = :billno order by itemid"));
    detail.setMaster(&master, {{QStringLiteral("billno"), QStringLiteral("billno")}});
    master.open();
    EXPECT_EQ(detail.recordCount(), 2);
    master.next();
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("matname")).asString(), QStringLiteral("c"));
}

// A row being added has lines of its own: none, or those already stored under the key it is given
// after the append. Lines stored for it go when it is dropped and stay when it is posted; a cancel
// returns to the row that was current before the insert.
TEST_F(DatasetTest, DetailFollowsTheMasterIntoANewRowAndLosesItsLinesWithIt) {
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into t_bill (billno) values ('B001'); insert into t_bill (billno) values ('B002');"
        "insert into t_line (billno, itemid, matname) values ('B001', 1, 'a');"
        "insert into t_line (billno, itemid, matname) values ('B001', 2, 'b');"
        "insert into t_line (billno, itemid, matname) values ('B009', 1, 'kept');")));
    Dataset master(nullptr, &dm->dbcon), detail(nullptr, &dm->dbcon);
    master.setSQL(QStringLiteral("select * from t_bill order by billno"));
    detail.setSQL(QStringLiteral("select * from t_line where billno = :billno order by itemid"));
    detail.setMaster(&master, {{QStringLiteral("billno"), QStringLiteral("billno")}});
    int opens = 0;
    detail.afterOpen.add([&](Dataset&) { ++opens; });
    const auto lines = [&] {
        QStringList out;
        for (int r = 0; r < detail.recordCount(); ++r)
            out << detail.cell(r, detail.fieldIndex(QStringLiteral("matname"))).toString();
        return out;
    };
    master.open();
    ASSERT_EQ(lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    master.append();
    EXPECT_TRUE(lines().isEmpty());
    // The key comes after the append; a field that links nothing, or the same key again, reads nothing.
    master.setValue(QStringLiteral("billno"), QStringLiteral("B009"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("kept")});
    const int before = opens;
    master.setValue(QStringLiteral("memo"), QStringLiteral("新单"));
    master.setValue(QStringLiteral("billno"), QStringLiteral("B009"));
    EXPECT_EQ(opens, before);

    detail.append();
    detail.setValue(QStringLiteral("billno"), QStringLiteral("B009"));
    detail.setValue(QStringLiteral("itemid"), 2);
    detail.setValue(QStringLiteral("matname"), QStringLiteral("new"));
    detail.post();
    detail.append();  // still being typed when the row is dropped
    detail.setValue(QStringLiteral("billno"), QStringLiteral("B009"));
    detail.setValue(QStringLiteral("matname"), QStringLiteral("typed"));
    master.cancel();
    EXPECT_EQ(master.recNo(), 0);
    EXPECT_EQ(master.value(QStringLiteral("billno")).toString(), QStringLiteral("B001"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(rows(QStringLiteral("select matname from t_line where billno = 'B009'")),
              QStringList{QStringLiteral("kept")});

    // Inserted in front of the current row or appended behind it, a cancel comes back to that row.
    master.last();
    master.insert();
    master.setValue(QStringLiteral("billno"), QStringLiteral("B000"));
    master.cancel();
    EXPECT_EQ(master.value(QStringLiteral("billno")).toString(), QStringLiteral("B002"));

    // Posted, the row keeps its lines: one stored under it, one typed while its key was typed.
    master.first();
    master.append();
    master.setValue(QStringLiteral("billno"), QStringLiteral("B00"));
    detail.append();
    detail.setValue(QStringLiteral("billno"), QStringLiteral("B003"));
    detail.setValue(QStringLiteral("matname"), QStringLiteral("c"));
    master.setValue(QStringLiteral("billno"), QStringLiteral("B003"));
    EXPECT_EQ(detail.state(), Dataset::State::Insert);  // not stored under half a key
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_line where billno like 'B00%' and matname = 'c'")),
              QStringList{QStringLiteral("0")});
    master.post();
    EXPECT_EQ(lines(), QStringList{QStringLiteral("c")});
    EXPECT_EQ(
        rows(QStringLiteral("select billno, matname from t_line where billno <> 'B009' order by billno, "
                            "itemid")),
        (QStringList{QStringLiteral("B001|a"), QStringLiteral("B001|b"), QStringLiteral("B003|c")}));
    master.first();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// Reopening reads an open dataset's rows again and leaves a closed one closed; text reads a field of
// the current row, the edit buffer while editing, without its blanks.
TEST_F(DatasetTest, ReopenReadsAnOpenDatasetAgainAndTextReadsTheCurrentRow) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_bill (billno, memo) values ('B001', '  甲  ')")));
    Dataset q(nullptr, &dm->dbcon);
    q.setSQL(QStringLiteral("select billno, memo from t_bill order by billno"));
    q.reopen();
    EXPECT_FALSE(q.active());
    EXPECT_DB(q.open());
    EXPECT_EQ(text(q, "memo"), QStringLiteral("甲"));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into t_bill (billno) values ('B002')")));
    EXPECT_DB(q.reopen());
    ASSERT_EQ(q.recordCount(), 2);
    q.last();
    EXPECT_TRUE(text(q, "memo").isEmpty());
    q.edit();
    q.setValue(QStringLiteral("memo"), QStringLiteral(" 改 "));
    EXPECT_EQ(text(q, "MEMO"), QStringLiteral("改"));
    q.cancel();
    EXPECT_THROW(text(q, "nosuch"), db::DbError);
}

TEST_F(DatasetTest, LeavingARowKeepsTypedChangesAndDropsUntouchedNewRows) {
    dm->dbcon.execScript(QStringLiteral(
        "insert into t_bill (billno) values ('B001'); insert into t_bill (billno) values ('B002');"
        "insert into t_line (billno, itemid, matname) values ('B001', 1, 'a');"));
    Dataset master(nullptr, &dm->dbcon), detail(nullptr, &dm->dbcon);
    master.setSQL(QStringLiteral("select * from t_bill order by billno"));
    detail.setSQL(QStringLiteral("select * from t_line where billno = :billno order by itemid"));
    detail.setMaster(&master, {{QStringLiteral("billno"), QStringLiteral("billno")}});
    master.open();

    // A new row nobody typed into goes when the cursor moves or another row is started.
    master.append();
    master.setCurrentCell(master.fieldIndex(QStringLiteral("memo")), QStringLiteral("default"));
    master.setRecNo(1);
    EXPECT_EQ(master.state(), Dataset::State::Browse);
    EXPECT_EQ(master.recordCount(), 2);
    EXPECT_EQ(master.value(QStringLiteral("billno")).toString(), QStringLiteral("B002"));
    master.first();
    detail.append();
    detail.append();
    EXPECT_EQ(detail.recordCount(), 2);  // the one line and the second new row only

    // What was typed into a line is stored when its master row moves on.
    detail.cancel();
    detail.edit();
    detail.setValue(QStringLiteral("matname"), QStringLiteral("typed"));
    master.next();
    EXPECT_EQ(rows(QStringLiteral("select matname from t_line where billno = 'B001'")),
              QStringList{QStringLiteral("typed")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t_bill")), QStringList{QStringLiteral("2")});
}

TEST_F(DatasetTest, ModelShowsAndEditsTheRows) {
    dm->dbcon.exec(QStringLiteral("insert into t_bill (billno, memo) values ('B001', 'x')"));
    Dataset q(nullptr, &dm->dbcon);
    q.setSQL(QStringLiteral("select billno, memo from t_bill"));
    q.open();
    db::DatasetModel model;
    model.setDataset(&q);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("x"));
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("y")));
    EXPECT_EQ(q.state(), Dataset::State::Edit);
    q.post();
    EXPECT_EQ(rows(QStringLiteral("select memo from t_bill")), QStringList{QStringLiteral("y")});
    q.append();
    EXPECT_EQ(model.rowCount(), 2);
    q.cancel();
    EXPECT_EQ(model.rowCount(), 1);
}

// A dataset makes a date-time cell a QDateTime only when it is read, and keeps what a reader
// learnt of a column's texts from one refresh to the next: every way into the rows must still see
// the values the connection reads, across zone changes and after the stored texts change.
TEST_F(DatasetTest, CellsAreTheValuesTheConnectionReadsHoweverTheyAreReached) {
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto restoreTz = qScopeGuard([&] {
        if (oldTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    });
    QStringList stamps = {QStringLiteral("2024-03-31 02:30:00"),      // a wall time that does not exist
                          QStringLiteral("2024-10-27 02:30:00.500"),  // one that exists twice
                          QStringLiteral("2024-10-27 00:00:00"), QStringLiteral("2024-02-29"),
                          QStringLiteral("2024-07-01 12:00:07.125")};
    if (dm->dbcon.engine() == db::Engine::SQLite)
        stamps << QStringLiteral("不是时间");  // a text in a date-time column stays a text
    const int count = 60;
    {
        db::Transaction t(dm->dbcon);
        for (int i = 0; i < count; ++i)
            dm->dbcon.exec(
                QStringLiteral("insert into t_bill (billno, memo, updtime) values (:b, :m, :u)"),
                Params{
                    {QStringLiteral("b"), QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'))},
                    {QStringLiteral("m"), i % 7 ? QVariant(QStringLiteral("备注%1").arg(i % 3)) : QVariant()},
                    {QStringLiteral("u"), i % 9 ? QVariant(stamps[i % stamps.size()]) : QVariant()}});
        t.commit();
    }
    const QString sql = QStringLiteral("select billno, memo, updtime from t_bill order by billno");
    // A wall time that exists twice may fall on either instant (the C library's choice depends on
    // what it converted before), so there only the wall time must agree.
    const QDateTime twice(QDate(2024, 10, 27), QTime(2, 30, 0, 500));
    const auto same = [&](const QVariant& have, const QVariant& want) {
        if (have.typeId() != want.typeId())
            return false;
        if (have.typeId() != QMetaType::QDateTime)
            return have == want;
        const QDateTime h = have.toDateTime(), w = want.toDateTime();
        return h.date() == w.date() && h.time() == w.time() && h.timeSpec() == w.timeSpec() &&
               (h == w || (w.date() == twice.date() && w.time() == twice.time()));
    };
    Dataset q(nullptr, &dm->dbcon);
    q.setSQL(sql);
    q.open();
    db::ResultSet want = dm->dbcon.select(sql);
    ASSERT_EQ(q.recordCount(), int(want.rows.size()));
    // Found by a date-time before any cell of the column was read.
    int first = 0;
    while (want.rows[size_t(first)][2] != want.rows[40][2]) ++first;
    ASSERT_TRUE(q.locate({QStringLiteral("updtime")}, {want.rows[40][2]}));
    EXPECT_EQ(q.recNo(), first);
    EXPECT_TRUE(same(q.fieldByName(QStringLiteral("updtime")).value(), want.rows[size_t(q.recNo())][2]));
    q.setRecNo(13);
    q.edit();  // the buffer holds the row's values, not what the dataset keeps before reading them
    EXPECT_TRUE(same(q.currentCell(2), want.rows[13][2]));
    EXPECT_TRUE(same(q.fieldByName(QStringLiteral("updtime")).asDateTime(), want.rows[13][2]));
    q.cancel();
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < 3; ++c) {
            const QVariant& have = r % 2 ? q.cell(r, c) : q.storedCell(r, c);
            EXPECT_TRUE(same(have, want.rows[size_t(r)][size_t(c)]))
                << r << "," << c << ": " << qPrintable(have.toString());
        }
    db::DatasetModel model;
    model.setDataset(&q);
    EXPECT_EQ(model.data(model.index(4, 2)).toString(), QStringLiteral("2024-07-01 12:00:07"));

    // Texts the reader shared last time change; the refresh shows the new ones.
    dm->dbcon.exec(QStringLiteral("update t_bill set memo = billno, updtime = :u where billno > 'B030'"),
                   Params{{QStringLiteral("u"), stamps[1]}});
    q.refresh();
    want = dm->dbcon.select(sql);
    for (int r = count - 1; r >= 0; --r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(same(q.cell(r, c), want.rows[size_t(r)][size_t(c)])) << r << "," << c;
}

}  // namespace
