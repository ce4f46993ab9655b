// Consumption documents: the import from the batching plants over ODBC (a SQLite file through the
// SQLite ODBC driver stands for a mixer's database), the booking of the staged batches, the hand
// lines of the dialog and the main grid, the delete, and the closed-month refusals.
#include "framework/core/secrets.h"
#include "framework/db/storedproc.h"
#include "framework/ui/dateedit.h"
#include "materials/UMMUsedEdit.h"
#include "materials/UMMused.h"
#include "tests/materials/materialstest.h"

#include <sodium.h>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

#include <chrono>
#include <thread>
#include <tuple>

using namespace torva;

namespace {

// Plant 01: cement C1 in S02 and S03 (S01 disabled, so S02 is the lowest enabled one), sand in S05,
// stone in S06; the mixer names map to them. A document of 12 May 2026.
constexpr char16_t kRows[] =
    uR"(insert into MM_Material (matid, matname, matspec, useing) values
  ('C1', '水泥', 'P.O 42.5', '1'), ('S1', '中砂', '中砂', '1'), ('G1', '碎石', '5-25', '1');
insert into MM_Stock (stkid, factid, stkname, matid, matName, matSpec, unit, curqty, curPrice, onoff) values
  ('S01', '01', '停用水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 0, 'N'),
  ('S02', '01', '1#水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 0, 'Y'),
  ('S03', '01', '2#水泥仓', 'C1', '水泥', 'P.O 42.5', 'T', 0, 0, 'Y'),
  ('S05', '01', '砂场', 'S1', '中砂', '中砂', 'T', 0, 0, 'Y'),
  ('S06', '01', '石场', 'G1', '碎石', '5-25', 'T', 0, 0, 'Y');
insert into MM_StkInit (initstkid, factid, stkid, matid, initqty, initStkdate) values
  ('I1', '01', 'S02', 'C1', 100, '2026-05-01 00:00:00');
insert into MM_BanJiSPC (factid, fpzgg, matid) values ('01', '水泥', 'C1'), ('01', '砂', 'S1'), ('01', '石', 'G1');
insert into MM_Used (Useid, Usedate, Factid, Empid, compid) values ('U1', '2026-05-12 00:00:00', '01', '0001', '01');)";

// One mixer's day: two batches of 2 m³ of PB01 C30 (std/actual kg), and a batch of another day.
constexpr char16_t kPlantRows[] =
    uR"(insert into batches values
  ('B1', '2026-05-12', '1', 'PB01', 'C30', 2, '水泥', 640, 645), ('B1', '2026-05-12', '1', 'PB01', 'C30', 2, '砂', 1520, 1510),
  ('B1', '2026-05-12', '1', 'PB01', 'C30', 2, '石', 2100, 2110), ('B2', '2026-05-12', '1', 'PB01', 'C30', 2, '水泥', 640, 636),
  ('B2', '2026-05-12', '1', 'PB01', 'C30', 2, '砂', 1520, 1530), ('B2', '2026-05-12', '1', 'PB01', 'C30', 2, '石', 2100, 2095),
  ('B9', '2026-05-13', '1', 'PB01', 'C30', 2, '水泥', 640, 640))";
// The marker :#tdate# is replaced by the day to import and must follow the equals sign directly.
// The returned column names are those of the staging table, so renaming one here breaks the copy.
constexpr char16_t kSourceSql[] =
    uR"(select fbatchno, fscbt, fphbno, ftpz, fbcfsc, fpzgg, pbqty, qty from batches where fdate=:#tdate#)";

// Gives each test the rows above, a key file and a fresh mixer database. A test adds its mixers
// itself, because some begin without settings. The helpers follow the three stages of the work:
// mixer() sets up the source, book() books what is staged, and lines() and silo() read the result.
class MmUsedTest : public test::MaterialsTest {
protected:
    void SetUp() override {
        MaterialsTest::SetUp();
        run(QString::fromUtf16(kRows));
        // The key has to be in place before a test calls mixer(), which enciphers the connection
        // string it stores.
        writeKeyFile();
        plantFile_ = folder() + QStringLiteral("/mixer1.db");
        makePlantFile(plantFile_, QString::fromUtf16(kPlantRows));
    }

    // Writes a random secretbox key as raw bytes to the path the program reads it from. The key is
    // new for each test, so a string enciphered in one test is of no use in another.
    void writeKeyFile() {
        unsigned char key[crypto_secretbox_KEYBYTES];
        randombytes_buf(key, sizeof key);
        QFile file(core::SecretKeyPath(*dm));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(key), sizeof key);
    }

    static void makePlantFile(const QString& path, const QString& rows) {
        const QString name = QStringLiteral("mmused_plant_setup");
        {
            // The database handle and the query live in this inner block so that both are gone
            // before removeDatabase. Qt warns about a connection still in use, and its queries
            // stop working, when a copy is alive at that point.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(
                QStringLiteral("create table batches (fbatchno text, fdate text, fscbt text, fphbno text, "
                               "ftpz text, fbcfsc numeric, fpzgg text, pbqty numeric, qty numeric)")));
            // Without rows the file still gets its empty table, so a source with nothing to read
            // can be set up too.
            if (!rows.isEmpty()) {
                ASSERT_TRUE(q.exec(rows)) << qPrintable(q.lastError().text());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A mixer of plant 01 reading the plant file.
    void mixer(const QString& bjno, const QString& table, const QString& file,
               const QString& kind = QStringLiteral("SQLServer"),
               const QString& sql = QString::fromUtf16(kSourceSql), const QString& connection = {}) {
        // Without a connection string of its own the mixer reads the given SQLite file; a string
        // passed in replaces this completely and the file name is then not used.
        const QString plain =
            connection.isEmpty() ? QStringLiteral("Driver=SQLite3;Database=") + file : connection;
        // The connection string is stored enciphered, as the import expects it. The values are
        // bound, since the source query has quotes and colons of its own that would upset the
        // statement text.
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral(
                "insert into MM_UseParm (compid, factid, BJNO, DType, tTabName, ConStr, TSQL) values "
                "('01', '01', :b, :k, :t, :c, :s)"),
            {{QStringLiteral("b"), bjno},
             {QStringLiteral("k"), kind},
             {QStringLiteral("t"), table},
             {QStringLiteral("c"), core::EncipherSecret(*dm, plain)},
             {QStringLiteral("s"), sql}}));
    }

    // Opens the screen with U1 as the current document, which is what the import, the dialog and
    // the delete work on. It returns null when the screen does not open, so callers check the
    // result first.
    std::unique_ptr<materials::TfrmMMused> screen() {
        auto f = open<materials::TfrmMMused>(QStringLiteral("耗用作业"));
        if (!f)
            return f;
        // The range must include 12 May 2026, the date of U1, or the query would not list it. Its
        // end date also becomes the date of a new document.
        f->dtpBegin->setValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
        f->dtpEnd->setValue(QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
        f->spdQueryClick();
        EXPECT_TRUE(f->qryMain.locate({QStringLiteral("Useid")}, {QStringLiteral("U1")}));
        return f;
    }

    // The lines of U1 as "silo matid std/use/wcsl cType", by silo.
    QStringList lines(const QString& useid = QStringLiteral("U1")) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(
                      QStringLiteral("select stkid, matid, StdQty, UseQty, wcsl, cType from MM_UsedB "
                                     "where Useid = :u order by stkid, cType"),
                      {{QStringLiteral("u"), useid}}));
        QStringList out;
        // Codes are trimmed because they may come back padded. Quantities pass through double, so
        // 1.2810 and 1.281 give the same text, and the ordering by silo and line type lets a test
        // compare whole lists.
        for (const db::Row& r : rs.rows)
            out << QStringLiteral("%1 %2 %3/%4/%5 %6")
                       .arg(r[0].toString().trimmed(), r[1].toString().trimmed(),
                            QString::number(r[2].toDouble()), QString::number(r[3].toDouble()),
                            QString::number(r[4].toDouble()), r[5].toString());
        return out;
    }

    // Calls the hand-line procedure directly and returns its refusal text, or an empty string on
    // success. Flag 1 adds a line; 2 and 3 need an existing hand line and are refused without one.
    // The actual quantity comes before the standard one, the reverse of the order in lines().
    QString editLine(const QString& stkid, const QString& matid, double use, double std, int flag,
                     const QString& useid = QStringLiteral("U1")) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PMM_UsedBEditData"));
        proc.addParam(QStringLiteral("@useid"), db::ParamType::Text, 30, db::ParamDir::Input, useid);
        proc.addParam(QStringLiteral("@stkid"), db::ParamType::Text, 10, db::ParamDir::Input, stkid);
        proc.addParam(QStringLiteral("@matid"), db::ParamType::Text, 10, db::ParamDir::Input, matid);
        proc.addParam(QStringLiteral("@useQty"), db::ParamType::Number, 0, db::ParamDir::Input, use);
        proc.addParam(QStringLiteral("@stdQty"), db::ParamType::Number, 0, db::ParamDir::Input, std);
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    // Books the rows already staged, without reading the mixers again, and returns the refusal or
    // an empty string. The defaults fit U1; the refusal test changes the plant, the day and the
    // document one at a time.
    QString book(const QString& factid = QStringLiteral("01"),
                 const QString& day = QStringLiteral("2026-05-12"),
                 const QString& useid = QStringLiteral("U1")) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PMM_ImportUseMaterilData"));
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                      QStringLiteral("01"));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        proc.addParam(QStringLiteral("@ddate"), db::ParamType::Text, 20, db::ParamDir::Input, day);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 8, db::ParamDir::Input,
                      QStringLiteral("0001"));
        proc.addParam(QStringLiteral("@useid"), db::ParamType::Text, 30, db::ParamDir::Input, useid);
        try {
            proc.execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    double silo(const char* stkid) {
        return stored(QStringLiteral("select curqty from MM_Stock where stkid = :s"),
                      {{QStringLiteral("s"), QString::fromLatin1(stkid)}})
            .toDouble();
    }
    int count(const QString& sql) { return stored(sql).toInt(); }
    void closeMay() {
        // An existing row for the month is deleted first, so exactly the closed one is left
        // whatever was there before.
        run(
            QStringLiteral("delete from SYS_CloseAccount where factid = '01' and cayymm = '202605'; insert "
                           "into SYS_CloseAccount (factid, syscode, cayymm, closed) values ('01', "
                           "'MMS', '202605', '1')"));
    }

    QString plantFile_;
};

// The lines expected from the two batches of 12 May, in tonnes from kilograms. Cement: 640 + 640 =
// 1280 standard and 645 + 636 = 1281 actual, so 1.28, 1.281 and a difference of 0.001. Sand comes
// to 3.04 both ways, stone to 4.2 and 4.205. Batch B9 is of the next day and stays out. Cement
// goes to S02, the lowest enabled silo that holds it.
const QStringList kWorkedLines{QStringLiteral("S02 C1 1.28/1.281/0.001 自动转入"),
                               QStringLiteral("S05 S1 3.04/3.04/0 自动转入"),
                               QStringLiteral("S06 G1 4.2/4.205/0.005 自动转入")};

TEST_F(MmUsedTest, ImportCopiesTheMixersDayAndBooksItsLinesPerSiloAndMix) {
    mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    auto f = screen();
    ASSERT_TRUE(f);
    f->btnImportDataClick();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_EQ(lines(), kWorkedLines);
    // Two batches of 2 m³. The volume stands on each of the six staged rows, so adding the rows up
    // would give 12; a batch counts once.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select shipqty from MM_Used where Useid = 'U1'")).toDouble(), 4);
    EXPECT_NEAR(silo("S02"), 100 - 1.281, 1e-9);
    // S05 has no opening stock, so it goes below zero. The booking does not stop for a silo that
    // runs short.
    EXPECT_NEAR(silo("S05"), -3.04, 1e-9);
    // The whole log in order. It also fixes the sequence: staged rows are cleared before the copy,
    // and the booking starts after the mixers are done.
    const QStringList expected{QStringLiteral("正在创建读取耗用参数信息的对象......"),
                               QStringLiteral("正读取耗用参数信息......"),
                               QStringLiteral("正在删除SQL中转表的数据......"),
                               QStringLiteral("开始转入 01 厂的耗用数据"),
                               QStringLiteral("正在转入 01 厂 1 号拌机 的 SQLServer 耗用数据..."),
                               QStringLiteral("正在打开SQLServer连接......"),
                               QStringLiteral("正在读取SQLServer  目标数据表 MM_UseTmp01_1数据......"),
                               QStringLiteral("一共读取到 6条数据......"),
                               QStringLiteral("厂别:01 拌机:1 共转入6条数据！"),
                               QStringLiteral("厂别:01 拌机:1 耗用转入成功！"),
                               QStringLiteral("拌机数据中转完成，请稍等..."),
                               QStringLiteral("开始传递参数信息，请稍等......"),
                               QStringLiteral("参数传递完毕，服务器正在进行计算，请稍等..."),
                               QStringLiteral("厂别：01 日期：2026-05-12 耗用数据转入完毕！")};
    EXPECT_EQ(f->logLines(), expected);
    // The progress bar is back at 0 once the import has ended.
    EXPECT_EQ(f->pbTotal->value(), 0);
    // The staging table holds the day's rows with the mixer's keys.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from MM_UseTmp01_1 where BJNO = '1' and factid = '01' and compid = '01'")),
              6);

    // The screen shows the lines and the per-mix row.
    EXPECT_EQ(f->qryUsedb.recordCount(), 3);
    // One mixer, one mix, hence one row. The test stops here if the count is wrong, because the
    // values below are read from the current row.
    ASSERT_EQ(f->qryPHB.recordCount(), 1);
    EXPECT_EQ(f->qryPHB.value(QStringLiteral("拌台")).toString(), QStringLiteral("1"));
    EXPECT_EQ(f->qryPHB.value(QStringLiteral("配比编号")).toString(), QStringLiteral("PB01"));
    EXPECT_DOUBLE_EQ(f->qryPHB.value(QStringLiteral("生产方量")).toDouble(), 4);
    // Each material has a standard and an actual column, named by its code, and the three
    // materials of the mix share this one row.
    EXPECT_DOUBLE_EQ(f->qryPHB.value(QStringLiteral("C1(标准)")).toDouble(), 1.28);
    EXPECT_DOUBLE_EQ(f->qryPHB.value(QStringLiteral("C1(实际)")).toDouble(), 1.281);
    EXPECT_DOUBLE_EQ(f->qryPHB.value(QStringLiteral("G1(实际)")).toDouble(), 4.205);
    // C2 is not among the materials, and asking for its column gives a null instead of a quantity.
    EXPECT_TRUE(f->qryPHB.value(QStringLiteral("C2(标准)")).isNull());

    // A hand line, then the import again: nothing doubles and the hand line stays.
    ASSERT_EQ(editLine(QStringLiteral("S03"), QStringLiteral("C1"), 0.5, 0.4, 1), QString());
    f->btnImportDataClick();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    QStringList withHand = kWorkedLines;
    // Position 1, because lines() sorts by silo and S03 falls between S02 and S05. The difference
    // is 0.5 - 0.4 = 0.1.
    withHand.insert(1, QStringLiteral("S03 C1 0.4/0.5/0.1 手动补入"));
    EXPECT_EQ(lines(), withHand);
    // Still the three materials of one mix: the second import replaced its own rows, and the hand
    // line has no part in the per-mix table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from MM_UsedBF where useid = 'U1'")), 3);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select shipqty from MM_Used where Useid = 'U1'")).toDouble(), 4);
    // The quantity of the first import was given back before the second was taken; otherwise the
    // silo would be short by 2.562.
    EXPECT_NEAR(silo("S02"), 100 - 1.281, 1e-9);
    EXPECT_NEAR(silo("S03"), -0.5, 1e-9);
    EXPECT_EQ(count(QStringLiteral("select count(*) from MM_UseTmp01_1")), 6);
}

TEST_F(MmUsedTest, StopsBeforeBookingLeaveEverythingAsItWas) {
    auto f = screen();
    ASSERT_TRUE(f);
    // No settings for the plant.
    f->btnImportDataClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("厂别：01 未设置耗用转入参数，不能执行转入动作！")});

    // Cases of one mixer that stop the import: the error shown; the staging rows of an earlier run stay.
    mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    // A good import first, so that there are lines and staged rows which the failing runs could
    // damage.
    f->btnImportDataClick();
    ASSERT_EQ(lines(), kWorkedLines);
    struct Case {
        const char* column;
        QString value;
        QString shown;
    };
    const Case cases[] = {
        {"DType", QStringLiteral("DAT"), QStringLiteral("DAT 数据格式不能识别！")},
        {"tTabName", QStringLiteral("MM_Used"), QStringLiteral("MM_Used 中转表名称无效！")},
        {"tTabName", QStringLiteral("t; delete from MM_Used"),
         QStringLiteral("t; delete from MM_Used 中转表名称无效！")},
        {"ConStr", core::EncipherSecret(*dm, QStringLiteral("Provider=MSDASQL;Data Source=x")),
         QStringLiteral("MSDASQL 数据格式不能识别！")},
        // A blank between the equals sign and the placeholder is not replaced: the source query fails.
        {"TSQL", QStringLiteral("select * from batches where fdate = :#tdate#"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // A marker value. A booking would put 1.281 back, so finding 9 afterwards proves that the
        // lines were not touched.
        run(QStringLiteral("update MM_UsedB set UseQty = 9 where Useid = 'U1' and matid = 'C1'"));
        // A column name cannot be bound as a parameter, so it is put into the text from the fixed
        // table above; the value is bound.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("update MM_UseParm set %1 = :v").arg(QLatin1String(c.column)),
                                 {{QStringLiteral("v"), c.value}}));
        user->clear();
        f->btnImportDataClick();
        ASSERT_EQ(user->messages.size(), 1u);
        EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Error);
        // The failing source query is listed without a text, as its wording comes from outside the
        // import; for that case the kind of message is enough.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(user->messages[0].text, c.shown);
        }
        // The file path is part of the connection string. Neither the message nor the log may show
        // it, even when the source itself fails.
        EXPECT_FALSE(user->messages[0].text.contains(plantFile_));
        EXPECT_DOUBLE_EQ(
            stored(QStringLiteral("select UseQty from MM_UsedB where Useid = 'U1' and matid = 'C1'"))
                .toDouble(),
            9);
        EXPECT_EQ(count(QStringLiteral("select count(*) from MM_UseTmp01_1")), 6);
        // The header must still be there after the case whose table name carries a delete
        // statement: the name is refused before it gets into any SQL.
        EXPECT_EQ(count(QStringLiteral("select count(*) from MM_Used where Useid = 'U1'")), 1);
        for (const QString& line : f->logLines()) EXPECT_FALSE(line.contains(plantFile_)) << qPrintable(line);
        // Each case spoils one column, so the settings are put back whole before the next one.
        run(QStringLiteral("delete from MM_UseParm"));
        mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    }
}

TEST_F(MmUsedTest, AFailingMixerIsLoggedTheOthersRunAndNothingIsKept) {
    // Mixer 1's staging table lacks a returned column; mixer 2 reads the date twice.
    run(QStringLiteral(
        "create table VuzDb.MM_UseTmp01_1 (fbatchno varchar(30), fscbt varchar(10), BJNO varchar(2), "
        "compid varchar(2), factid varchar(2), fpzgg varchar(50))"));
    mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    // The source query carries the date marker twice and both must be replaced. The two conditions
    // pick the same day, so six rows come back, not twelve.
    mixer(QStringLiteral("2"), QStringLiteral("MM_UseTmp01_2"), plantFile_, QStringLiteral("SQLServer"),
          QStringLiteral("select fbatchno, fscbt, fphbno, ftpz, fbcfsc, fpzgg, pbqty, qty from batches "
                         "where fdate=:#tdate# or fdate=:#tdate#"));
    auto f = screen();
    ASSERT_TRUE(f);
    f->btnImportDataClick();
    const QStringList log = f->logLines();
    EXPECT_TRUE(log.contains(QStringLiteral("厂别:01 拌机:1已经转入:0条数据!")))
        << qPrintable(log.join('\n'));
    // Only the beginning is compared: what follows is the text of the database error.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("厂别:01 拌机:1耗用转入失败！错误信息:"));
    }));
    EXPECT_TRUE(log.contains(QStringLiteral("厂别:01 拌机:2 共转入6条数据！")));
    // With one mixer failed the booking is not started, although mixer 2 delivered its rows.
    EXPECT_FALSE(log.contains(QStringLiteral("开始传递参数信息，请稍等......")));
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(user->messages[0].text,
              QStringLiteral("厂别:01 拌机:1 耗用转入失败，本次转入的数据已全部撤销！"));
    // U1 gets no lines from mixer 2 alone: a document holds the day of the whole plant or nothing.
    EXPECT_TRUE(lines().isEmpty());
    // The staging table mixer 2 would have had is gone with the rest.
    EXPECT_FALSE(dm->dbcon.tableInfo(QStringLiteral("MM_UseTmp01_2")).exists());
}

TEST_F(MmUsedTest, BookingRefusesWhatItCannotBookAndChangesNothing) {
    mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    auto f = screen();
    ASSERT_TRUE(f);
    f->btnImportDataClick();
    ASSERT_EQ(lines(), kWorkedLines);
    // A document of another plant on the same day, for the case where the day fits and the plant
    // does not.
    run(QStringLiteral(
        "insert into MM_Used (Useid, Usedate, Factid) values ('U2', '2026-05-12 00:00:00', '02')"));
    struct Case {
        QString setup;
        QString factid, day, useid;
        QString refusal;
    };
    const QString staged = QStringLiteral("update MM_UseTmp01_1 set ");
    // Each case breaks a single condition, first in the arguments, then in the staged rows, then
    // in the silos and the month. The refusal names the document, the mixer and batch or the
    // material concerned, so the expected text also shows which check stopped the booking.
    const Case cases[] = {
        {{},
         QStringLiteral("01"),
         QStringLiteral("2026-05-12"),
         QStringLiteral("U9"),
         QStringLiteral("耗用单U9不存在！")},
        {{},
         QStringLiteral("01"),
         QStringLiteral("2026-05-12"),
         QStringLiteral("U2"),
         QStringLiteral("耗用单U2不是厂别01的单据！")},
        {{},
         QStringLiteral("01"),
         QStringLiteral("2026-05-13"),
         QStringLiteral("U1"),
         QStringLiteral("耗用单U1的耗用日期不是2026-05-13！")},
        {staged + QStringLiteral("fpzgg = '粉煤灰' where fbatchno = 'B2' and fpzgg = '砂'"),
         QStringLiteral("01"), QStringLiteral("2026-05-12"), QStringLiteral("U1"),
         QStringLiteral("拌机1的规格粉煤灰未设置对应原材！")},
        {staged + QStringLiteral("qty = 100001 where fbatchno = 'B2' and fpzgg = '砂'"), QStringLiteral("01"),
         QStringLiteral("2026-05-12"), QStringLiteral("U1"), QStringLiteral("拌机1批号B2的qty超出范围！")},
        {staged + QStringLiteral("pbqty = -1 where fbatchno = 'B1' and fpzgg = '石'"), QStringLiteral("01"),
         QStringLiteral("2026-05-12"), QStringLiteral("U1"), QStringLiteral("拌机1批号B1的pbqty超出范围！")},
        {staged + QStringLiteral("fbcfsc = 51 where fbatchno = 'B1'"), QStringLiteral("01"),
         QStringLiteral("2026-05-12"), QStringLiteral("U1"), QStringLiteral("拌机1批号B1的fbcfsc超出范围！")},
        {QStringLiteral("update MM_Stock set onoff = 'N' where stkid = 'S06'"), QStringLiteral("01"),
         QStringLiteral("2026-05-12"), QStringLiteral("U1"), QStringLiteral("厂别01没有启用的G1库别！")},
        {QStringLiteral("delete from SYS_CloseAccount where factid = '01' and cayymm = '202605'; insert into "
                        "SYS_CloseAccount (factid, syscode, cayymm, closed) values ('01', 'MMS', "
                        "'202605', '1')"),
         QStringLiteral("01"), QStringLiteral("2026-05-12"), QStringLiteral("U1"),
         QStringLiteral("已经关帐，不允许再编辑！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // The set-up and the refused call share a transaction that is rolled back, so a changed
        // row or a closed month does not reach the next case.
        EXPECT_DB(dm->dbcon.begin());
        if (!c.setup.isEmpty())
            run(c.setup);
        EXPECT_EQ(book(c.factid, c.day, c.useid), c.refusal);
        // Read before the rollback, so that lines changed by the refused booking would show here
        // and not be hidden by the undo.
        EXPECT_EQ(lines(), kWorkedLines);
        EXPECT_DB(dm->dbcon.rollback());
    }
    // The screen shows a refused booking with the hint to check the mixer map.
    run(staged + QStringLiteral("fpzgg = '粉煤灰' where fbatchno = 'B2' and fpzgg = '砂'"));
    // The source now returns no rows. The import clears the staged rows first, including the one
    // just given a name without a material, so the booking finds nothing to refuse.
    run(QStringLiteral("update MM_UseParm set TSQL = 'select * from batches where 1 = 2'"));
    user->clear();
    f->btnImportDataClick();
    EXPECT_TRUE(user->texts().isEmpty());  // nothing staged: the booking books nothing
    // Booking an empty day still replaces the earlier lines, here with none.
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(MmUsedTest, HandLinesOfTheDialogAndTheMainGridFollowOneRule) {
    auto f = screen();
    ASSERT_TRUE(f);
    // The dialog: add S03 0.5/0.4, add it again (refused), change it to 0.7, delete it.
    QStringList seen;
    // The dialog runs inside spdDNewClick, so this function is called while that call waits. The
    // locals it captures are still alive, and what it leaves in seen can be checked afterwards.
    user->onDialog(QStringLiteral("frmMMUsedEdit"), [&](QDialog& d) {
        auto& e = static_cast<materials::TfrmMMUsedEdit&>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("原材耗用-手工补录"));
        EXPECT_EQ(e.btnOK->text(), QStringLiteral("退出(&X)"));
        EXPECT_EQ(e.cbStkid->count(), 4);  // the enabled silos of the plant
        // Enters one line as a user would. New switches to mode 1 and enables Save; the standard
        // quantity is fixed at 0.4. The function does not check the outcome, since one of its
        // three uses succeeds and two are refused.
        const auto add = [&](const char* stkid, const char* matid, double use) {
            e.spdDNew->click();
            EXPECT_EQ(e.mode, 1);
            EXPECT_FALSE(e.spdDNew->isEnabled());
            EXPECT_TRUE(e.spdDSave->isEnabled());
            e.cbStkid->setCurrentIndex(e.cbStkid->findData(QString::fromLatin1(stkid)));
            e.cbMatid->setCurrentIndex(e.cbMatid->findData(QString::fromLatin1(matid)));
            e.edtUseQty->setValue(use);
            e.edtStdQty->setValue(0.4);
            e.spdDSave->click();
        };
        add("S03", "C1", 0.5);
        EXPECT_EQ(e.mode, 0);
        EXPECT_EQ(e.qryStock.recordCount(), 1);
        add("S03", "C1", 0.6);
        // A refused save stays in entry mode with the input, so Cancel is needed before New can be
        // pressed again.
        EXPECT_EQ(e.mode, 1);
        e.spdDCancel->click();
        // S05 stores sand, so cement is refused there even though the silo is enabled and has no
        // hand line yet.
        add("S05", "C1", 0.6);
        e.spdDCancel->click();
        EXPECT_EQ(e.mode, 0);
        e.spdDEdit->click();
        EXPECT_EQ(e.cbStkid->currentData().toString(), QStringLiteral("S03"));
        EXPECT_DOUBLE_EQ(e.edtUseQty->value(), 0.5);
        e.edtUseQty->setValue(0.7);
        e.spdDSave->click();
        // The changed quantity is noted now, because the row is deleted in the next step.
        seen = QStringList{QString::number(e.qryStock.value(QStringLiteral("UseQty")).toDouble())};
        user->answer(ui::mbYes);
        e.spdDDel->click();
        EXPECT_EQ(e.qryStock.recordCount(), 0);
        // Ends the dialog; spdDNewClick returns only after this.
        e.btnOK->click();
    });
    f->spdDNewClick();
    // The six messages match the steps above: the saved line, the second line for the silo, the
    // wrong material, the saved change, the question before the delete and its result.
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("数据保存成功！"), QStringLiteral("该库别已有手工补录数据！"),
                           QStringLiteral("库别S05不存放原材C1！"), QStringLiteral("数据保存成功！"),
                           QStringLiteral("确定要删除当前数据吗？"), QStringLiteral("数据删除成功!")}));
    EXPECT_EQ(seen, QStringList{QStringLiteral("0.7")});
    EXPECT_NEAR(silo("S03"), 0, 1e-9);
    // With the hand line gone there is nothing to change or delete, and the procedure says so
    // instead of doing nothing quietly.
    EXPECT_EQ(editLine(QStringLiteral("S03"), QStringLiteral("C1"), 1, 1, 2),
              QStringLiteral("没有找到手工补录数据！"));
    EXPECT_EQ(editLine(QStringLiteral("S03"), QStringLiteral("C1"), 1, 1, 3),
              QStringLiteral("没有找到手工补录数据！"));

    // The main grid: a line needs its quantity, is a hand line, and keeps the rule of one per silo.
    f->qryUsedb.append();
    f->qryUsedb.setValue(QStringLiteral("stkid"), QStringLiteral("S02"));
    f->qryUsedb.setValue(QStringLiteral("matid"), QStringLiteral("C1"));
    f->qryUsedb.setValue(QStringLiteral("StdQty"), 2);
    // The refused post leaves the new row open, so the missing quantity can be filled in below and
    // the same row posted again.
    try {
        f->qryUsedb.post();
        ADD_FAILURE() << "a line without its quantity was saved";
    } catch (const db::RefusedError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(materials::kUseQtyMissing));
    }
    f->qryUsedb.setValue(QStringLiteral("UseQty"), 2.5);
    EXPECT_DB(f->qryUsedb.post());
    // Only the two quantities were entered: the difference 2.5 - 2 = 0.5 and the hand-line type
    // were filled in by the save.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("S02 C1 2/2.5/0.5 手动补入")});
    EXPECT_NEAR(silo("S02"), 100 - 2.5, 1e-9);
    f->qryUsedb.append();
    f->qryUsedb.setValue(QStringLiteral("stkid"), QStringLiteral("S02"));
    f->qryUsedb.setValue(QStringLiteral("matid"), QStringLiteral("C1"));
    f->qryUsedb.setValue(QStringLiteral("UseQty"), 1);
    // S02 has its hand line from the step before. The refused row stays open and is moved to S05
    // below, where it is refused for the material instead.
    EXPECT_THROW(f->qryUsedb.post(), db::RefusedError);
    f->qryUsedb.setValue(QStringLiteral("stkid"), QStringLiteral("S05"));
    EXPECT_THROW(f->qryUsedb.post(), db::RefusedError);
    f->qryUsedb.cancel();
    // The procedure behind the dialog sees the line saved through the grid, so both ways of entry
    // are held to one hand line per silo.
    EXPECT_EQ(editLine(QStringLiteral("S02"), QStringLiteral("C1"), 1, 1, 1),
              QStringLiteral("该库别已有手工补录数据！"));
    f->qryUsedb.first();
    EXPECT_DB(f->qryUsedb.remove());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_NEAR(silo("S02"), 100, 1e-9);
}

TEST_F(MmUsedTest, ClosedMonthRefusesImportHandEntryLinesAndDelete) {
    mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    auto f = screen();
    ASSERT_TRUE(f);
    f->btnImportDataClick();
    ASSERT_EQ(lines(), kWorkedLines);
    // Closed only after the import, so that there are lines which the refused actions could
    // change.
    closeMay();
    const QString closed = QString::fromUtf16(materials::kMonthClosed);
    user->clear();
    f->btnImportDataClick();
    EXPECT_EQ(user->texts(), QStringList{closed});
    user->clear();
    f->spdDNewClick();
    EXPECT_EQ(user->texts(), QStringList{closed});
    // The month is checked before the dialog opens, so the user does not fill in a line that could
    // not be saved.
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    EXPECT_EQ(editLine(QStringLiteral("S03"), QStringLiteral("C1"), 1, 1, 1), closed);
    f->qryUsedb.first();
    f->qryUsedb.edit();
    f->qryUsedb.setValue(QStringLiteral("UseQty"), 9);
    EXPECT_THROW(f->qryUsedb.post(), db::RefusedError);
    // Takes the row out of edit after the refused post, so that remove is tried on the stored
    // line.
    f->qryUsedb.cancel();
    EXPECT_THROW(f->qryUsedb.remove(), db::RefusedError);
    user->clear();
    user->answer(ui::mbYes);
    f->spdDeleteClick();
    // The delete asks first and checks the month afterwards, so the question comes before the
    // refusal.
    EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("确定要进行此操作吗？"), closed}));
    EXPECT_EQ(lines(), kWorkedLines);

    // Open again, the delete takes the header, its lines and per-mix rows and gives the silos back.
    run(QStringLiteral("delete from SYS_CloseAccount"));
    user->clear();
    user->answer(ui::mbYes);
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("确定要进行此操作吗？"), QStringLiteral("操作成功!")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from MM_Used where Useid = 'U1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from MM_UsedB where Useid = 'U1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from MM_UsedBF where useid = 'U1'")), 0);
    // Back to the opening quantity of 100, since the 1.281 taken by the import has been returned.
    EXPECT_NEAR(silo("S02"), 100, 1e-9);
    EXPECT_EQ(f->qryMain.recordCount(), 0);
}

TEST_F(MmUsedTest, NewDocumentTakesTheLoginPlantTheEndDateAndItsNumber) {
    auto f = screen();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->qryMain.recordCount(), 1);
    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Factid")).toString(), QStringLiteral("01"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Empid")).toString(), QStringLiteral("0001"));
    // The date comes from the end of the range set in screen(), not from today.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Usedate")).toDateTime().date(), QDate(2026, 5, 31));
    // Plant 01, HY and the date 260531: the number follows the document date, so it has to be
    // built after that date is known.
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("Useid")).toString().startsWith(QStringLiteral("01HY260531")))
        << qPrintable(f->qryMain.value(QStringLiteral("Useid")).toString());
    f->spdSaveClick();
    EXPECT_FALSE(f->qryMain.editing()) << qPrintable(user->texts().join(QLatin1Char('|')));
    // The plant filter narrows the list to its code.
    f->cbFactory->setEditText(QStringLiteral("02   二厂"));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 0);
}

}  // namespace

namespace {

// Two workstations booking the same plant's day at once: the second waits for the plant's lock and
// then replaces the first one's lines instead of adding its own beside them.
TEST_F(MmUsedTest, BookingsOfOnePlantQueueAndNeverDoubleTheLines) {
    mixer(QStringLiteral("1"), QStringLiteral("MM_UseTmp01_1"), plantFile_);
    auto f = screen();
    ASSERT_TRUE(f);
    f->btnImportDataClick();
    ASSERT_EQ(lines(), kWorkedLines);
    // A lock held in a transaction keeps out other connections, not its own, so the second
    // workstation needs a link of its own.
    db::Connection other(db::Database::Business);
    other.open(dm->linkSettings());
    // Runs the booking on the given connection and lets errors out to the caller. book() does not
    // fit here because it is tied to the fixture's connection.
    const auto bookOn = [](db::Connection& c) {
        db::StoredProc proc(c, QStringLiteral("PMM_ImportUseMaterilData"));
        for (const auto& [name, size, value] :
             {std::tuple{"@compid", 2, "01"}, std::tuple{"@factid", 2, "01"},
              std::tuple{"@ddate", 20, "2026-05-12"}, std::tuple{"@userid", 8, "0001"},
              std::tuple{"@useid", 30, "U1"}})
            proc.addParam(QString::fromLatin1(name), db::ParamType::Text, size, db::ParamDir::Input,
                          QString::fromLatin1(value));
        proc.execute();
    };
    // The transaction stays open after the booking, and the plant's lock with it, until the commit
    // below. Without it the first booking would be over before the second begins.
    dm->dbcon.begin();
    bookOn(dm->dbcon);
    QString failure;
    // The error is caught inside the thread, since an exception leaving a thread function ends the
    // whole program. failure is written here and read only after join, so it needs no lock.
    std::thread second([&] {
        try {
            bookOn(other);
        } catch (const db::DbError& e) {
            failure = e.details();
        }
    });
    // The pause makes the meeting at the lock likely but does not prove it. If the second thread
    // is late, the bookings follow each other and the results checked below are the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the second one reach the lock
    // Releases the lock; the second booking then goes on and sees the lines of the first as
    // stored.
    dm->dbcon.commit();
    second.join();
    // Waiting must not turn into a timeout or a deadlock error for the second workstation.
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(lines(), kWorkedLines);
    EXPECT_EQ(count(QStringLiteral("select count(*) from MM_UsedBF where useid = 'U1'")), 3);
    // The silo is charged once although two bookings went through.
    EXPECT_NEAR(silo("S02"), 100 - 1.281, 1e-9);
}

// Staged rows in any order: a batch's rows apart from each other, a batch in several per-mix rows
// with different volumes, one batch number at two mixers, two names of one material, a station
// with spaces. Each per-mix row sums its distinct batches once (their largest volume), and so
// does the document.
TEST_F(MmUsedTest, BookingSumsStagedRowsInAnyOrder) {
    // A second mixer name for C1, so that rows with different names have to be added up as one
    // material.
    run(QStringLiteral("insert into MM_BanJiSPC (factid, fpzgg, matid) values ('01', '水泥2', 'C1')"));
    const QString columns = QStringLiteral(
        "(fbatchno varchar(30), fscbt varchar(10), fphbno varchar(30), ftpz varchar(20), fbcfsc "
        "numeric(18,2), fpzgg varchar(50), pbqty numeric(18,4), qty numeric(18,4), BJNO varchar(2), "
        "compid varchar(2), factid varchar(2))");
    run(QStringLiteral("create table VuzDb.mm_usetmp_a ") + columns +
        QStringLiteral("; create table VuzDb.mm_usetmp_b ") + columns);
    // The tables were made by plain SQL, so what the connection remembers about tables is dropped
    // before the booking looks at them.
    dm->dbcon.forgetTableInfo();
    mixer(QStringLiteral("1"), QStringLiteral("mm_usetmp_a"), plantFile_);
    mixer(QStringLiteral("2"), QStringLiteral("mm_usetmp_b"), plantFile_);
    // B1 appears apart from its other rows and with volumes 2 and 2.5, B2 in two mixes, and ' 1 '
    // is station 1 with spaces. The row of B7 carries mixer number 2 in the table of mixer 1, and
    // none of its figures may turn up in the results.
    run(QStringLiteral(
        "insert into VuzDb.mm_usetmp_a values ('B1', '1', 'PB01', 'C30', 2, '水泥', 600, 610, '1', '01', "
        "'01'); "
        "insert into VuzDb.mm_usetmp_a values ('B2', '1', 'PB01', 'C30', 3, '水泥', 700, 690, '1', '01', "
        "'01'); "
        "insert into VuzDb.mm_usetmp_a values ('B1', '1', 'PB01', 'C30', 2.5, '砂', 1500, 1490, '1', '01', "
        "'01'); "
        "insert into VuzDb.mm_usetmp_a values ('B1', ' 1 ', 'PB01', 'C30', 2, '水泥2', 10, 11, '1', '01', "
        "'01'); "
        "insert into VuzDb.mm_usetmp_a values ('B2', '1', 'PB02', 'C30', 3, '石', 2000, 2010, '1', '01', "
        "'01'); "
        "insert into VuzDb.mm_usetmp_a values ('B7', '1', 'PB01', 'C30', 9, '石', 1, 1, '2', '01', '01'); "
        "insert into VuzDb.mm_usetmp_b values ('B1', '2', 'PB01', 'C30', 1, '水泥', 300, 305, '2', '01', "
        "'01')"));
    ASSERT_EQ(book(), QString());
    db::ResultSet rs;
    EXPECT_DB(rs = dm->dbcon.select(QStringLiteral(
                  "select fscbt, fphbno, ftpz, matid, fbcfsc, pbqty, qty, cType from MM_UsedBF where useid = "
                  "'U1' order by fscbt, fphbno, matid")));
    QStringList mixRows;
    for (const db::Row& r : rs.rows)
        mixRows << QStringLiteral("%1 %2 %3 %4 %5/%6/%7 %8")
                       .arg(r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed(),
                            r[3].toString().trimmed(), QString::number(r[4].toDouble()),
                            QString::number(r[5].toDouble()), QString::number(r[6].toDouble()),
                            r[7].toString());
    // The first row joins 600 + 700 + 10 = 1310 kg standard and 610 + 690 + 11 = 1311 actual. Its
    // volume is 2 for B1 and 3 for B2, and B1 counts once although it has two cement rows there.
    // Sand sees B1 at 2.5, and mixer 2 keeps a row of its own.
    EXPECT_EQ(mixRows, (QStringList{QStringLiteral("1 PB01 C30 C1 5/1.31/1.311 自动转入"),
                                    QStringLiteral("1 PB01 C30 S1 2.5/1.5/1.49 自动转入"),
                                    QStringLiteral("1 PB02 C30 G1 3/2/2.01 自动转入"),
                                    QStringLiteral("2 PB01 C30 C1 1/0.3/0.305 自动转入")}));
    // Per silo the mixers come together: cement is 1310 + 300 = 1610 and 1311 + 305 = 1616 kg.
    // Sand used less than the standard, so its difference is negative.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("S02 C1 1.61/1.616/0.006 自动转入"),
                                    QStringLiteral("S05 S1 1.5/1.49/-0.01 自动转入"),
                                    QStringLiteral("S06 G1 2/2.01/0.01 自动转入")}));
    // B1 of mixer 1 with its largest volume 2.5, B2 with 3 although it is in two mixes, and B1 of
    // mixer 2 with 1. The same batch number at two mixers means two batches.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select shipqty from MM_Used where Useid = 'U1'")).toDouble(),
                     6.5);
}

// A mixer's staged rows are counted to the end: more than 200,000 are refused before any row that
// could not be booked; at the bound the rows are checked.
TEST_F(MmUsedTest, BookingRefusesTooManyStagedRowsBeforeARowItCannotBook) {
    run(QStringLiteral(
        "create table VuzDb.mm_usetmp_n (fbatchno varchar(30), fscbt varchar(10), fphbno varchar(30), ftpz "
        "varchar(20), fbcfsc numeric(18,2), fpzgg varchar(50), pbqty numeric(18,4), qty numeric(18,4), BJNO "
        "varchar(2), compid varchar(2), factid varchar(2))"));
    dm->dbcon.forgetTableInfo();
    mixer(QStringLiteral("1"), QStringLiteral("mm_usetmp_n"), plantFile_);
    // One row with a name that has no material, then 199999 good ones from the recursive query,
    // which makes exactly 200000.
    run(QStringLiteral(
        "insert into VuzDb.mm_usetmp_n values ('B0', '1', 'PB01', 'C30', 2, '粉煤灰', 1, 1, '1', '01', "
        "'01'); "
        "insert into VuzDb.mm_usetmp_n (fbatchno, fscbt, fphbno, ftpz, fbcfsc, fpzgg, pbqty, qty, BJNO, "
        "compid, factid) with recursive n(i) as (select 1 union all select i + 1 from n where i < 199999) "
        "select 'B1', '1', 'PB01', 'C30', 2, '水泥', 1, 1, '1', '01', '01' from n"));
    // At 200000 the count still passes, so the complaint is about the row that cannot be booked.
    EXPECT_EQ(book(), QStringLiteral("拌机1的规格粉煤灰未设置对应原材！"));
    run(QStringLiteral(
        "insert into VuzDb.mm_usetmp_n values ('B2', '1', 'PB01', 'C30', 2, '水泥', 1, 1, '1', '01', '01')"));
    // One row more and the answer changes, although the row without a material is still there: the
    // count is settled before that row is reported.
    EXPECT_EQ(book(), QStringLiteral("拌机1的数据超过200000条！"));
    EXPECT_TRUE(lines().isEmpty());
}

}  // namespace
