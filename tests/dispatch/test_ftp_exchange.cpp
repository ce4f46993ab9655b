// The file transfer of the data exchange against a real FTP server on loopback: plant 03 exports
// its customers and the day's task sheets to the plants' exchange folder, headquarters imports
// them; bad files change nothing; batch delete removes one plant's day only; the settings keep the
// password enciphered.
#include "dispatch/USdImportDataFTP.h"
#include "framework/core/secrets.h"
#include "framework/platform/adtg.h"
#include "framework/platform/exchangefile.h"
#include "framework/ui/dateedit.h"
#include "tests/framework/platform/ftpserver.h"
#include "tests/support/testdb.h"

#include <sodium.h>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace torva;

namespace {

// The one business day of the tests. It shows up as 20261216 in the transfer file names and in the
// shipdate of the sheets that belong to the day.
const QDate kDay(2026, 12, 16);

// Plays both sites on one database and one loopback server: exportPlant03 opens the screen as
// plant 03, importAtHeadquarters opens it as plant 01. Because the sites share their tables, a
// test that wants to see rows arrive must delete plant 03's rows between the two calls.
class FtpExchangeTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // listening server.
        ASSERT_GT(server.port(), 0);
        {
            unsigned char key[crypto_secretbox_KEYBYTES];
            randombytes_buf(key, sizeof key);
            // The key has to be on disk before EncipherSecret is called for the settings rows
            // below. Leaving this block destroys the QFile, which flushes and closes it.
            QFile file(core::SecretKeyPath(*dm));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(key), sizeof key);
        }
        // Both folders exist so that a test can tell which one the export chose; MOT_OutData is
        // expected to stay empty.
        for (const char* d : {"/ftpdir/CHD_OutData", "/ftpdir/MOT_OutData"}) QDir().mkpath(server.root() + d);
        EXPECT_DB(dm->dbcon.exec(QStringLiteral(
            "insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3), "
            "('01', '05', '二分厂', 3) on conflict do nothing")));
        // Headquarters and plant 03 get separate local folders, for example out03/ and in01/, so a
        // file found in one of them shows which site wrote it.
        for (const char* plant : {"01", "03"}) {
            EXPECT_DB(dm->dbcon.exec(
                QStringLiteral(
                    "insert into Sd_ImportDataParm (factid, OutPath, InPath, ftpaddr, ftpuser, ftppwd, "
                    "ftpPort) values (:f, :o, :i, '127.0.0.1', :u, :p, :port)"),
                {{"f", QString::fromLatin1(plant)},
                 {"o", QString(folder() + QStringLiteral("/out") + QString::fromLatin1(plant) + u'/')},
                 {"i", QString(folder() + QStringLiteral("/in") + QString::fromLatin1(plant) + u'/')},
                 {"u", test::LoopbackFtpServer::user()},
                 {"p", core::EncipherSecret(*dm, test::LoopbackFtpServer::password())},
                 {"port", server.port()}}));
        }
        // C301 carries Chinese text, a decimal and a timestamp. C302 carries a full-width letter,
        // an apostrophe and NULLs. C501 belongs to plant 05 and must survive whatever is done for
        // plant 03.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral(
            "insert into crm_customer (custid, longname, shortname, factid, cust33, compid, updtime) values "
            "('C301', '华东建设集团有限公司', '华东', '03', 12.5, '01', '2026-12-16 08:05:07'), "
            "('C302', 'Ｏ''Neil 混凝土', NULL, '03', NULL, '01', NULL), "
            "('C501', '别厂客户', '别厂', '05', 1, '01', NULL)")));
        // Only PH1 and PH2 are plant 03's sheets of kDay. PH3 is a day early and PH9 is another
        // plant's, so a correct export of the day holds two rows.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral(
            "insert into pd_shiph (compid, factid, shipid, shipdate, custName) values "
            "('01', '03', 'PH1', '20261216', '华东建设'), ('01', '03', 'PH2', '20261216', '甲'), "
            "('01', '03', 'PH3', '20261215', '昨天'), ('01', '05', 'PH9', '20261216', '别厂')")));
    }

    // Plant and level go into dm before the form is constructed, so what the form loads is already
    // for that site. dm is shared: the latest call decides the site for everything that follows.
    std::unique_ptr<dispatch::TfrmSdImportDataFTP> screen(const char* plant, int level) {
        dm->FactID = QString::fromLatin1(plant);
        dm->FactProp = level;
        auto f = std::make_unique<dispatch::TfrmSdImportDataFTP>();
        f->show();
        // The dates are set after show() so that they replace whatever the form filled in itself.
        // An invalid QTime with a valid date gives midnight.
        f->dtpOut->setValue(QDateTime(kDay, QTime()));
        f->dtpIn->setValue(QDateTime(kDay, QTime()));
        f->dtpDel->setValue(QDateTime(kDay, QTime()));
        return f;
    }
    void tick(db::Dataset& list, const QString& table) {
        // ASSERT_TRUE returns from tick only. The test is marked failed, but the caller carries on
        // with the row unticked.
        ASSERT_TRUE(list.locate({QStringLiteral("tabName")}, {table})) << table.toStdString();
        list.edit();
        list.setValue(QStringLiteral("chk"), QStringLiteral("1"));
        list.post();
    }
    QStringList rows(const QString& sql) {
        QStringList out;
        for (const db::Row& r : dm->dbcon.select(sql).rows) {
            QStringList cells;
            // NULL gets its own mark so that it does not compare equal to an empty string, which
            // matters for C302's missing short name.
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList customers03() {
        // All columns take part in the comparison, and the order by makes two snapshots comparable
        // as plain lists.
        return rows(QStringLiteral("select * from crm_customer where factid = '03' order by custid"));
    }
    QStringList sheets03() {
        // Takes in every day, so PH3 is part of the snapshot as well as the sheets of kDay.
        return rows(QStringLiteral("select * from pd_shiph where factid = '03' order by shipid"));
    }
    QStringList serverFiles(const char* folder = "/ftpdir/CHD_OutData") {
        // Reads the server's folder straight from disk, without FTP, sorted by name so that tests
        // can compare against a literal list.
        return QDir(server.root() + folder).entryList(QDir::Files, QDir::Name);
    }
    void exportPlant03() {
        auto f = screen("03", 3);
        tick(f->qryOut, QStringLiteral("crm_customer"));
        tick(f->qryOut, QStringLiteral("pd_shiph"));
        f->BitBtn1Click();
        const QString log = f->logLines().join(u'\n');
        EXPECT_TRUE(log.contains(QStringLiteral("客户资料  数据导出成功！"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("0320261216ShipPlan.TXT上传成功！"))) << log.toStdString();
        // The disconnect line must be the last one and the connection closed: the export button
        // ends its own session.
        EXPECT_TRUE(log.endsWith(QStringLiteral("FTP服务器已经断开！")));
        EXPECT_FALSE(f->ftp().connected());
    }
    // Returns how many tables reported a successful import: 2 when customers and sheets both went
    // in, 0 when neither did.
    int importAtHeadquarters() {
        auto f = screen("01", 1);
        f->PageControl1->setCurrentWidget(f->tsIn);
        // The plant is found by the item's data, not its label. An unknown plant would give -1 and
        // leave the combo box without a selection.
        f->cbInFact->setCurrentIndex(f->cbInFact->findData(QStringLiteral("03")));
        tick(f->qryIn, QStringLiteral("crm_customer"));
        tick(f->qryIn, QStringLiteral("pd_shiph"));
        f->BitBtn2Click();
        // Copied out because the form, and its log with it, is destroyed on return.
        lastLog = f->logLines();
        return int(lastLog.filter(QStringLiteral("数据导入成功！")).size());
    }
    test::LoopbackFtpServer server;
    QStringList lastLog;
};

}  // namespace

TEST(FtpExchangeFormats, StampAndSizes) {
    // The digits after the last colon match the month and the seconds, both unpadded: March and 7
    // seconds give 37, November and 30 seconds give 1130.
    EXPECT_TRUE(dispatch::ftpLogStamp(QDateTime(QDate(2026, 3, 15), QTime(8, 5, 7))).endsWith("08:05:07:37"));
    EXPECT_EQ(dispatch::ftpLogStamp(QDateTime(QDate(2026, 11, 2), QTime(23, 59, 30))),
              QStringLiteral("2026-11-02 23:59:30:1130"));
    EXPECT_EQ(dispatch::ftpSizeKb(1536), QStringLiteral("1.5"));
    // 1034 / 1024 is 1.0098, shown as 1.01: two decimals at most, and trailing zeros dropped, as
    // 1.5 and 2 show.
    EXPECT_EQ(dispatch::ftpSizeKb(1034), QStringLiteral("1.01"));
    EXPECT_EQ(dispatch::ftpSizeKb(2048), QStringLiteral("2"));
    EXPECT_EQ(dispatch::ftpSizeKb(0), QStringLiteral("0"));
}

TEST_F(FtpExchangeTest, Plant03ExportsAndHeadquartersImportsTheSameRows) {
    const QStringList customers = customers03(), sheets = sheets03();
    // Without this check an empty snapshot would let the comparisons after the import pass on
    // nothing.
    ASSERT_EQ(customers.size(), 2);
    exportPlant03();
    // A file name is made of plant, day and table part: 03, 20261216, Customer.
    EXPECT_EQ(serverFiles(), (QStringList{"0320261216Customer.TXT", "0320261216ShipPlan.TXT"}));
    EXPECT_TRUE(serverFiles("/ftpdir/MOT_OutData").isEmpty());
    // The day's sheets only, in their file.
    const platform::AdtgTable shipFile =
        platform::loadTablegramFile(server.root() + "/ftpdir/CHD_OutData/0320261216ShipPlan.TXT");
    EXPECT_EQ(shipFile.rows.size(), 2u);
    EXPECT_EQ(shipFile.columns[0].name.toLower(), QStringLiteral("compid"));

    // Headquarters lost its copies of plant 03's rows; the import brings them back, Chinese text included.
    dm->dbcon.exec(QStringLiteral("delete from crm_customer where factid = '03'"));
    // Only the exported day is deleted. PH3 was never in the file, so deleting it too would make
    // the final comparison with the snapshot fail.
    dm->dbcon.exec(QStringLiteral("delete from pd_shiph where factid = '03' and shipdate = '20261216'"));
    EXPECT_EQ(importAtHeadquarters(), 2) << lastLog.join(u'\n').toStdString();
    // QStringList::contains wants a whole line equal to the text, while filter also finds it
    // inside a longer line; either one satisfies the check.
    EXPECT_TRUE(lastLog.contains(QStringLiteral("0320261216Customer.TXT下载成功！"), Qt::CaseSensitive) ||
                !lastLog.filter(QStringLiteral("0320261216Customer.TXT下载成功！")).isEmpty());
    EXPECT_EQ(customers03(), customers);
    EXPECT_EQ(sheets03(), sheets);
    // The import's delete must stay within plant 03; plant 05's customer is still there.
    EXPECT_EQ(rows(QStringLiteral("select custid from crm_customer where factid = '05'")),
              QStringList{"C501"});
    // A second import replaces the rows: the same rows, no doubles.
    EXPECT_EQ(importAtHeadquarters(), 2);
    EXPECT_EQ(customers03(), customers);
    EXPECT_EQ(sheets03(), sheets);
    EXPECT_FALSE(lastLog.filter(QStringLiteral("已经存在！")).isEmpty());  // the old local copy went first
}

// An export without its folder, or an import without its folder, stops before the log is cleared:
// nothing is written, downloaded or imported, and no transfer file lands in the working folder.
TEST_F(FtpExchangeTest, AnEmptyFolderStopsTheTransferBeforeItStarts) {
    exportPlant03();  // the day's files wait on the server
    // Removed so that the check in the loop can show that a refused export does not create the
    // folder again.
    QDir(folder() + QStringLiteral("/out03")).removeRecursively();
    // With the rows gone and their file waiting on the server, an import that ran after all would
    // show up as customers coming back.
    dm->dbcon.exec(QStringLiteral("delete from crm_customer where factid = '03'"));
    const QString work = folder() + QStringLiteral("/work");
    QDir().mkpath(work);
    // Moves the process into an empty folder, where a file written with a relative path would
    // land. The initializer of before runs ahead of the constructor body, so it holds the old
    // folder, and the destructor restores it even when an assertion leaves the test early.
    struct WorkingFolder {
        QString before = QDir::currentPath();
        explicit WorkingFolder(const QString& dir) { QDir::setCurrent(dir); }
        ~WorkingFolder() { QDir::setCurrent(before); }
    } inWork(work);
    const auto transferFiles = [&] {
        return QDir(work).entryList({QStringLiteral("*.TXT"), QStringLiteral("*.txt")}, QDir::Files);
    };
    struct Case {
        const char* field;
        const char* plant;
        int level;
        bool out;
    };
    for (const Case& c : {Case{"OutPath", "03", 3, true}, Case{"InPath", "01", 1, false}}) {
        SCOPED_TRACE(c.field);
        // A column name cannot be a bound parameter, so it is joined in from the fixed case table.
        // The value is two blanks, which must count as no folder.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Sd_ImportDataParm set ") + QLatin1String(c.field) +
                                     QStringLiteral(" = '  ' where factid = :f"),
                                 {{"f", QString::fromLatin1(c.plant)}}));
        // Built after the update so that the form works with the blank folder.
        auto f = screen(c.plant, c.level);
        f->PageControl1->setCurrentWidget(c.out ? f->tsOut : f->tsIn);
        tick(c.out ? f->qryOut : f->qryIn, QStringLiteral("crm_customer"));
        // Leftovers of an earlier run go into the log and the upload list; they must still be
        // there afterwards, which proves that the transfer stopped before clearing anything.
        f->mmLog->setPlainText(QStringLiteral("上次的日志"));
        new QTreeWidgetItem(f->lvUpload,
                            {QStringLiteral("上次.TXT"), QStringLiteral("1"), QStringLiteral("/x/上次.TXT")});
        // Drops messages raised while the form was opening, so the list compared below holds only
        // what the button caused.
        user->clear();
        if (c.out)
            f->BitBtn1Click();
        else
            f->BitBtn2Click();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先设置FTP数据传输参数！")});
        EXPECT_EQ(f->PageControl1->currentWidget(), f->tsParm);
        EXPECT_EQ(f->logLines(), QStringList{QStringLiteral("上次的日志")});
        EXPECT_EQ(f->lvUpload->topLevelItemCount(), 1);
        EXPECT_FALSE(f->ftp().connected());
        EXPECT_TRUE(transferFiles().isEmpty()) << transferFiles().join(u' ').toStdString();
        EXPECT_FALSE(QDir(folder() + QStringLiteral("/out03")).exists());
        EXPECT_FALSE(QDir(folder() + QStringLiteral("/in01")).exists());
        EXPECT_TRUE(customers03().isEmpty());
    }

    // With its folder set the export writes there.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Sd_ImportDataParm set OutPath = :o where factid = '03'"),
                             {{"o", QString(folder() + QStringLiteral("/out03/"))}}));
    exportPlant03();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/out03/0320261216Customer.TXT")));
    EXPECT_TRUE(transferFiles().isEmpty());
}

TEST_F(FtpExchangeTest, BadFilesChangeNothing) {
    exportPlant03();
    const QStringList customers = customers03(), sheets = sheets03();
    const QString shipPath = server.root() + "/ftpdir/CHD_OutData/0320261216ShipPlan.TXT";
    const QString custPath = server.root() + "/ftpdir/CHD_OutData/0320261216Customer.TXT";
    QFile ship(shipPath);
    ASSERT_TRUE(ship.open(QIODevice::ReadOnly));
    const QByteArray whole = ship.readAll();
    ship.close();
    // A cut file, and a customer file with one column more than the transfer query selects.
    QFile cut(shipPath);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Dropping the last three bytes leaves a file that begins correctly and ends too early.
    cut.write(whole.left(whole.size() - 3));
    cut.close();
    platform::AdtgTable loaded = platform::loadTablegramFile(custPath);
    std::vector<std::pair<QString, platform::AdtgKind>> cols;
    for (const auto& c : loaded.columns) cols.emplace_back(c.name, platform::AdtgKind::Unknown);
    cols.emplace_back(QStringLiteral("extra"), platform::AdtgKind::Text);
    // Each row grows along with the column list, so the file is consistent in itself and fails
    // only against the query's column count.
    for (auto& r : loaded.rows) r.push_back(QStringLiteral("x"));
    platform::saveTablegramFile(custPath, {}, cols, loaded.rows);

    EXPECT_EQ(importAtHeadquarters(), 0);
    // One line per table: both failures are reported as having left their table alone, each with
    // its own reason checked below.
    EXPECT_EQ(lastLog.filter(QStringLiteral("该表数据未作任何改动！")).size(), 2);
    EXPECT_FALSE(lastLog.filter(QStringLiteral("文件不完整")).isEmpty());
    EXPECT_FALSE(lastLog.filter(QStringLiteral("字段数")).isEmpty());
    EXPECT_EQ(customers03(), customers);
    EXPECT_EQ(sheets03(), sheets);

    // A file that is not on the server: the local copy of an earlier download is gone, the import fails.
    QFile::remove(shipPath);
    // The customer file still has its extra column, so both tables fail again. For the sheets, a
    // stale copy in in01 would otherwise be mistaken for the day's file.
    EXPECT_EQ(importAtHeadquarters(), 0);
    EXPECT_FALSE(QFile::exists(folder() + "/in01/0320261216ShipPlan.TXT"));
    EXPECT_EQ(sheets03(), sheets);
}

// The rows go in as they are read: a value that does not convert, or a row the database refuses,
// rolls the delete and the rows before it back; row lines are logged only for rows tried in the
// database.
TEST_F(FtpExchangeTest, ImportRolledBackByALaterRow) {
    const QStringList customers = customers03();
    // All columns are text, so cust33 must be turned into a number on import: "1.5" converts,
    // "abc" does not.
    const std::vector<std::pair<QString, platform::AdtgKind>> cols = {
        {QStringLiteral("custid"), platform::AdtgKind::Text},
        {QStringLiteral("factid"), platform::AdtgKind::Text},
        {QStringLiteral("cust33"), platform::AdtgKind::Text}};
    const QString tsql =
        QStringLiteral("select custid, factid, cust33 from crm_customer where factid = '03'");
    const QString dsql = QStringLiteral("delete from crm_customer where factid = '03'");
    struct Case {
        const char* what;
        std::vector<std::vector<QVariant>> rows;
        QStringList log;
    };
    // In the first case the expected log is empty although N1 is good, because N2's value fails
    // before any row is tried in the database. In the second, C501 is already held by plant 05 and
    // survives the delete for plant 03, so the insert is refused after row 2 was announced.
    const std::vector<Case> cases = {
        {"a value that does not convert",
         {{QStringLiteral("N1"), QStringLiteral("03"), QStringLiteral("1.5")},
          {QStringLiteral("N2"), QStringLiteral("03"), QStringLiteral("abc")}},
         {}},
        {"a row the database refuses",
         {{QStringLiteral("N1"), QStringLiteral("03"), QStringLiteral("1.5")},
          {QStringLiteral("C501"), QStringLiteral("03"), QStringLiteral("2")}},
         {QStringLiteral("开始导入第1条数据!"), QStringLiteral("第1条数据导入成功!"),
          QStringLiteral("开始导入第2条数据!")}},
    };
    for (const Case& c : cases) {
        // The file exists only in memory: writeTablegram's bytes go straight to the reader.
        platform::TablegramReader file(platform::writeTablegram({}, cols, c.rows));
        QStringList log;
        EXPECT_THROW(platform::importRowsToTable(dm->dbcon, file, QStringLiteral("crm_customer"), tsql, {},
                                                 dsql, {}, [&log](const QString& line) { log << line; }),
                     std::exception)
            << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        // Seeing C301 and C302 again proves that the delete, which ran for the refused row, was
        // undone together with N1.
        EXPECT_EQ(customers03(), customers) << c.what;
    }
}

// A row the file cannot take stops the export midway: no file, and the connection reads on (the
// rest of the answer was read past).
TEST_F(FtpExchangeTest, ExportStoppedByARowLeavesNoFile) {
    const bool pg = dm->dbcon.engine() == db::Engine::PostgreSQL;
    // PostgreSQL accepts infinity as a timestamp but would reject the text 'bad', so each engine
    // gets a value that it stores and the export cannot write.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update crm_customer set updtime = ") +
                             (pg ? QStringLiteral("'infinity'") : QStringLiteral("'bad'")) +
                             QStringLiteral(" where custid = 'C302'")));
    const QString path = folder() + QStringLiteral("/stopped.TXT");
    // Sorted by custid, C301 comes before the bad C302, so the failure happens after a row has
    // already gone out.
    EXPECT_THROW(platform::exportQueryToFile(
                     dm->dbcon, QStringLiteral("select custid, updtime from crm_customer order by custid"),
                     {}, QStringLiteral("crm_customer"), path),
                 platform::AdtgError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(rows(QStringLiteral("select custid from crm_customer where factid = '05'")),
              QStringList{"C501"});
    // Without updtime the same path and connection work again. The result is the number of rows
    // written: C301, C302 and C501.
    EXPECT_EQ(platform::exportQueryToFile(dm->dbcon,
                                          QStringLiteral("select custid from crm_customer order by custid"),
                                          {}, QStringLiteral("crm_customer"), path),
              3);
    EXPECT_EQ(platform::loadTablegramFile(path).rows.size(), 3u);
}

TEST_F(FtpExchangeTest, BatchDeleteRemovesOnePlantsDayOnly) {
    const QString dir = server.root() + "/ftpdir/CHD_OutData/";
    // Only the first two names start with 0320261216. The others differ by day, by plant, or by
    // having those digits after a leading x, so matching anywhere in the name would delete too
    // much.
    for (const char* name : {"0320261216Customer.TXT", "0320261216ShipPlan.TXT", "0320261217Customer.TXT",
                             "0520261216Customer.TXT", "x0320261216.TXT"}) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1");
    }
    auto f = screen("01", 1);
    f->PageControl1->setCurrentWidget(f->tsServer);
    f->btnConnectFTPClick();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("连接成功！")));
    EXPECT_EQ(f->ListViewftp->topLevelItem(0)->text(0), QStringLiteral("ftpdir"));
    EXPECT_EQ(f->ListViewftp->topLevelItem(0)->text(1), QStringLiteral("文件夹"));
    // The double-click handler takes no argument, so the item is made current first.
    f->ListViewftp->setCurrentItem(f->ListViewftp->topLevelItem(0));
    f->ListViewftpDblClick();
    f->cbFtpPath->setCurrentText(QStringLiteral("/ftpdir/CHD_OutData"));
    f->btnRefreshDirectoryClick();
    EXPECT_EQ(f->lblCount->text(), QStringLiteral("共有5个项目"));
    f->cbDelFact->setCurrentIndex(f->cbDelFact->findData(QStringLiteral("03")));
    // The answer has to be in place before the click, because the delete asks for confirmation
    // while it runs.
    user->answer(ui::mbYes);
    f->btnBatchDeleteClick();
    EXPECT_EQ(serverFiles(),
              (QStringList{"0320261217Customer.TXT", "0520261216Customer.TXT", "x0320261216.TXT"}));
    EXPECT_EQ(f->lblCount->text(), QStringLiteral("共有3个项目"));

    // Manual download: a name with a path in it is refused; a plain one lands in the import folder.
    auto* odd = new QTreeWidgetItem(f->ListViewftp, {QStringLiteral("../x.TXT"), QString(), "0", QString()});
    f->ListViewftp->setCurrentItem(odd);
    user->clear();
    f->MenuItem1Click();
    EXPECT_EQ(user->texts(), QStringList{"文件名称不正确，不能下载！"});
    f->ListViewftp->setCurrentItem(f->ListViewftp->topLevelItem(0));
    f->MenuItem1Click();
    EXPECT_TRUE(QFile::exists(folder() + "/in01/" + f->ListViewftp->topLevelItem(0)->text(0)));
}

TEST_F(FtpExchangeTest, SettingsKeepThePasswordEnciphered) {
    // With no settings row at all, opening the screen must ask for the settings and switch to
    // their page.
    dm->dbcon.exec(QStringLiteral("delete from Sd_ImportDataParm"));
    auto f = screen("03", 3);
    EXPECT_TRUE(user->texts().contains(QStringLiteral("请先设置FTP数据传输参数！")));
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsParm);
    f->edtFtpAddr->setText(QStringLiteral("127.0.0.1"));
    f->edtFtpUser->setText(test::LoopbackFtpServer::user());
    f->edtFtpPwd->setText(test::LoopbackFtpServer::password());
    f->edtFtpPort->setValue(server.port());
    f->btnSaveParmClick();
    EXPECT_TRUE(user->texts().contains(QStringLiteral("数据保存成功！")));
    const QString stored =
        dm->dbcon.scalar(QStringLiteral("select ftppwd from Sd_ImportDataParm where factid = '03'"))
            .toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("sb1:")));
    // The prefix alone would not prove enciphering, so the password must also be absent from the
    // stored text, and deciphering must give it back.
    EXPECT_FALSE(stored.contains(test::LoopbackFtpServer::password()));
    EXPECT_EQ(core::DecipherSecret(*dm, stored), test::LoopbackFtpServer::password());

    // A row still holding the password as typed is used, and stored enciphered at the next save.
    dm->dbcon.exec(QStringLiteral("update Sd_ImportDataParm set ftppwd = :p"),
                   {{"p", test::LoopbackFtpServer::password()}});
    // A second form is opened so that the password is read from the changed row and not left over
    // from the first form's edit field.
    auto g = screen("03", 3);
    EXPECT_EQ(g->edtFtpPwd->text(), test::LoopbackFtpServer::password());
    g->btnConTestClick();
    EXPECT_TRUE(g->ftp().connected());
    g->btnSaveParmClick();
    EXPECT_TRUE(dm->dbcon.scalar(QStringLiteral("select ftppwd from Sd_ImportDataParm"))
                    .toString()
                    .startsWith("sb1:"));
}
