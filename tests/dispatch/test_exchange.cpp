// The data exchange between the sites: the catalogue's statements and their checks, the selection
// list of a workstation, and the direct transfer of tables from another plant's server, standing
// here as a second database (a second folder of embedded files, or a second schema on the server).
#include "dispatch/USdImportData.h"
#include "dispatch/USdImportParmSys.h"
#include "framework/db/exchangesql.h"
#include "framework/db/storedproc.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/dbedits.h"
#include "tests/support/testdb.h"

#include <QPlainTextEdit>

using namespace torva;

namespace {

// The column order matters: the tests insert into this table without naming columns, as in ('01',
// '03', 'PH1', '20261216', '甲'). A column added in the middle would shift those values.
constexpr char kSheets[] = R"(create table VuzDb.pd_shiph (
  compid varchar(2) not null,
  factid varchar(2) not null,
  shipid varchar(20) not null,
  shipdate varchar(8),
  custName varchar(100),
  primary key (compid, factid, shipid)))";

// Two databases are in play: dm->dbcon is the local one that receives, and the connection from
// plantServer() is the other plant that is read from. catalogue() describes a table, importList()
// builds a workstation's list from the catalogue, importTable() copies one table across, and
// listed() and sheets() read the results back.
class ExchangeTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The catalogue is emptied so that the lists hold only what a test enters itself.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from Sd_ImportSource")));
    }

    // The six flags are read one character each in the order tindata, toutdata, dindata, doutdata,
    // sindata, soutdata. For example "101010" permits a table inwards at every level and outwards
    // at none. A string shorter than six would store empty flags.
    void catalogue(const QString& table, const QString& tsql, const QString& dsql,
                   const QString& flags = "111111", const QString& pk = {}) {
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral(
                "insert into Sd_ImportSource (tabName, tabCnName, tranOPT, PkName, TSQL, DSQL, FName, "
                "tindata, toutdata, dindata, doutdata, sindata, soutdata) values (:t, :n, 2, :pk, :ts, :ds, "
                "'F', :f1, :f2, :f3, :f4, :f5, :f6)"),
            {{"t", table},
             {"n", QString(table + QStringLiteral("资料"))},
             {"pk", pk},
             {"ts", tsql},
             {"ds", dsql},
             {"f1", flags.mid(0, 1)},
             {"f2", flags.mid(1, 1)},
             {"f3", flags.mid(2, 1)},
             {"f4", flags.mid(3, 1)},
             {"f5", flags.mid(4, 1)},
             {"f6", flags.mid(5, 1)}}));
    }

    // The plant's own server: its business database plant03 holding a task-sheet table. Plant 03 is
    // pointed at it through serverip and dbname. Tables are made with their two-part names.
    std::unique_ptr<db::Connection> plantServer(const char* ddl = kSheets) {
        // This is a copy, so pointing it at the plant leaves the settings of the local connection
        // as they are.
        db::ConnectionSettings s = settings;
        // Both database names lead to plant03, so the connection works in the plant's database
        // whichever of the two a statement uses.
        s.bizDb = s.sysDb = QStringLiteral("plant03");
        s.withOther = false;
        if (test::onPostgres()) {
            // On the server the plant is a schema beside the local ones, and it is created before
            // the connection below is opened on it.
            dm->dbcon.exec(QStringLiteral("create schema plant03"));
        } else {
            // With embedded files the server is a folder, so a folder of its own gives the plant a
            // separate database.
            s.server = QDir(folder()).filePath(QStringLiteral("plant"));
            QDir().mkpath(s.server);
        }
        auto plant = std::make_unique<db::Connection>(db::Database::Business);
        plant->open(s, true);
        plant->exec(QString::fromUtf8(ddl));
        // The insert covers a database without plant 03 and does nothing where the row exists; the
        // update below then sets the address in both cases. Together they leave one row for plant
        // 03 pointing at the server just made.
        dm->dbcon.exec(
            QStringLiteral("insert into pub_factory (compid, factid, factname, factprop, serverip, dbname) "
                           "values ('01', '03', '一分厂', 3, :ip, 'plant03') on conflict do nothing"),
            {{"ip", test::onPostgres() ? settings.server : s.server}});
        dm->dbcon.exec(
            QStringLiteral("update pub_factory set serverip = :ip, dbname = 'plant03' where factid = '03'"),
            {{"ip", test::onPostgres() ? settings.server : s.server}});
        return plant;
    }

    // Direction 1 lists what may come in and 2 what may go out. With reinsert 1 the list is built
    // anew without ticks; with 2 it is brought up to date and the ticks stay. The workstation
    // address is fixed and must be the one listed() filters by.
    void importList(int direction, int reinsert, const QString& factid = QStringLiteral("03")) {
        db::StoredProc p(dm->dbcon, QStringLiteral("PSd_InsertImportSource"));
        p.addParam("@ipid", db::ParamType::Text, 20, db::ParamDir::Input, QStringLiteral("10.0.0.7"));
        p.addParam("@userid", db::ParamType::Text, 10, db::ParamDir::Input, dm->UserID);
        p.addParam("@factid", db::ParamType::Text, 2, db::ParamDir::Input, factid);
        p.addParam("@iFlag", db::ParamType::Integer, 0, db::ParamDir::Input, direction);
        p.addParam("@ReInsert", db::ParamType::Integer, 0, db::ParamDir::Input, reinsert);
        p.execute();
    }

    // Gives one text per row, such as "pd_shiph=1" for a ticked table. It selects by workstation
    // and direction but not by user or plant, so rows of several plants would be mixed.
    QStringList listed(int direction) {
        QStringList out;
        for (const db::Row& r :
             dm->dbcon
                 .select(QStringLiteral("select tabName, chk from Sd_ImportData where ipid = "
                                        "'10.0.0.7' and iFlag = :d order by tabName"),
                         {{"d", direction}})
                 .rows)
            out << r[0].toString() + QLatin1Char('=') + r[1].toString();
        return out;
    }

    // The day serves as both start and end, so one call moves a single day. An invalid QTime
    // together with a valid date makes QDateTime take midnight. A DbError passes through to the
    // caller, since several tests check its message.
    void importTable(const QString& table, const QDate& day) {
        db::StoredProc p(dm->dbcon, QStringLiteral("PSd_ImportData"));
        p.addParam("@Factid", db::ParamType::Text, 2, db::ParamDir::Input, QStringLiteral("03"));
        p.addParam("@tabName", db::ParamType::Text, 50, db::ParamDir::Input, table);
        p.addParam("@userid", db::ParamType::Text, 10, db::ParamDir::Input, dm->UserID);
        p.addParam("@bdate", db::ParamType::Date, 0, db::ParamDir::Input, QDateTime(day, QTime()));
        p.addParam("@edate", db::ParamType::Date, 0, db::ParamDir::Input, QDateTime(day, QTime()));
        p.addParam("@tranOpt", db::ParamType::Integer, 0, db::ParamDir::Input, 2);
        p.execute();
    }

    // The order by plant and then sheet is fixed, so tests can compare the whole list or pick a
    // row by index. An empty custName leaves a trailing slash, as in "03/PH8/20261216/".
    QStringList sheets() {
        QStringList out;
        for (const db::Row& r :
             dm->dbcon
                 .select(QStringLiteral("select factid, shipid, shipdate, custName from pd_shiph "
                                        "order by factid, shipid"))
                 .rows)
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join(u'/');
        return out;
    }
};

// This condition and the one of the delete below must stay the same: the delete clears exactly the
// plant and day that the select fills again. A wider delete would lose local rows that nothing
// brings back.
const QString kSheetSelect =
    QStringLiteral("select * from pd_shiph where factid =:#factid# and shipdate =:#btdate#");
const QString kSheetDelete =
    QStringLiteral("delete from pd_shiph where factid =:#factid# and shipdate =:#btdate#");

TEST(ExchangeStatements, PlaceholdersBecomeBoundValuesAndTheLogShowsThem) {
    const db::ExchangeStatement s = db::bindExchangeStatement(
        QStringLiteral("select * from t where factid =:#factid# and d between :#btdate# and "
                       "x and e = :#ETDATE#"),
        QStringLiteral("03"), QDate(2026, 12, 1), QDate(2026, 12, 16));
    // A placeholder is recognised after an equals sign, with or without a space, and in either
    // case of letters: #ETDATE# becomes :etdate. The one after "between" stays as it was written.
    EXPECT_EQ(s.sql,
              QStringLiteral(
                  "select * from t where factid = :factid and d between :#btdate# and x and e = :etdate"));
    // The log text shows the values in quotes where the SQL has parameter names. It is for reading
    // only; the values that run are those in params.
    EXPECT_EQ(
        s.logText,
        QStringLiteral("select * from t where factid ='03' and d between :#btdate# and x and e ='20261216'"));
    // An ASSERT, because the next line reads through the result of the same lookup.
    ASSERT_TRUE(s.params.find(QStringLiteral("factid")));
    EXPECT_EQ(s.params.find(QStringLiteral("factid"))->toString(), QStringLiteral("03"));
    EXPECT_FALSE(s.params.find(QStringLiteral("btdate")));  // "between :#btdate#" is no placeholder
    // The date is bound as eight digits of text, 16 December 2026 as 20261216, which is the form
    // shipdate holds.
    EXPECT_EQ(s.params.find(QStringLiteral("etdate"))->toString(), QStringLiteral("20261216"));
}

TEST_F(ExchangeTest, CatalogueRowsAreCheckedBeforeTheyAreStoredOrRun) {
    struct Case {
        const char* table;
        const char* tsql;
        const char* dsql;
        const char* fname;
        const char* refusal;  // "" passes
    };
    // The cases come in near pairs. A semicolon at the end or inside quotes passes, while one that
    // starts a second statement is refused. Deleting from pd_shiph passes, but pd_shiph_old does
    // not, so a matching beginning of the name is not enough. Empty statements and an empty file
    // name are allowed.
    const Case cases[] = {
        {"pd_shiph", "select * from pd_shiph where factid =:#factid#",
         "delete from pd_shiph where factid =:#factid#", "Ship", ""},
        {"pd_shiph", "", "", "", ""},
        {"pd_shiph", "  SELECT * from pd_shiph;", "DELETE pd_shiph", "任务单", ""},
        {"pd_shiph", "select 1; delete from crm_customer", "", "", "转入SQL必须是一条SELECT语句！"},
        {"pd_shiph", "update pd_shiph set closed = '1'", "", "", "转入SQL必须是一条SELECT语句！"},
        {"pd_shiph", "select * from pd_shiph where custName = 'a;b'", "", "", ""},
        {"pd_shiph", "", "delete from crm_customer", "", "删除SQL只能删除本表的资料！"},
        {"pd_shiph", "", "delete from pd_shiph_old", "", "删除SQL只能删除本表的资料！"},
        {"pd_shiph", "", "delete from pd_shiph; drop table crm_customer", "", "删除SQL只能删除本表的资料！"},
        {"no_such_table", "", "", "", "数据表名称不正确！"},
        {"Sd_ImportSource", "", "", "", "数据表名称不正确！"},
        {"SYS_users", "", "", "", "数据表名称不正确！"},
        {"pd_shiph x", "", "", "", "数据表名称不正确！"},
        {"pd_shiph", "", "", "../etc", "转出文件名称不正确！"},
        {"pd_shiph", "", "", "a b", "转出文件名称不正确！"},
    };
    for (const Case& c : cases) {
        // The second member stays empty because no case depends on it. An empty result means the
        // row is accepted, which is why "" stands for a pass in the table above.
        const QString refusal = db::checkExchangeSource(dm->dbcon, {QString::fromUtf8(c.table),
                                                                    {},
                                                                    QString::fromUtf8(c.tsql),
                                                                    QString::fromUtf8(c.dsql),
                                                                    QString::fromUtf8(c.fname)});
        // The table name and both statements are added to the failure message, since otherwise it
        // would not tell which case failed.
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.table << " | " << c.tsql << " | " << c.dsql;
    }
}

TEST_F(ExchangeTest, TheListHoldsWhatTheLoginLevelMayMoveAndKeepsItsTicks) {
    // flags: t in/out, d in/out, s in/out
    catalogue(QStringLiteral("crm_customer"), {}, {}, QStringLiteral("110000"));
    catalogue(QStringLiteral("pd_shiph"), {}, {}, QStringLiteral("101010"));
    // Read in pairs, "010111" means out only at the t and d levels, and both ways at the s level.
    // That makes sd_Price absent from the first import list and present in the export list.
    catalogue(QStringLiteral("sd_Price"), {}, {}, QStringLiteral("010111"));
    // FactProp decides which pair of flags counts; with 1 it is the t pair, so crm_customer and
    // pd_shiph may come in.
    dm->FactProp = 1;  // headquarters
    importList(1, 2);
    EXPECT_EQ(listed(1), (QStringList{"crm_customer=0", "pd_shiph=0"}));
    importList(2, 2);
    EXPECT_EQ(listed(2), (QStringList{"crm_customer=0", "sd_Price=0"}));

    // The statement does not name a direction, but pd_shiph is only in the import list, because
    // its export flag is 0.
    dm->dbcon.exec(QStringLiteral("update Sd_ImportData set chk = '1' where tabName = 'pd_shiph'"));
    dm->dbcon.exec(
        QStringLiteral("update Sd_ImportSource set tindata = '0', tabCnName = '任务单' where tabName = "
                       "'crm_customer'"));
    dm->dbcon.exec(QStringLiteral("update Sd_ImportSource set tindata = '1' where tabName = 'sd_Price'"));
    importList(1, 2);  // keeps the tick, drops what is no longer permitted, adds what now is
    // One update shows all three effects: crm_customer lost its flag and is gone, sd_Price gained
    // one and arrives unticked, and pd_shiph keeps its tick.
    EXPECT_EQ(listed(1), (QStringList{"pd_shiph=1", "sd_Price=0"}));
    importList(1, 1);  // anew: every row unticked
    EXPECT_EQ(listed(1), (QStringList{"pd_shiph=0", "sd_Price=0"}));

    dm->FactProp = 3;  // a branch plant imports what the s flag allows
    importList(1, 1);
    // The names are the same as before but for another reason: now the s flags count, which are 1
    // for pd_shiph and sd_Price and 0 for crm_customer.
    EXPECT_EQ(listed(1), (QStringList{"pd_shiph=0", "sd_Price=0"}));
    // tindata of sd_Price is still 1 from above, so its disappearance shows that a branch plant is
    // not judged by the t flag.
    dm->dbcon.exec(QStringLiteral("update Sd_ImportSource set sindata = '0' where tabName = 'sd_Price'"));
    importList(1, 2);
    EXPECT_EQ(listed(1), (QStringList{"pd_shiph=0"}));
}

TEST_F(ExchangeTest, ATableByPlantAndDayArrivesWithTheRowsItsQuerySelectsThere) {
    auto plant = plantServer();
    // PH1 and PH2 match plant 03 and the day. PH3 is of another day and PH4 of another plant, so
    // neither may arrive.
    plant->execScript(
        QStringLiteral("insert into pd_shiph values ('01', '03', 'PH1', '20261216', '甲');"
                       "insert into pd_shiph values ('01', '03', 'PH2', '20261216', '乙');"
                       "insert into pd_shiph values ('01', '03', 'PH3', '20261215', '丙');"
                       "insert into pd_shiph values ('01', '04', 'PH4', '20261216', '丁')"));
    // Each local row has its own fate: PH1 is replaced by the plant's version, PH9 is deleted
    // because the plant no longer has it, and PH5 and PH6 stay because their day or plant lies
    // outside the delete.
    dm->dbcon.execScript(
        QStringLiteral("insert into pd_shiph (compid, factid, shipid, shipdate, custName) values ('01', "
                       "'03', 'PH1', '20261216', '旧');"
                       "insert into pd_shiph (compid, factid, shipid, shipdate, custName) values ('01', "
                       "'03', 'PH9', '20261216', '删');"
                       "insert into pd_shiph (compid, factid, shipid, shipdate, custName) values ('01', "
                       "'03', 'PH5', '20261214', '留');"
                       "insert into pd_shiph (compid, factid, shipid, shipdate, custName) values ('01', "
                       "'01', 'PH6', '20261216', '留')"));
    catalogue(QStringLiteral("pd_shiph"), kSheetSelect, kSheetDelete, QStringLiteral("111111"),
              QStringLiteral("compid,factid,shipid"));
    const QStringList expected{"01/PH6/20261216/留", "03/PH1/20261216/甲", "03/PH2/20261216/乙",
                               "03/PH5/20261214/留"};
    EXPECT_DB(importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16)));
    EXPECT_EQ(sheets(), expected);
    // A second run of the same day must give the same rows, neither doubled nor refused for a key
    // already there.
    EXPECT_DB(importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16)));
    EXPECT_EQ(sheets(), expected);

    // Without the delete statement the rows still replace those of the same key.
    dm->dbcon.exec(QStringLiteral("update Sd_ImportSource set DSQL = null"));
    plant->exec(QStringLiteral("update pd_shiph set custName = '新' where shipid = 'PH1'"));
    // Now nothing is cleared beforehand, so the key fields given in the catalogue, compid, factid
    // and shipid, have to find the old PH1 and PH2.
    EXPECT_DB(importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16)));
    // Index 1, because PH6 of plant 01 sorts first. The count of four below shows that PH1 was
    // replaced and not added a second time.
    EXPECT_EQ(sheets()[1], QStringLiteral("03/PH1/20261216/新"));
    EXPECT_EQ(sheets().size(), 4);
}

TEST_F(ExchangeTest, RowsThatDoNotFitOrABadRowLeaveTheTableAsItWas) {
    // The plant's table has a column that the local pd_shiph lacks, which makes the copy
    // impossible whatever the rows hold.
    auto plant =
        plantServer(R"(create table VuzDb.pd_shiph (compid varchar(2), factid varchar(2), shipid varchar(20),
      shipdate varchar(8), nosuchcolumn varchar(10)))");
    plant->exec(QStringLiteral("insert into pd_shiph values ('01', '03', 'PH1', '20261216', 'x')"));
    dm->dbcon.exec(
        QStringLiteral("insert into pd_shiph (compid, factid, shipid, shipdate) values ('01', '03', 'PH8', "
                       "'20261216')"));
    catalogue(QStringLiteral("pd_shiph"), kSheetSelect, kSheetDelete);
    EXPECT_THROW(importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16)), db::DbError);
    // PH8 is of the plant and day that the delete covers, so its presence shows that no delete
    // took lasting effect.
    EXPECT_EQ(sheets(), QStringList{"03/PH8/20261216/"});

    // A row stored before the checks existed is refused when it runs.
    dm->dbcon.exec(QStringLiteral("update Sd_ImportSource set DSQL = 'delete from crm_customer'"));
    // The statement above was written straight into the table, past the check of the catalogue
    // screen, so the refusal has to come from the procedure's own check when it runs.
    try {
        importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16));
        // Without this line a run that throws nothing would pass the test unnoticed.
        ADD_FAILURE() << "a foreign delete statement ran";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("删除SQL只能删除本表的资料！"));
    }
    // A plant without its server refuses before any table is touched.
    dm->dbcon.exec(QStringLiteral("update pub_factory set dbname = null where factid = '03'"));
    // The proper delete is put back first; otherwise the foreign one could be what is refused, and
    // not the missing database name.
    dm->dbcon.exec(QStringLiteral("update Sd_ImportSource set DSQL = :d"), {{"d", kSheetDelete}});
    try {
        importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16));
        ADD_FAILURE() << "a plant without its database name was reached";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("请设置该厂服务器IP地址和子厂数据库名称！"));
    }
    // PH8 has now outlived three failed runs, each stopped for a different reason.
    EXPECT_EQ(sheets(), QStringList{"03/PH8/20261216/"});
}

// The plant's rows go in as they are read: a column missing here is refused by its own message
// before the delete runs, and a row the table refuses part way undoes the rows and the delete.
TEST_F(ExchangeTest, ACopyRefusedPartWayLeavesTheTableAsItWasWithItsOwnMessage) {
    auto plant =
        plantServer(R"(create table VuzDb.pd_shiph (compid varchar(2), factid varchar(2), shipid varchar(20),
      shipdate varchar(8), nosuchcolumn varchar(10)))");
    plant->exec(QStringLiteral("insert into pd_shiph values ('01', '03', 'PH1', '20261216', 'x')"));
    dm->dbcon.exec(
        QStringLiteral("insert into pd_shiph (compid, factid, shipid, shipdate) values ('01', '03', 'PH8', "
                       "'20261216')"));
    catalogue(QStringLiteral("pd_shiph"), kSheetSelect, kSheetDelete);
    // Catches the error itself, where the test before only expects one, because the text must name
    // both the table and the column.
    try {
        importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16));
        ADD_FAILURE() << "a column missing here was copied";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("本地数据表pd_shiph没有字段nosuchcolumn！"));
    }
    EXPECT_EQ(sheets(), QStringList{"03/PH8/20261216/"});

    // Two plant rows of one key: the second fails in the insert after the first went in.
    plant->exec(QStringLiteral("drop table VuzDb.pd_shiph"));
    // The new table has no primary key, so the plant can hold PH2 twice. The columns now all exist
    // locally, so the copy gets past the column check and into the inserts.
    plant->exec(
        QStringLiteral("create table VuzDb.pd_shiph (compid varchar(2), factid varchar(2), shipid "
                       "varchar(20), shipdate varchar(8), custName varchar(40))"));
    plant->execScript(
        QStringLiteral("insert into pd_shiph values ('01', '03', 'PH1', '20261216', '甲');"
                       "insert into pd_shiph values ('01', '03', 'PH2', '20261216', '乙');"
                       "insert into pd_shiph values ('01', '03', 'PH2', '20261216', '丙')"));
    EXPECT_THROW(importTable(QStringLiteral("pd_shiph"), QDate(2026, 12, 16)), db::DbError);
    // PH1 and the first PH2 had already gone in and PH8 had been deleted. All of that has to be
    // undone together; if the delete stood on its own, the day would be left empty.
    EXPECT_EQ(sheets(), QStringList{"03/PH8/20261216/"});
}

// Drives the real transfer screen against the plant database. The plant connection and the
// recorded progress are members, so a test can change the plant or clear the record after the
// screen is open.
class TransferScreenTest : public ExchangeTest {
protected:
    // Four tables in the import list of plant 03: a, b (pd_shiph), c, d (crm_customer), in name order.
    std::unique_ptr<dispatch::TfrmSdImportData> screenWithFourRows() {
        plant = plantServer();
        plant->exec(QStringLiteral(
            "create table VuzDb.crm_customer (custid varchar(12) primary key, longname varchar(100), "
            "factid varchar(2))"));
        plant->exec(QStringLiteral("insert into crm_customer values ('C9', '远方客户', '03')"));
        plant->exec(QStringLiteral("insert into pd_shiph values ('01', '03', 'PH1', '20261216', '甲')"));
        // SD_Ordh and sd_Price have no statements of their own. They fill places 3 and 4 of the
        // list, which the progress figures depend on.
        catalogue(QStringLiteral("SD_Ordh"), {}, {});
        catalogue(QStringLiteral("crm_customer"),
                  QStringLiteral("select * from crm_customer where factid =:#factid#"),
                  QStringLiteral("delete from crm_customer where factid =:#factid#"), "111111",
                  QStringLiteral("custid"));
        catalogue(QStringLiteral("pd_shiph"), kSheetSelect, kSheetDelete, "111111",
                  QStringLiteral("compid,factid,shipid"));
        catalogue(QStringLiteral("sd_Price"), {}, {});
        // The plant and its level are set before the screen is created, so that it opens as a
        // branch plant on 03 with the lists the s flags allow.
        dm->FactID = QStringLiteral("03");
        dm->FactProp = 3;
        auto f = std::make_unique<dispatch::TfrmSdImportData>();
        // The day must be that of PH1 at the plant, or the select of pd_shiph would find nothing
        // and the checks for untransferred rows would prove nothing.
        f->dtpDate->setValue(QDateTime(QDate(2026, 12, 16), QTime()));
        // Connected before show(), so values sent while the screen opens are recorded too. The
        // lambda writes into this fixture, so the screen must not outlive it; the tests hold it in
        // a local variable.
        QObject::connect(f.get(), &dispatch::TfrmSdImportData::progressSet, [this](int v) { progress << v; });
        f->show();
        return f;
    }
    QStringList logLines(dispatch::TfrmSdImportData& f) { return f.mmLog->toPlainText().split(u'\n'); }
    // A failed ASSERT here leaves only this helper and not the test calling it. The tick goes
    // through edit and post, as a user's change does, so it reaches the stored list.
    void tick(dispatch::TfrmSdImportData& f, const QString& table) {
        ASSERT_TRUE(f.qryList.locate({QStringLiteral("tabName")}, {table}));
        f.qryList.edit();
        f.qryList.setValue(QStringLiteral("chk"), QStringLiteral("1"));
        f.qryList.post();
    }
    std::unique_ptr<db::Connection> plant;
    QList<int> progress;
};

TEST_F(TransferScreenTest, TickedTablesArriveWithProgressAndLog) {
    auto f = screenWithFourRows();
    ASSERT_EQ(f->qryList.recordCount(), 4);
    EXPECT_EQ(f->plantInBox(), QStringLiteral("03"));
    tick(*f, QStringLiteral("crm_customer"));  // row 2
    tick(*f, QStringLiteral("sd_Price"));      // row 4
    // Drops what was recorded while opening and ticking, so that the comparison below covers the
    // run alone.
    progress.clear();
    // The answer is given before the click because the question is asked inside btnOKClick().
    user->answer(ui::mbYes);
    f->btnOKClick();
    // After the start values 0, 1, 3 and 5 comes the row's place in the whole list, not among the
    // ticked ones: row 2 of 4 gives 50 and row 4 of 4 gives 100. The last 100 marks the end of the
    // run.
    EXPECT_EQ(progress, (QList<int>{0, 1, 3, 5, 50, 100, 100}));
    EXPECT_EQ(logLines(*f).last(), QStringLiteral("转入完毕！"));
    EXPECT_TRUE(logLines(*f).contains(QStringLiteral("开始转入crm_customer资料,请稍等......")));
    EXPECT_EQ(
        dm->dbcon.scalar(QStringLiteral("select longname from crm_customer where custid = 'C9'")).toString(),
        QStringLiteral("远方客户"));
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from pd_shiph")).toInt(), 0);  // not ticked

    // The ticks are kept per workstation and user: the list opened again shows them.
    f.reset();
    // A new screen object has nothing of the old one in memory, so the ticks it shows come from
    // the database.
    auto again = std::make_unique<dispatch::TfrmSdImportData>();
    again->show();
    int ticked = 0;
    for (int i = 0; i < again->qryList.recordCount(); ++i)
        ticked += again->qryList.cell(i, again->qryList.fieldIndex(QStringLiteral("chk"))).toString() == "1";
    EXPECT_EQ(ticked, 2);
}

TEST_F(TransferScreenTest, RefusalsAndFailuresStopTheRun) {
    auto f = screenWithFourRows();
    // Nothing ticked: the start lines, then 100.
    user->answer(ui::mbYes);
    f->btnOKClick();
    // Only the last five values are compared, because the record also holds what came before the
    // run. No table adds a value of its own, so 100 follows directly on 5.
    EXPECT_EQ(progress.mid(progress.size() - 5), (QList<int>{0, 1, 3, 5, 100}));
    EXPECT_EQ(logLines(*f).last(), QStringLiteral("转入完毕！"));

    user->answer(ui::mbNo);
    f->btnOKClick();
    // The whole log is compared and not just its last line, which shows that the lines of the run
    // before are gone.
    EXPECT_EQ(logLines(*f), QStringList{QStringLiteral("已放弃转入！")});

    // A failing table stops the run; the tables after it are not transferred.
    tick(*f, QStringLiteral("crm_customer"));
    tick(*f, QStringLiteral("pd_shiph"));
    // The table is missing only at the plant. crm_customer comes before pd_shiph in the list, so
    // the run fails at the first ticked table with the second still to come.
    plant->exec(QStringLiteral("drop table crm_customer"));
    user->answer(ui::mbYes);
    f->btnOKClick();
    const QStringList lines = logLines(*f);
    // Guards the index below, which would be out of range on a log of one line. The last line is
    // left for the error text, whose wording depends on the database.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("转入失败，错误信息如下："));
    // PH1 is waiting at the plant and pd_shiph is ticked, so a count of 0 means that the run
    // really stopped.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from pd_shiph")).toInt(), 0);

    // A plant without a database name is refused before any table.
    dm->dbcon.exec(QStringLiteral("update pub_factory set dbname = '' where factid = '03'"));
    // Clears what the user was shown in the earlier runs, so that the message looked for below
    // must come from this one. The answer is given after the clearing.
    user->clear();
    user->answer(ui::mbYes);
    f->btnOKClick();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("请设置该厂服务器IP地址和子厂数据库名称！")));
    EXPECT_EQ(logLines(*f).last(), QStringLiteral("请设置该厂服务器IP地址和子厂数据库名称！,操作失败！"));
}

TEST_F(TransferScreenTest, AnotherPlantShowsItsListAfterTheRefreshButton) {
    auto f = screenWithFourRows();
    dm->dbcon.exec(QStringLiteral("update Sd_ImportSource set sindata = '0' where tabName = 'SD_Ordh'"));
    // Choosing another plant does not load its list by itself: the next line still finds plant 03
    // in the rows, and only the refresh brings 01.
    f->cbFactory->setCurrentIndex(f->cbFactory->findData(QStringLiteral("01")));
    EXPECT_EQ(f->qryList.value(QStringLiteral("factid")).toString(), QStringLiteral("03"));
    f->btnRefreshListDataClick();
    // Four tables less SD_Ordh, whose flag was taken away above. The s flag still decides, since
    // FactProp remains 3 whichever plant is chosen in the box.
    EXPECT_EQ(f->qryList.recordCount(), 3);
    EXPECT_EQ(f->qryList.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    EXPECT_EQ(f->qryList.value(QStringLiteral("ipid")).toString(), platform::workstationAddress());
}

TEST_F(ExchangeTest, TheCatalogueScreenRefusesABadRowAndStoresAGoodOne) {
    dispatch::TfrmSdImportParmSys f;
    f.show();
    f.nbInsert->click();
    f.qryMain.setValue(QStringLiteral("tabName"), QStringLiteral("pd_shiph"));
    f.qryMain.setValue(QStringLiteral("tabCnName"), QStringLiteral("生产任务单"));
    f.qryMain.setValue(QStringLiteral("TSQL"),
                       QStringLiteral("select * from pd_shiph; delete from pd_shipb"));
    f.nbPost->click();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("转入SQL必须是一条SELECT语句！")));
    // After the refusal the row is still being edited and keeps its entries, so the next step only
    // has to correct the one statement.
    EXPECT_TRUE(f.qryMain.editing());
    f.qryMain.setValue(QStringLiteral("TSQL"), kSheetSelect);
    // Storing goes through btnOKClick() this time and nbPost before, so both ways of saving are
    // used.
    f.btnOKClick();
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select TSQL from Sd_ImportSource where tabName = 'pd_shiph'"))
                  .toString(),
              kSheetSelect);
    // The flag was not entered on the screen, yet it is stored as "0", so a new table may not be
    // brought in by a branch plant until someone permits it.
    EXPECT_EQ(
        dm->dbcon.scalar(QStringLiteral("select sindata from Sd_ImportSource where tabName = 'pd_shiph'"))
            .toString(),
        QStringLiteral("0"));
}

}  // namespace
