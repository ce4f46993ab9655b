// Procedures of the system module: document numbers (CreateMaxNo), the audit dispatcher
// (AuditBill), the grid columns users save (Sys_ReadColWidth, Sys_RecColWidth) and the month
// close and re-open (SYS_AccountClose, SYS_AccountReopen).
#include "framework/db/storedproc.h"
#include "server/procs/audit.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>

using namespace torva;
using db::ParamDir;
using db::ParamType;
using db::StoredProc;

namespace {

// Checks the procedures from the caller's side: a test prepares rows through dm->dbcon, calls a
// procedure by name through StoredProc, then compares its output, its refusal text or the rows
// left in the tables. Each fixture hides the parameter list of its procedures behind a small
// helper, so the tests read as short calls such as maxNo or audit. Refusals arrive as DbError,
// which refusal() turns into text that can be compared. The date below is the default document
// date and appears in expected numbers as 240305 or 20240305.
const QDate kDay(2024, 3, 5);

// Texts compared as UTF-8, so a failure prints them readably.
std::string u8(const QString& s) {
    // Gives the test's failure output a std::string, since a QString would not print as readable
    // text there.
    return s.toStdString();
}
// Joins the items into one string, so a single comparison checks count, order and content
// together.
std::string u8(const QStringList& list) {
    return list.join(QStringLiteral(" | ")).toStdString();
}

// The message of the refusal, or "(accepted)".
template <typename F>
std::string refusal(F&& call) {
    // Catches DbError and nothing else, so another kind of exception still fails the test. A call
    // that goes through yields "(accepted)", which makes a missing refusal visible in the
    // comparison.
    try {
        call();
    } catch (const db::DbError& e) {
        return u8(e.message());
    }
    return "(accepted)";
}

class SysProcTest : public test::DbTest {
protected:
    // Inserts one numbering rule. The digits are a QVariant so that a test can store null as well
    // as a number. Table and field name the place where existing document numbers are looked up;
    // when they are left out, the rule has no such place.
    void addRule(const QString& caption, const QString& format, const QVariant& digits,
                 const QString& prefix = QStringLiteral("QG"), const QString& table = {},
                 const QString& field = {}) {
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, idformat, "
                           "lshlen) values (:c, :t, :f, :p, :fmt, :n)"),
            {{QStringLiteral("c"), caption},
             {QStringLiteral("t"), table},
             {QStringLiteral("f"), field},
             {QStringLiteral("p"), prefix},
             {QStringLiteral("fmt"), format},
             {QStringLiteral("n"), digits}}));
    }
    // The number comes back through the output parameter, so it can be read after execute() has
    // run. The date is a QVariant so that a test can pass a null date. A refusal leaves this
    // method as DbError, for the caller to handle.
    QString maxNo(const QString& caption, const QVariant& date = kDay,
                  const QString& factid = QStringLiteral("01")) {
        StoredProc p(dm->dbcon, QStringLiteral("CreateMaxNo"));
        p.addParam(QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input, caption);
        p.addParam(QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input, date);
        p.addParam(QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input, factid);
        p.addParam(QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output);
        p.execute();
        return p.value(QStringLiteral("@newmaxno")).toString();
    }
    // Makes the table that rules can point at and fills it with numbers as if documents had been
    // saved. Database errors go to the caller, which wraps the call in EXPECT_DB.
    void createDocTable(const QStringList& numbers) {
        dm->dbcon.exec(QStringLiteral("create table VuzDb.t_doc (billno varchar(20))"));
        for (const QString& n : numbers)
            dm->dbcon.exec(QStringLiteral("insert into t_doc (billno) values (:n)"),
                           {{QStringLiteral("n"), n}});
    }
};

TEST_F(SysProcTest, NumberFormatsGiveStemAndPaddedSerial) {
    struct Case {
        const char* format;
        // Null and 0 both give four digits, as in 2403050001, which is 240305 followed by 0001.
        // Other values are taken as they are: 1 gives the single digit in 202403051.
        QVariant digits;
        // The parts follow the order in the format. Factory 01, prefix QG, the date 20240305 and a
        // five-digit serial make 01QG2024030500001.
        const char* number;
    } cases[] = {
        {"流水号", 3, "001"},
        {"前缀+流水号", 3, "QG001"},
        {"厂别+流水号", 3, "01001"},
        {"厂别+前缀+流水号", 0, "01QG0001"},
        {"YYMMDD+流水号", QVariant(), "2403050001"},
        {"前缀+YYMMDD+流水号", 7, "QG24030500001"},
        {"厂别+YYMMDD+流水号", 3, "01240305001"},
        {"厂别+前缀+YYMMDD+流水号", 3, "01QG240305001"},
        {"YYYYMMDD+流水号", 1, "202403051"},
        {"厂别+YYYYMMDD+流水号", 3, "0120240305001"},
        {"厂别+前缀+YYYYMMDD+流水号", 5, "01QG2024030500001"},
    };
    int k = 0;
    for (const Case& c : cases) {
        // A new caption for each case gives each rule its own counter, so every expected number
        // ends in serial 1.
        const QString caption = QStringLiteral("规则%1").arg(++k);
        addRule(caption, QString::fromUtf8(c.format), c.digits);
        // The factory is passed with blanks around it while the expected numbers hold a plain 01,
        // so this also checks that the blanks are removed.
        EXPECT_DB(EXPECT_EQ(u8(maxNo(caption, kDay, QStringLiteral(" 01 "))), c.number) << c.format);
    }
}

TEST_F(SysProcTest, SerialsCountPerRuleAndStem) {
    addRule(QStringLiteral("请购单"), QStringLiteral("前缀+YYMMDD+流水号"), 3);
    addRule(QStringLiteral("订货单"), QStringLiteral("前缀+YYMMDD+流水号"), 3);
    const QDate next = kDay.addDays(1);
    QStringList drawn;
    // The order of the draws matters, and C++17 evaluates the operands of << from left to right.
    // The first day gives 001 and 002, the next day starts again at 001, and going back to the
    // first day continues with 003. The other rule has the same stem QG240305 but still starts at
    // 001.
    EXPECT_DB({
        drawn << maxNo(QStringLiteral("请购单")) << maxNo(QStringLiteral("请购单"))
              << maxNo(QStringLiteral("请购单"), next) << maxNo(QStringLiteral("请购单"))
              << maxNo(QStringLiteral("订货单"));
    });
    EXPECT_EQ(u8(drawn), "QG240305001 | QG240305002 | QG240306001 | QG240305003 | QG240305001");
}

// Numbers typed or imported before the counter existed are never drawn again: the first draw
// starts above the highest serial of the same stem and length, past values that only look alike.
TEST_F(SysProcTest, FirstDrawStartsAboveNumbersAlreadyInTheTable) {
    // For the rule with prefix QG and four digits, QG0003 is the highest number that fits. QG12345
    // has a digit too many and XX0009 has another stem; taking either into account would give a
    // wrong start.
    QStringList numbers{"QG0003", "QG0001", "QG12345", "XX0009", "ZZ9999"};
    // QGA000 to QGA119 have the stem QG and the same six characters as QG0003, and as text they
    // sort after it. Their tails, such as A119, are not serials, so a search that just took the
    // greatest text would stop at one of them.
    for (int i = 0; i < 120; ++i) numbers << QStringLiteral("QGA%1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_DB(createDocTable(numbers));
    addRule(QStringLiteral("请购单"), QStringLiteral("前缀+流水号"), 4, QStringLiteral("QG"),
            QStringLiteral("t_doc"), QStringLiteral("billno"));
    // This rule names its table with the schema and the one above without it; both spellings have
    // to be accepted.
    addRule(QStringLiteral("退货单"), QStringLiteral("前缀+流水号"), 4, QStringLiteral("ZZ"),
            QStringLiteral("VuzDb.t_doc"), QStringLiteral("billno"));
    // The highest fitting serial is 3, so the first draw gives 4.
    EXPECT_DB(EXPECT_EQ(u8(maxNo(QStringLiteral("请购单"))), "QG0004"));
    // QG0004 was drawn but not saved in t_doc, so the 5 can come from the counter alone and not
    // from a new look at the table.
    EXPECT_DB(EXPECT_EQ(u8(maxNo(QStringLiteral("请购单"))), "QG0005"));
    // ZZ9999 leaves no four-digit serial; the refusal keeps the counter where it was.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(refusal([&] { maxNo(QStringLiteral("退货单")); }),
                  "编号规则“退货单”的流水号已超过 4 位，请加大流水号长度");
}

TEST_F(SysProcTest, CreateMaxNoRefusals) {
    EXPECT_DB(createDocTable({QStringLiteral("QG0001")}));
    const char* badName = "表名或字段名不合法";
    // Each case spoils one part of an otherwise usable rule or call: the table or field name, the
    // format, the factory, the date or the length.
    struct Case {
        const char* format;
        const char* prefix;
        const char* table;
        // An empty field counts as a bad name when a table is given. With both empty, as in the
        // later cases, the rule gets past the name check and fails for its own reason.
        const char* field;
        QVariant date;
        // A factory of blanks counts as missing when the format asks for one.
        const char* factid;
        const char* message;
    } cases[] = {
        {"前缀+流水号", "QG", "t_doc; drop table t_doc", "billno", kDay, "01", badName},
        {"前缀+流水号", "QG", "t_doc where 1=1", "billno", kDay, "01", badName},
        {"前缀+流水号", "QG", "VuzDb.t_doc.x", "billno", kDay, "01", badName},
        {"前缀+流水号", "QG", "\"t_doc\"", "billno", kDay, "01", badName},
        {"前缀+流水号", "QG", "t_doc", "billno)--", kDay, "01", badName},
        {"前缀+流水号", "QG", "t_doc", "", kDay, "01", badName},
        {"", "QG", "", "", kDay, "01", "编号格式“”无效"},
        {"前缀+流水号+前缀", "QG", "", "", kDay, "01", "编号格式“前缀+流水号+前缀”无效"},
        {"月份+流水号", "QG", "", "", kDay, "01", "编号格式“月份+流水号”无效"},
        {"厂别+流水号", "QG", "", "", kDay, " ", "需要厂别"},
        {"前缀+YYYYMMDD+流水号", "QG", "", "", QVariant(), "01", "需要单据日期"},
        {"前缀+流水号", "ABCDEFGHIJKLMNOPQ", "", "", kDay, "01", "编号超过 20 位"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const QString caption = QStringLiteral("坏规则%1").arg(++k);
        addRule(caption, QString::fromUtf8(c.format), 4, QString::fromUtf8(c.prefix),
                QString::fromUtf8(c.table), QString::fromUtf8(c.field));
        const std::string message = refusal([&] { maxNo(caption, c.date, QString::fromUtf8(c.factid)); });
        // A search for part of the text is enough here, because the case lists the telling part of
        // the message and not necessarily all of it. The whole message is printed on failure.
        EXPECT_NE(message.find(c.message), std::string::npos)
            << c.format << " " << c.table << ": " << message;
    }
    EXPECT_EQ(refusal([&] { maxNo(QStringLiteral("无此规则")); }), "没有设置“无此规则”的编号规则");
    // This is the longest number that fits: a prefix of 17 characters and three digits make
    // exactly 20. The last case above has the same prefix with four digits, which makes 21 and is
    // refused.
    addRule(QStringLiteral("二十位"), QStringLiteral("前缀+流水号"), 3, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    EXPECT_DB(EXPECT_EQ(u8(maxNo(QStringLiteral("二十位"))), "ABCDEFGHIJKLMNOPQ001"));
    // The count works only while t_doc still exists, and a result of 1 shows that the refused
    // table names changed nothing in it.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from t_doc")).toInt(), 1);
}

// Two workstations drawing from one rule at once: every number once, none skipped, and the
// counter created under contention still starts above the number already in the table.
TEST_F(SysProcTest, TwoProcessesDrawDistinctNumbers) {
    // The existing number fixes the start: the two processes together must begin at QG0004,
    // whichever of them draws first.
    EXPECT_DB(createDocTable({QStringLiteral("QG0003")}));
    addRule(QStringLiteral("请购单"), QStringLiteral("前缀+流水号"), 4, QStringLiteral("QG"),
            QStringLiteral("t_doc"), QStringLiteral("billno"));
    // The helper program is expected in the same directory as the test program.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("numberdraw"));
    QStringList args{QStringLiteral("--server"),  settings.server,
                     QStringLiteral("--sysdb"),   settings.sysDb,
                     QStringLiteral("--bizdb"),   settings.bizDb,
                     QStringLiteral("--user"),    settings.user,
                     QStringLiteral("--caption"), QStringLiteral("请购单"),
                     QStringLiteral("--date"),    kDay.toString(QStringLiteral("yyyyMMdd")),
                     QStringLiteral("--count"),   QStringLiteral("200")};
    // The database name is passed for PostgreSQL only; on another engine the option is left out.
    if (test::onPostgres())
        args << QStringLiteral("--pgdatabase") << settings.pgDatabase;
    // Setting an environment on a QProcess replaces the inherited one, so the password is added to
    // a copy of the current environment. That keeps it off the command line, and the children
    // still find what else they need there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVA_DB_PASSWORD"), settings.password);
    QProcess first, second;
    // Both processes are started before either is waited for. Waiting inside this loop would run
    // them one after the other, and they would not compete for the counter.
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(env);
        p->start(program, args);
    }
    QStringList numbers;
    for (QProcess* p : {&first, &second}) {
        // The wait is at most two minutes for each process. A timeout ends the test here, since
        // the counts below would mean nothing with part of the output.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& line :
             QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            numbers << line;
        }
    }
    // 400 distinct numbers from QG0004 to QG0403 are exactly the serials 4 to 403.
    numbers.sort();
    EXPECT_EQ(numbers.size(), 400);
    // The set drops duplicates, so equal sizes mean that no number was drawn twice.
    EXPECT_EQ(numbers.size(), qsizetype(QSet<QString>(numbers.begin(), numbers.end()).size()));
    // value() gives an empty string when the list is too short, so a failed run is reported as a
    // mismatch instead of an access outside the list.
    EXPECT_EQ(u8(numbers.value(0)), "QG0004");
    EXPECT_EQ(u8(numbers.value(399)), "QG0403");
}

// Tests the dispatcher with two captions registered for the purpose and a small table of two
// bills, so no real document type is involved.
class AuditBillTest : public test::DbTest {
protected:
    // Runs once for the whole suite, because the registered actions do not belong to a single
    // test. The second action has a table name with an alias, "t_bill x"; registering it is
    // accepted, and the refusal comes when a bill is audited through it.
    static void SetUpTestSuite() {
        server::procs::registerAuditAction(
            QStringLiteral("测试收货单"),
            server::procs::auditStampAction(QStringLiteral("t_bill"), QStringLiteral("billno")));
        server::procs::registerAuditAction(
            QStringLiteral("测试坏单据"),
            server::procs::auditStampAction(QStringLiteral("t_bill x"), QStringLiteral("billno")));
    }
    // The base SetUp has to come first, since the statements below use dm->dbcon. The placeholder
    // @DATETIME is replaced to suit the engine in use, so one table definition serves them all.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(
            QStringLiteral(
                "create table VuzDb.t_bill (billno varchar(20), isaudit varchar(1), Auditdate @DATETIME)"),
            dm->dbcon.engine())));
        // The two bills cover both forms of "not audited": B1 holds '0' and B2 holds null.
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("insert into t_bill (billno, isaudit) values ('B1', '0'), ('B2', null)")));
    }
    // The caption selects the registered action, and the type is Y to audit or N to take the audit
    // back. Refusals pass through to the caller as DbError.
    void audit(const QString& caption, const QString& billNo, const QString& type) {
        StoredProc p(dm->dbcon, QStringLiteral("AuditBill"));
        p.addParam(QStringLiteral("@frmname"), ParamType::Text, 50, ParamDir::Input, caption);
        p.addParam(QStringLiteral("@BillNo"), ParamType::Text, 20, ParamDir::Input, billNo);
        p.addParam(QStringLiteral("@Type"), ParamType::Text, 20, ParamDir::Input, type);
        p.execute();
    }
    // isaudit and whether Auditdate is set, e.g. "1 dated".
    std::string stamps(const QString& billNo) {
        // The bill must exist, because its first row is read without a check. A null isaudit would
        // show as empty text before the word about the date.
        const db::ResultSet rs =
            dm->dbcon.select(QStringLiteral("select isaudit, Auditdate from t_bill where billno = :b"),
                             {{QStringLiteral("b"), billNo}});
        return u8(rs.rows.at(0).at(0).toString()) + (rs.rows.at(0).at(1).isNull() ? " undated" : " dated");
    }
};

TEST_F(AuditBillTest, AuditsAndUnauditsWithStamps) {
    const QString doc = QStringLiteral("测试收货单");
    EXPECT_DB(audit(doc, QStringLiteral("B1"), QStringLiteral("Y")));
    EXPECT_EQ(stamps(QStringLiteral("B1")), "1 dated");
    // Taking the audit back sets isaudit to '0' and clears the date, so the bill looks as it did
    // at the start.
    EXPECT_DB(audit(doc, QStringLiteral("B1"), QStringLiteral("N")));
    EXPECT_EQ(stamps(QStringLiteral("B1")), "0 undated");
    EXPECT_DB(audit(doc, QStringLiteral("B2"), QStringLiteral("Y")));  // never audited: isaudit still empty
    EXPECT_EQ(stamps(QStringLiteral("B2")), "1 dated");
}

TEST_F(AuditBillTest, Refusals) {
    const QString doc = QStringLiteral("测试收货单");
    // B2 must be audited before the cases run, because one of them expects a second audit to be
    // refused. B1 stays unaudited for the case that tries to take an audit back.
    EXPECT_DB(audit(doc, QStringLiteral("B2"), QStringLiteral("Y")));
    struct Case {
        QString caption;
        const char* billNo;
        const char* type;
        const char* message;
    } cases[] = {
        {QStringLiteral("无此单据"), "B1", "Y", "单据“无此单据”没有设置审核处理"},
        {doc, "B1", "X", "审核类型应为 Y 或 N，不能是“X”"},
        {doc, "B1", "", "审核类型应为 Y 或 N，不能是“”"},
        {doc, "", "Y", "没有单据号，不能审核"},
        {doc, "B9", "Y", "单据 B9 不存在"},
        {doc, "B2", "Y", "单据 B2 已审核，不能再审核"},
        {doc, "B1", "N", "单据 B1 未审核，不能取消审核"},
        {QStringLiteral("测试坏单据"), "B1", "Y", "审核处理的表名或字段名不合法：t_bill x.billno"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal([&] { audit(c.caption, QString::fromUtf8(c.billNo), QString::fromUtf8(c.type)); }),
                  c.message);
    // After all the refusals both bills must be as they were before the cases ran.
    EXPECT_EQ(stamps(QStringLiteral("B1")), "0 undated");
    EXPECT_EQ(stamps(QStringLiteral("B2")), "1 dated");
}

class ColWidthTest : public test::DbTest {
protected:
    // Stores one grid column. The width is passed as text, so the procedure itself has to check
    // that it is a number.
    void save(const QString& userid, const QString& frm, const QString& col, const QString& field,
              const QString& width, const QString& type = QStringLiteral("String")) {
        StoredProc p(dm->dbcon, QStringLiteral("Sys_RecColWidth"));
        p.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input, userid);
        p.addParam(QStringLiteral("@frmName"), ParamType::Text, 50, ParamDir::Input, frm);
        p.addParam(QStringLiteral("@colName"), ParamType::Text, 50, ParamDir::Input, col);
        p.addParam(QStringLiteral("@colField"), ParamType::Text, 50, ParamDir::Input, field);
        p.addParam(QStringLiteral("@colDataType"), ParamType::Text, 50, ParamDir::Input, type);
        p.addParam(QStringLiteral("@colWidth"), ParamType::Text, 20, ParamDir::Input, width);
        p.execute();
    }
    // This procedure answers with rows, so it is started with open() and its result is taken over,
    // where save() uses execute().
    db::ResultSet read(const QString& userid, const QString& frm) {
        StoredProc p(dm->dbcon, QStringLiteral("Sys_ReadColWidth"));
        p.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input, userid);
        p.addParam(QStringLiteral("@frmName"), ParamType::Text, 50, ParamDir::Input, frm);
        p.open();
        return p.takeResult();
    }
    // The read rows as "caption:field:type:width:visible:footer" lines.
    static std::string lines(const db::ResultSet& rs) {
        QStringList out;
        const QStringList names{"colName", "colField", "colDataType", "colWidth", "visible", "colFooter"};
        for (const db::Row& row : rs.rows) {
            QStringList cells;
            for (const QString& name : names) {
                // Columns are found by name, so their order in the result does not matter. A
                // missing column shows as "?", which keeps it apart from a null or empty value.
                const int i = rs.indexOf(name);
                cells << (i < 0 ? QStringLiteral("?") : row[size_t(i)].toString());
            }
            out << cells.join(QLatin1Char(':'));
        }
        return u8(out);
    }
};

// User, form and caption identify the row. The second save changes field, type and width for the
// same three, so the count must stay at 1.
TEST_F(ColWidthTest, SavingAgainUpdatesTheRowAndKeepsItsFlags) {
    const QString frm = QStringLiteral("TfrmDMmaterial.grdMain");
    EXPECT_DB(save(QStringLiteral("0001"), frm, QStringLiteral("物料名称"), QStringLiteral("matname"),
                   QStringLiteral("80")));
    // Visibility and footer are not parameters of the saving procedure, so they are set directly.
    // The second save must leave them alone.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Sys_ColumnWidth set visible = '0', colFooter = '合计'")));
    // The blanks around the width must be gone when it is read back as 120.
    EXPECT_DB(save(QStringLiteral("0001"), frm, QStringLiteral("物料名称"), QStringLiteral("matspec"),
                   QStringLiteral(" 120 "), QStringLiteral("Float")));
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from Sys_ColumnWidth")).toInt(), 1);
    EXPECT_DB(EXPECT_EQ(lines(read(QStringLiteral("0001"), frm)), "物料名称:matspec:Float:120:0:合计"));
}

TEST_F(ColWidthTest, ReadGivesTheUsersColumnsOfTheFormInSavedOrder) {
    const QString frm = QStringLiteral("TfrmDMmaterial.grdMain");
    // The rows of user 0002 and of the other form must not show up in the result. The last save
    // changes the first column again, from 60 to 65, and that column has to keep its first place.
    // The width 0 is a valid one.
    EXPECT_DB({
        save(QStringLiteral("0001"), frm, QStringLiteral("规格"), QStringLiteral("matspec"),
             QStringLiteral("60"));
        save(QStringLiteral("0002"), frm, QStringLiteral("规格"), QStringLiteral("matspec"),
             QStringLiteral("99"));
        save(QStringLiteral("0001"), frm, QStringLiteral("编号"), QStringLiteral("matid"),
             QStringLiteral("70"));
        save(QStringLiteral("0001"), QStringLiteral("TfrmOther.grdMain"), QStringLiteral("编号"),
             QStringLiteral("x"), QStringLiteral("10"));
        save(QStringLiteral("0001"), frm, QStringLiteral("名称"), QStringLiteral("matname"),
             QStringLiteral("0"));
        save(QStringLiteral("0001"), frm, QStringLiteral("规格"), QStringLiteral("matspec"),
             QStringLiteral("65"));
    });
    // Each line ends with the values a new row gets without being told: visible is 1 and the
    // footer is empty.
    EXPECT_DB(EXPECT_EQ(lines(read(QStringLiteral("0001"), frm)),
                        "规格:matspec:String:65:1: | 编号:matid:String:70:1: | 名称:matname:String:0:1:"));
    // A user who has saved nothing gets an empty result, not an error.
    EXPECT_DB(EXPECT_TRUE(read(QStringLiteral("0003"), frm).rows.empty()));
}

TEST_F(ColWidthTest, WidthThatIsNotAWholeNumberIsRefused) {
    // The values cover a fraction, plain letters, an empty text, a negative number and a number
    // with a unit.
    for (const char* width : {"12.5", "abc", "", "-1", "8px"})
        EXPECT_EQ(refusal([&] {
                      save(QStringLiteral("0001"), QStringLiteral("F"), QStringLiteral("A"),
                           QStringLiteral("a"), QString::fromUtf8(width));
                  }),
                  u8(QStringLiteral("列宽“%1”不是有效的整数").arg(QString::fromUtf8(width))));
    // A refused width must not leave a row behind, not even one without a width.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from Sys_ColumnWidth")).toInt(), 0);
}

class PeriodProcTest : public test::DbTest {
protected:
    // Closing and re-opening take the same parameters, so the procedure's name is an argument
    // here. System code and company are fixed, and row() looks for the same system code.
    void run(const char* procedure, const QString& month, const QString& factid = QStringLiteral("01"),
             const QString& updid = QStringLiteral("0007")) {
        StoredProc p(dm->dbcon, QString::fromLatin1(procedure));
        p.addParam(QStringLiteral("@factid"), ParamType::Text, 6, ParamDir::Input, factid);
        p.addParam(QStringLiteral("@sysCode"), ParamType::Text, 6, ParamDir::Input, QStringLiteral("MMS"));
        p.addParam(QStringLiteral("@cayymm"), ParamType::Text, 6, ParamDir::Input, month);
        p.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, QStringLiteral("01"));
        p.addParam(QStringLiteral("@updid"), ParamType::Text, 10, ParamDir::Input, updid);
        p.execute();
    }
    // bdate, edate, closed, compid, updid, updtime of the factory's month.
    db::Row row(const QString& month, const QString& factid = QStringLiteral("01")) {
        // Gives an empty row when the month has none. Callers therefore check for size 6 before
        // they use an index, and size 0 shows that no row exists.
        db::ResultSet rs;
        EXPECT_DB(
            rs = dm->dbcon.select(
                QStringLiteral("select bdate, edate, closed, compid, updid, updtime from SYS_CloseAccount "
                               "where factid = :f and syscode = 'MMS' and cayymm = :m"),
                {{QStringLiteral("f"), factid}, {QStringLiteral("m"), month}}));
        return rs.rows.empty() ? db::Row() : rs.rows.front();
    }
};

TEST_F(PeriodProcTest, CloseCreatesAMissingMonthAndStampsAnExistingOne) {
    // A month without a row gets one spanning the month, a leap February included.
    EXPECT_DB(run("SYS_AccountClose", QStringLiteral("202802"), QStringLiteral("09")));
    db::Row r = row(QStringLiteral("202802"), QStringLiteral("09"));
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].toDateTime(), QDateTime(QDate(2028, 2, 1), QTime(0, 0)));
    EXPECT_EQ(r[1].toDateTime(), QDateTime(QDate(2028, 2, 29), QTime(0, 0)));
    EXPECT_EQ(r[2].toString(), QStringLiteral("1"));
    EXPECT_EQ(r[3].toString(), QStringLiteral("01"));
    EXPECT_EQ(r[4].toString(), QStringLiteral("0007"));
    EXPECT_FALSE(r[5].isNull());

    // An open month keeps its days and is closed by the later user.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The start date is moved to 1 January 2000, a day that could not come from working out the
    // current month. If it is still there after the close, the existing row was kept.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update SYS_CloseAccount set bdate = :b where factid = '01' and "
                       "cayymm = :m"),
        {{QStringLiteral("b"), QDateTime(QDate(2000, 1, 1), QTime(0, 0))}, {QStringLiteral("m"), month}}));
    EXPECT_DB(run("SYS_AccountClose", month, QStringLiteral("01"), QStringLiteral("0008")));
    r = row(month);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].toDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(r[2].toString(), QStringLiteral("1"));
    EXPECT_EQ(r[4].toString(), QStringLiteral("0008"));
    // The count shows that closing changed the existing row and did not add a second one.
    EXPECT_EQ(dm->dbcon
                  .scalar(QStringLiteral("select count(*) from SYS_CloseAccount where cayymm = :m"),
                          {{QStringLiteral("m"), month}})
                  .toInt(),
              1);
}

TEST_F(PeriodProcTest, ReopenOpensOnlyAClosedMonth) {
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The current month is still open here, and a month without a row gets the same message below.
    EXPECT_EQ(refusal([&] { run("SYS_AccountReopen", month); }), "该月未关帐，不能反关帐！");
    EXPECT_EQ(refusal([&] { run("SYS_AccountReopen", QStringLiteral("203507")); }),
              "该月未关帐，不能反关帐！");
    EXPECT_EQ(row(QStringLiteral("203507")).size(), 0u) << "no row is made";

    // The month has to be closed first, because re-opening accepts no other state.
    EXPECT_DB(run("SYS_AccountClose", month));
    EXPECT_DB(run("SYS_AccountReopen", month, QStringLiteral("01"), QStringLiteral("0009")));
    const db::Row r = row(month);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[2].toString(), QStringLiteral("0"));
    // Re-opening records its own user, so 0009 replaces the user who closed the month.
    EXPECT_EQ(r[4].toString(), QStringLiteral("0009"));
    // The first re-open has set closed to '0', so a second one is refused like the attempt at the
    // start.
    EXPECT_EQ(refusal([&] { run("SYS_AccountReopen", month); }), "该月未关帐，不能反关帐！");
}

TEST_F(PeriodProcTest, MonthThatIsNotYearAndMonthIsRefused) {
    // Months 00 and 13 lie just outside the valid range, and "2026-1" has the right length but is
    // not all digits. No value is longer than the six characters of the parameter.
    for (const char* month : {"", "2026", "202600", "202613", "2026-1", "abcdef", "20261"})
        for (const char* procedure : {"SYS_AccountClose", "SYS_AccountReopen"})
            EXPECT_EQ(refusal([&] { run(procedure, QString::fromLatin1(month)); }),
                      u8(QStringLiteral("期别“%1”不是有效的年月（yyyyMM）").arg(QString::fromLatin1(month))))
                << procedure << " " << month;
    // Counts closed months of every factory, so a close that went through in spite of its bad
    // month would be noticed.
    EXPECT_EQ(
        dm->dbcon.scalar(QStringLiteral("select count(*) from SYS_CloseAccount where closed = '1'")).toInt(),
        0);
}

}  // namespace
