// The dataset on the real engine: post, edit, delete, refresh, refusing events, master and detail.
#include "framework/db/datasetmodel.h"
#include "server/server.h"
#include "tests/support/testdb.h"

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

}  // namespace
