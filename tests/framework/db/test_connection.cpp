// The connection on the real engine: two-part names, portable functions, types, transactions.
#include "framework/db/bulkrun.h"
#include "server/server.h"
#include "tests/support/testdb.h"

#include <ctime>
#include <optional>

using namespace torva;
using db::Params;

namespace {

// Fixture that adds one empty table, t_conn, to the databases DbTest sets up. The tests below
// count exact rows in it, so they rely on starting from a table nobody has filled, and tests that
// need other shapes create their own tables first.
class ConnectionTest : public test::DbTest {
protected:
    // The base SetUp has to come first, since the line after it already uses dm and its open
    // connection.
    void SetUp() override {
        DbTest::SetUp();
        // portableTypes replaces markers such as @AUTOID and @DATETIME for the engine it is given,
        // so one statement text serves whichever engine the connection reports. The code column is
        // the one not-null column the error tests lean on.
        EXPECT_DB(dm->dbcon.exec(server::portableTypes(
            QStringLiteral(
                "create table VuzDb.t_conn (id @AUTOID, code varchar(20) not null, qty numeric(18,4), "
                "n integer, stamp @DATETIME)"),
            dm->dbcon.engine())));
    }
    // Hands out a reference to the fixture's one business connection, so transactions, error
    // handlers and inserts made through separate calls all act on the same session.
    db::Connection& biz() { return dm->dbcon; }
};

TEST_F(ConnectionTest, ReachesBothDatabasesByTwoPartAndPlainNames) {
    // This count rests on parameter rows the test database already holds, because the test inserts
    // none itself.
    EXPECT_EQ(biz().scalar(QStringLiteral("select count(*) from VuzSys.SYS_Parm where ParmNo <= 9")).toInt(),
              9);
    EXPECT_EQ(biz()
                  .scalar(QStringLiteral("select count(*) from VDv_parm where PEnName = :n"),
                          Params{{QStringLiteral("n"), QStringLiteral("DM_BatchNumber_Type")}})
                  .toInt(),
              1);
    // Written under its plain name here and counted through the other connection under its
    // two-part name, so both spellings have to reach the same table. No transaction is open, so
    // the row is visible to the second connection at once.
    biz().exec(QStringLiteral("insert into t_conn (code) values ('A')"));
    EXPECT_EQ(dm->conSys.scalar(QStringLiteral("select count(*) from VuzDb.t_conn")).toInt(), 1);
}

TEST_F(ConnectionTest, PortableFunctionsAndCaseInsensitiveSearch) {
    biz().exec(QStringLiteral("insert into t_conn (code) values ('ABCdef')"));
    // The stored text is 'ABCdef' and the pattern is 'abc%', so the row is found only when like
    // ignores case. From that row left gives 'ABC' and right gives 'ef'.
    const db::ResultSet rs = biz().select(
        QStringLiteral("select left(code, 3), right(code, 2), getdate() from t_conn where code like :p"),
        Params{{QStringLiteral("p"), QStringLiteral("abc%")}});
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("ABC"));
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("ef"));
    // getdate() may come back as a date-time or as text. For the text form the blank between date
    // and time becomes the T of the ISO form before parsing, and this reading is used only when
    // the value's own conversion below is not valid.
    const QDateTime now = QDateTime::fromString(
        rs.rows[0][2].toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    const QDateTime asValue = rs.rows[0][2].toDateTime();
    const QDateTime server = asValue.isValid() ? asValue : now;
    ASSERT_TRUE(server.isValid()) << qPrintable(rs.rows[0][2].toString());
    // The difference is taken without its sign, so the server's clock may be up to a minute ahead
    // or behind. A time given in UTC would miss this by hours wherever the local zone is hours
    // away from it.
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(ConnectionTest, ValuesComeBackWithTheirTypes) {
    // The 250 milliseconds are there so that a driver or column dropping fractions of a second
    // makes the comparison of stamps fail.
    const QDateTime stamp(QDate(2026, 12, 15), QTime(8, 30, 5, 250));
    biz().exec(QStringLiteral("insert into t_conn (code, qty, n, stamp) values (:c, :q, :n, :s)"),
               Params{{QStringLiteral("c"), QStringLiteral("混凝土C30")},
                      {QStringLiteral("q"), 12.5},
                      {QStringLiteral("n"), 7},
                      {QStringLiteral("s"), stamp}});
    // Only code is given, so qty, n and stamp stay NULL in this second row; the isNull checks
    // below read it as rows[1].
    biz().exec(QStringLiteral("insert into t_conn (code) values ('empty')"));
    const db::ResultSet rs =
        biz().select(QStringLiteral("select code, qty, n, stamp, id from t_conn order by id"));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0], QVariant(QStringLiteral("混凝土C30")));
    EXPECT_EQ(rs.rows[0][1].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.rows[0][1].toDouble(), 12.5);
    // The value was bound as an int but integers are read back as 64-bit ones, so code that tests
    // the type of a cell must expect LongLong.
    EXPECT_EQ(rs.rows[0][2].typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.rows[0][3].toDateTime(), stamp);
    EXPECT_TRUE(rs.rows[1][1].isNull());
    EXPECT_TRUE(rs.rows[1][3].isNull());
    EXPECT_EQ(rs.columns[0].table.toLower(), QStringLiteral("t_conn"));
    const db::TableInfo& info = biz().tableInfo(QStringLiteral("t_conn"));
    // The create statement names no primary key of its own; it is the text put in for @AUTOID that
    // makes id both the key and the column the database numbers.
    EXPECT_EQ(info.primaryKey, QStringList{QStringLiteral("id")});
    EXPECT_EQ(info.autoColumn, QStringLiteral("id"));
}

// Values bound by position are stored as the same values bound by name are, nulls of any type as
// NULL (a plant's empty number arrives as a typed null).
TEST_F(ConnectionTest, ValuesBoundByPositionAreStoredAsNamedOnes) {
    const QString insert = QStringLiteral("insert into t_conn (code, qty, n) values (:c, :q, :n)");
    // Values stand in the order of the placeholders :c, :q, :n. The second row holds nulls that
    // still carry a type, the third an untyped null and an int where the first row had a
    // qlonglong, so one statement text meets different kinds of value from run to run.
    const std::vector<std::vector<QVariant>> rows = {
        {QStringLiteral("混凝土"), 2.5, qlonglong(3)},
        {QStringLiteral("typed"), QVariant(QMetaType::fromType<double>()),
         QVariant(QMetaType::fromType<qlonglong>())},
        {QStringLiteral("plain"), QVariant(), QVariant(7)}};
    for (const auto& row : rows) EXPECT_DB(db::execValues(biz(), insert, row));
    const db::ResultSet rs = biz().select(QStringLiteral("select code, qty, n from t_conn order by id"));
    ASSERT_EQ(rs.rows.size(), rows.size());
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("混凝土"));
    EXPECT_DOUBLE_EQ(rs.rows[0][1].toDouble(), 2.5);
    EXPECT_EQ(rs.rows[0][2].toLongLong(), 3);
    EXPECT_TRUE(rs.rows[1][1].isNull());
    EXPECT_TRUE(rs.rows[1][2].isNull());
    EXPECT_TRUE(rs.rows[2][1].isNull());
    EXPECT_EQ(rs.rows[2][2].toLongLong(), 7);
}

// A batch runs its statements in the order they were added and keeps them all, over more rounds
// of answers than one. Its first failing statement is reported with the engine's message and its
// own text, by finish() or at the latest by the connection's next statement; once rolled back
// nothing of that batch stays and the connection serves the next statement.
TEST_F(ConnectionTest, BatchKeepsItsOrderAndReportsItsFirstError) {
    const QString insert = QStringLiteral("insert into t_conn (code, n) values (:c, :n)");
    const QString bump = QStringLiteral("update t_conn set qty = coalesce(qty, 0) + 1 where n = :n");
    // The condition is pasted into the statement as it stands, which suits the fixed texts passed
    // below. Being a statement of its own, a call also collects what an unfinished batch still has
    // to answer.
    const auto count = [this](const char* where) {
        return biz()
            .scalar(QStringLiteral("select count(*) from t_conn where ") + QLatin1String(where))
            .toInt();
    };
    {
        // Declared before the batch so that it is destroyed after it: when an error unwinds the
        // block, the batch goes first and the rollback follows.
        db::Transaction t(biz());
        db::ValuesBatch batch(biz());
        for (int i = 0; i < 1500; ++i) {
            batch.add(insert, {QStringLiteral("c%1").arg(i), i});
            // True for 0, 100 and so on up to 1400, so 15 updates are mixed in among the 1500
            // inserts. Each raises the qty of the row added just before it from NULL to 1; run
            // ahead of its insert it would find no row and qty would stay NULL.
            if (i % 100 == 0)
                batch.add(bump, {i});  // meets the row just inserted
        }
        // Finishing before the commit brings out a failure in the last statements while the
        // transaction can still be rolled back.
        batch.finish();
        t.commit();
    }
    EXPECT_EQ(count("n >= 0"), 1500);
    EXPECT_EQ(count("qty = 1 and n % 100 = 0"), 15);
    // The first pass learns of the failure from finish(), the second leaves the batch unfinished
    // and lets an ordinary select run into it.
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "read by the next statement");
        // Lives outside the try block so the error can be examined after the transaction and the
        // batch are gone, which is when the rollback has been done.
        std::optional<db::DbError> failed;
        try {
            db::Transaction t(biz());
            db::ValuesBatch batch(biz());
            // Row 700 binds a null to the not-null code column. The n values run from 5000 to
            // 5999, apart from the 0 to 1499 stored earlier, so the two groups can be counted
            // separately afterwards.
            for (int i = 0; i < 1000; ++i)
                batch.add(insert, {i == 700 ? QVariant() : QVariant(QStringLiteral("x")), 5000 + i});
            if (finished)
                batch.finish();
            else
                count("n >= 0");
            t.commit();
        } catch (const db::DbError& e) {
            failed = e;
        }
        ASSERT_TRUE(failed);
        EXPECT_FALSE(failed->message().isEmpty());
        EXPECT_TRUE(failed->sql().contains(QLatin1String("insert into t_conn"))) << qPrintable(failed->sql());
        // The 700 rows ahead of the failing one must be gone too, while the next count still finds
        // the 1500 committed before. Both counts also show that the connection answers again after
        // the failure.
        EXPECT_EQ(count("n >= 5000"), 0);
        EXPECT_EQ(count("n >= 0"), 1500);
    }
}

// A bound double meets a numeric column as the decimal it was typed as, not as the seventeen
// digits of its nearest double (0.9 would be above 0.9).
TEST_F(ConnectionTest, BoundDoublesCompareWithNumericsAsTheirDecimals) {
    for (const double qty : {0.9, 0.4, 1.1, 3.6, 0.7, 12.3}) {
        // Leaves a single row for each value, so the counts below can only be 1 or 0.
        biz().exec(QStringLiteral("delete from t_conn"));
        biz().exec(QStringLiteral("insert into t_conn (code, qty) values ('q', :q)"),
                   Params{{QStringLiteral("q"), qty}});
        // Each select uses one of the two values and ignores the other. The second adds the
        // negated value to the column: 0.9 and -0.9 must give 0, whereas a bound value a trace
        // beyond -0.9 would push the sum below 0 and the count to 0.
        const Params p{{QStringLiteral("q"), qty}, {QStringLiteral("d"), -qty}};
        EXPECT_EQ(biz().scalar(QStringLiteral("select count(*) from t_conn where qty = :q"), p).toInt(), 1)
            << qty;
        EXPECT_EQ(biz().scalar(QStringLiteral("select count(*) from t_conn where qty + :d >= 0"), p).toInt(),
                  1)
            << qty;
    }
}

// Text handed over as UTF-8 bytes (as selectEachUtf8 reads a text column) and bound as marked is
// stored as the same text bound as a QString is; bytes that are not UTF-8 as QString reads them;
// an unmarked array stays a blob.
TEST_F(ConnectionTest, TextBoundAsItsBytesIsStoredAsTheSameText) {
    EXPECT_DB(biz().exec(server::portableTypes(
        QStringLiteral("create table VuzDb.t_bytes (id integer, code varchar(20), pic @BLOB)"),
        biz().engine())));
    const QString insert = QStringLiteral("insert into t_bytes (id, code, pic) values (:i, :c, :p)");
    // The literal is split in two because B is a hexadecimal digit, and written in one piece it
    // would be read as part of the \xfe escape.
    const QByteArray bad(
        "A\xff\xfe"
        "B");
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    const QByteArray picture("\x00\x01\xff", 3);
    const std::vector<std::vector<QVariant>> rows = {
        {qlonglong(1), QStringLiteral("混凝土C30").toUtf8(), picture},
        {qlonglong(2), QByteArray(""), QVariant()},
        {qlonglong(3), bad, QVariant()}};
    // One flag goes with each value, and true says that its bytes are text. Here only code is
    // marked, so the picture keeps its raw bytes.
    for (const auto& row : rows) EXPECT_DB(db::execValues(biz(), insert, row, {false, true, false}));
    EXPECT_DB(db::execValues(biz(), insert, {qlonglong(4), QStringLiteral("混凝土C30"), QVariant()},
                             {false, false, false}));
    // One flag for three values is refused outright, and nothing is stored for id 5: the select
    // below still finds four rows.
    EXPECT_THROW(db::execValues(biz(), insert, {qlonglong(5), QVariant(), QVariant()}, {false}),
                 std::invalid_argument);
    const db::ResultSet rs = biz().select(QStringLiteral("select code, pic from t_bytes order by id"));
    ASSERT_EQ(rs.rows.size(), 4u);
    EXPECT_EQ(rs.rows[0][0], QVariant(QStringLiteral("混凝土C30")));
    EXPECT_EQ(rs.rows[0][1].toByteArray(), picture);
    EXPECT_EQ(rs.rows[1][0].toString(), QString());
    // An empty and a null QString compare equal, so the line above cannot tell them apart. This
    // one makes sure that an empty marked array was stored as empty text and not as NULL.
    EXPECT_FALSE(rs.rows[1][0].isNull());
    // Bytes that are not valid UTF-8 become replacement characters, so the original array cannot
    // be got back from this column.
    EXPECT_EQ(rs.rows[2][0].toString(), QString::fromUtf8(bad));
    EXPECT_EQ(rs.rows[3][0], rs.rows[0][0]);
    // Rows 1 and 4 were bound as bytes and as a QString. Finding both with one bound text shows
    // they are equal inside the database too, not just after reading.
    EXPECT_EQ(biz()
                  .scalar(QStringLiteral("select count(*) from t_bytes where code = :c"),
                          {{QStringLiteral("c"), QStringLiteral("混凝土C30")}})
                  .toInt(),
              2);
}

// Local date-times are built from the day's zone offset; around a change of the zone's offset
// they must still be the local time the text names, as Qt builds it from the wall time.
TEST_F(ConnectionTest, DateTimesAreTheLocalTimeTheTextNamesAcrossZoneChanges) {
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing; the end of the test uses this to put back the right state.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ for its local time conversions through this call, so it
    // has to follow each change of the variable.
    tzset();
    struct Case {
        QDate date;
        QTime time;
    };
    std::vector<Case> cases = {
        {QDate(2024, 3, 31), QTime(1, 59, 59, 999)},  // the hour before the clocks go forward
        {QDate(2024, 3, 31), QTime(2, 30)},           // a wall time that does not exist
        {QDate(2024, 3, 31), QTime(3, 0)},
        {QDate(2024, 10, 27), QTime(2, 30, 0, 500)},  // a wall time that exists twice
        {QDate(2024, 10, 27), QTime(3, 0)},
        {QDate(2024, 10, 27), QTime(23, 59, 59, 999)},
        {QDate(2024, 2, 29), QTime(0, 0)},
        {QDate(2024, 2, 29), QTime(0, 0, 0, 1)},  // beside a midnight the reader keeps
        {QDate(2024, 2, 29), QTime(0, 0)},
        {QDate(2024, 10, 27), QTime(0, 0)},
        {QDate(2024, 12, 31), QTime(23, 59, 59, 999)},
    };
    // More days than the reader keeps, in and out of summer time, between the cases above.
    for (int d = 0; d < 150; ++d)
        cases.push_back({QDate(2024, 2, 1).addDays(d * 2), QTime(12, d % 60, 7, d)});
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[(k * 7) % cases.size()];  // days interleaved
        // The stamp goes in as text with milliseconds and not as a QDateTime, so no zone
        // conversion on the way in can hide or cancel one made while reading.
        biz().exec(QStringLiteral("insert into t_conn (code, stamp) values (:c, :s)"),
                   Params{{QStringLiteral("c"), QString::number(k)},
                          {QStringLiteral("s"), QString(c.date.toString(Qt::ISODate) + QLatin1Char(' ') +
                                                        c.time.toString(QStringLiteral("HH:mm:ss.zzz")))}});
    }
    // Ids rise in the order of insertion, so row k holds the text written in pass k, and the loop
    // below picks its case by the same formula as the one above.
    const db::ResultSet rs = biz().select(QStringLiteral("select code, stamp from t_conn order by id"));
    ASSERT_EQ(rs.rows.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[(k * 7) % cases.size()];
        const QDateTime want(c.date, c.time);
        const QVariant& have = rs.rows[k][1];
        // Checked before converting, because toDateTime() would also turn a text cell into a
        // date-time and so hide that the column came back as text.
        ASSERT_EQ(have.typeId(), QMetaType::QDateTime) << qPrintable(have.toString());
        const QDateTime got = have.toDateTime();
        EXPECT_EQ(got.date(), want.date()) << qPrintable(want.toString(Qt::ISODateWithMs));
        EXPECT_EQ(got.time(), want.time()) << qPrintable(want.toString(Qt::ISODateWithMs));
        EXPECT_EQ(got.isValid(), want.isValid());
        // Instants are compared only where Qt holds the wall time valid; for others the date, the
        // time and the validity itself are all that has to agree.
        if (want.isValid()) {
            EXPECT_EQ(got.toMSecsSinceEpoch(), want.toMSecsSinceEpoch())
                << qPrintable(want.toString(Qt::ISODateWithMs));
        }
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// Equal texts of a column are converted once and shared; every row must still hold its own value,
// in a column that repeats a few values and in one whose values never repeat.
TEST_F(ConnectionTest, TextsComeBackAsStoredHoweverOftenTheyRepeat) {
    // Several names share a long beginning and differ at the end, two are single characters, one
    // is empty and one has 300 characters, so texts mixed up by prefix or by length would show.
    const QStringList names = {QStringLiteral("C30 泵送混凝土"),
                               QStringLiteral("C30 泵送混凝土A"),
                               QStringLiteral("C30 泵送混凝土B"),
                               QLatin1String(""),
                               QStringLiteral("1"),
                               QStringLiteral("0"),
                               QString(300, QChar(u'长'))};
    EXPECT_DB(biz().exec(
        QStringLiteral("create table VuzDb.t_text (n integer, code varchar(20), name varchar(400))")));
    const int rows = 6000;
    {
        db::Transaction t(biz());
        for (int i = 0; i < rows; ++i) {
            const QString& name = names[i % names.size()];
            // The code is unique, as in P000012 for row 12, while the names come round every 7
            // rows. Each 11th row gets NULL instead, and as 7 and 11 share no factor the gaps fall
            // on a different name each time.
            biz().exec(QStringLiteral("insert into t_text (code, n, name) values (:c, :n, :s)"),
                       Params{{QStringLiteral("c"), QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'))},
                              {QStringLiteral("n"), i},
                              {QStringLiteral("s"), i % 11 == 0 ? QVariant() : QVariant(name)}});
        }
        t.commit();
    }
    const db::ResultSet rs = biz().select(QStringLiteral("select code, name, n from t_text order by n"));
    ASSERT_EQ(rs.rows.size(), size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const db::Row& r = rs.rows[size_t(i)];
        ASSERT_EQ(r[0], QVariant(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'))));
        if (i % 11 == 0)
            ASSERT_TRUE(r[1].isNull()) << i;
        else
            ASSERT_EQ(r[1].toString(), names[i % names.size()]) << i;
    }
}

// A list sorted by its key repeats a text row after row; the next run may be a text of the same
// length that differs in one character, or one met runs before.
TEST_F(ConnectionTest, TextsInRunsComeBackAsStored) {
    EXPECT_DB(biz().exec(QStringLiteral("create table VuzDb.t_runs (n integer, code varchar(20))")));
    // Rows go in runs of four, and every fifth run is NULL. Rows 0 to 3 give 客户0, rows 4 to 7 客户1,
    // rows 8 to 11 客户2, rows 12 to 15 客户0 again and rows 16 to 19 NULL.
    const auto codeOf = [](int i) {
        const int run = i / 4;
        return run % 5 == 4 ? QString() : QStringLiteral("客户%1").arg(run % 3);
    };
    const int rows = 200;
    {
        db::Transaction t(biz());
        for (int i = 0; i < rows; ++i) {
            const QString code = codeOf(i);
            // A null QString wrapped in a QVariant counts as a value in Qt 6, so a missing code is
            // passed as an empty QVariant to be stored as NULL and not as empty text.
            biz().exec(QStringLiteral("insert into t_runs (n, code) values (:n, :c)"),
                       Params{{QStringLiteral("n"), i},
                              {QStringLiteral("c"), code.isNull() ? QVariant() : QVariant(code)}});
        }
        t.commit();
    }
    const db::ResultSet rs = biz().select(QStringLiteral("select code from t_runs order by n"));
    ASSERT_EQ(rs.rows.size(), size_t(rows));
    for (int i = 0; i < rows; ++i) {
        if (codeOf(i).isNull())
            ASSERT_TRUE(rs.rows[size_t(i)][0].isNull()) << i;
        else
            ASSERT_EQ(rs.rows[size_t(i)][0].toString(), codeOf(i)) << i;
    }
}

TEST_F(ConnectionTest, BlobsComeBackByteForByte) {
    EXPECT_DB(biz().exec(server::portableTypes(
        QStringLiteral("create table VuzDb.t_blob (id integer, body @BLOB)"), biz().engine())));
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    // Adds a newline, a backslash followed by the plain characters x00, and both kinds of quote.
    // Bytes that look like an escape or end a literal must come back unchanged, as must all 256
    // byte values before them.
    bytes += "\n\\x00'\"";
    biz().exec(QStringLiteral("insert into t_blob (id, body) values (1, :b)"),
               Params{{QStringLiteral("b"), bytes}});
    EXPECT_EQ(biz().scalar(QStringLiteral("select body from t_blob where id = 1")).toByteArray(), bytes);
}

// One cached statement run again and again, its values changing kind and size between runs, the
// caller's values gone before the statement runs next: every row keeps what was bound for it.
TEST_F(ConnectionTest, ReusedStatementsStoreEachRunsOwnValues) {
    EXPECT_DB(biz().exec(server::portableTypes(
        QStringLiteral(
            "create table VuzDb.t_bound (id integer, label varchar(200), other varchar(200), body @BLOB)"),
        biz().engine())));
    const QString insert =
        QStringLiteral("insert into t_bound (id, label, other, body) values (:i, :l, :o, :b)");
    // 102400 bytes in the first run and one more in the fifth, with empty, tiny and null values in
    // between, so the space for a bound value has to grow, shrink and grow again for the same
    // statement.
    const QByteArray large(100 * 1024, 'x');
    const std::vector<std::pair<QVariant, QVariant>> values = {
        {QStringLiteral("第一行"), large},
        {QString(), QByteArray()},
        {QStringLiteral("short"), QByteArray("\0\1\0\2", 4)},
        {QVariant(), QVariant()},
        {QString(150, QChar(0x6c34)), QByteArray(large + "y")},
        {42, QByteArray("z")},
    };
    for (size_t i = 0; i < values.size(); ++i) {
        // Built anew in each pass and destroyed at its end, so a statement still pointing at the
        // previous run's values would read freed memory.
        Params p{{QStringLiteral("i"), int(i)},
                 {QStringLiteral("l"), values[i].first},
                 {QStringLiteral("o"), QString(QStringLiteral("其他") + values[i].first.toString())},
                 {QStringLiteral("b"), values[i].second}};
        biz().exec(insert, p);
    }
    const db::ResultSet rs =
        biz().select(QStringLiteral("select label, body, other from t_bound order by id"));
    ASSERT_EQ(rs.rows.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(rs.rows[i][0].toString(), values[i].first.toString()) << i;
        // The second entry holds a null QString, which is not a null QVariant in Qt 6, so it is
        // expected back as empty text; the fourth, an untyped null, is expected as NULL. The last
        // binds the number 42 and reads back as the text "42".
        EXPECT_EQ(rs.rows[i][0].isNull(), values[i].first.isNull()) << i;
        EXPECT_EQ(rs.rows[i][1].toByteArray(), values[i].second.toByteArray()) << i;
        EXPECT_EQ(rs.rows[i][2].toString(), QString(QStringLiteral("其他") + values[i].first.toString()))
            << i;
    }
}

TEST_F(ConnectionTest, RowsHandedOneByOneAreTheRowsASelectKeeps) {
    for (int i = 1; i <= 5; ++i)
        biz().exec(QStringLiteral("insert into t_conn (code, qty, n, stamp) values (:c, :q, :n, :s)"),
                   Params{{QStringLiteral("c"), QStringLiteral("料%1").arg(i)},
                          {QStringLiteral("q"), i * 1.25},
                          {QStringLiteral("n"), i == 3 ? QVariant() : QVariant(i)},
                          {QStringLiteral("s"), QDateTime(QDate(2026, 12, i), QTime(7, i, 0))}});
    const QString sql = QStringLiteral("select code, qty, n, stamp from t_conn where id > :low order by id");
    const Params low{{QStringLiteral("low"), 0}};
    const db::ResultSet kept = biz().select(sql, low);
    std::vector<db::Row> handed;
    // What selectEach returns describes the columns and has no rows, since each row goes to the
    // callback together with those columns. The callback copies the rows so they can be compared
    // with a plain select's.
    const db::ResultSet shape =
        biz().selectEach(sql, low, [&](const std::vector<db::Column>& columns, const db::Row& row) {
            EXPECT_EQ(columns.size(), 4u);
            handed.push_back(row);
        });
    EXPECT_TRUE(shape.rows.empty());
    ASSERT_EQ(shape.columns.size(), kept.columns.size());
    EXPECT_EQ(shape.columns[3].type, kept.columns[3].type);
    EXPECT_EQ(handed, kept.rows);

    // A receiver that gives up midway stops the read; the connection goes on as before.
    int seen = 0;
    // The exception thrown at the second row has to pass through selectEach to the caller, and the
    // third row must not be handed over.
    EXPECT_THROW(biz().selectEach(sql, low,
                                  [&](const std::vector<db::Column>&, const db::Row&) {
                                      if (++seen == 2)
                                          throw std::runtime_error("stop");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(seen, 2);
    biz().exec(QStringLiteral("insert into t_conn (code) values ('after')"));
    // Runs the very statement whose reading was broken off: the five rows and the one added since
    // must all appear, so nothing of the halted read may linger.
    EXPECT_EQ(biz().select(sql, low).rows.size(), 6u);
}

TEST_F(ConnectionTest, BatchRunsEveryStatement) {
    // The first value has a semicolon inside its quotes, so cutting the text at every semicolon
    // would break it; the count of 2 also shows that the second statement ran.
    biz().exec(
        QStringLiteral("insert into t_conn (code) values ('a;1'); insert into t_conn (code) values ('b')"));
    EXPECT_EQ(biz().scalar(QStringLiteral("select count(*) from t_conn")).toInt(), 2);
}

TEST_F(ConnectionTest, SavepointRollsBackOnlyTheInnerWork) {
    {
        db::Transaction outer(biz());
        biz().exec(QStringLiteral("insert into t_conn (code) values ('outer')"));
        {
            // Opened inside another transaction, so this one only marks a savepoint. Leaving its
            // block without commit undoes 'inner' alone, and 'outer' waits for the outer commit.
            db::Transaction inner(biz());
            biz().exec(QStringLiteral("insert into t_conn (code) values ('inner')"));
        }  // not committed: back to the savepoint
        outer.commit();
    }
    {
        // With no transaction around it, leaving this block without commit rolls back everything
        // done in it.
        db::Transaction dropped(biz());
        biz().exec(QStringLiteral("insert into t_conn (code) values ('dropped')"));
    }
    const db::ResultSet rs = biz().select(QStringLiteral("select code from t_conn"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("outer"));
    EXPECT_EQ(biz().transactionDepth(), 0);
}

// A commit the engine refuses (here a deferred key check) leaves no transaction open behind the
// connection's back: the work is rolled back and the next transaction starts afresh.
TEST_F(ConnectionTest, ARefusedCommitRollsBackAndTheNextTransactionStarts) {
    // SQLite checks foreign keys only once a connection has asked for it, and ignores the request
    // while a transaction is open, so it comes before any transaction starts.
    if (biz().engine() == db::Engine::SQLite)
        EXPECT_DB(biz().execScript(QStringLiteral("pragma foreign_keys = on")));
    EXPECT_DB(biz().execScript(QStringLiteral(
        "create table VuzDb.t_parent (id integer primary key);"
        "create table VuzDb.t_child (id integer primary key, parent integer references t_parent (id) "
        "deferrable initially deferred)")));
    {
        db::Transaction t(biz());
        // No parent 99 exists, but the deferred key lets the insert through and the check is made
        // at commit. SQLite keeps its transaction open after such a refusal, so the connection has
        // to roll back itself.
        biz().exec(QStringLiteral("insert into t_child (id, parent) values (1, 99)"));
        EXPECT_THROW(t.commit(), db::DbError);
    }
    EXPECT_EQ(biz().transactionDepth(), 0);
    {
        db::Transaction t(biz());
        biz().exec(QStringLiteral("insert into t_parent (id) values (7)"));
        EXPECT_DB(t.commit());
    }
    EXPECT_EQ(biz().scalar(QStringLiteral("select count(*) from t_child")).toInt(), 0);
    EXPECT_EQ(biz().scalar(QStringLiteral("select count(*) from t_parent")).toInt(), 1);
}

TEST_F(ConnectionTest, ErrorsCarryTheServersMessageAndTheStatement) {
    QStringList reported;
    // The handler hears of the failure besides the exception being thrown, so callers that catch
    // the error and a central listener both learn of it.
    biz().onError = [&](const db::DbError& e) { reported << e.message(); };
    try {
        biz().exec(QStringLiteral("insert into t_conn (code) values (null)"));
        FAIL() << "a null in a not-null column was accepted";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(e.sql().contains(QStringLiteral("insert into t_conn")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("code"), Qt::CaseInsensitive))
            << qPrintable(e.message());
    }
    // Counted before the two failing selects that follow, since those could add reports of their
    // own.
    EXPECT_EQ(reported.size(), 1);
    EXPECT_THROW(biz().select(QStringLiteral("select * from no_such_table")), db::DbError);
    // A placeholder that was given no value is an error; it is not quietly run as NULL, which
    // would simply find no rows.
    EXPECT_THROW(biz().select(QStringLiteral("select code from t_conn where code = :missing")), db::DbError);
}

// Stands outside the fixture because it needs no working database: it makes its own connection and
// points it at a folder that is not there.
TEST(ConnectionOpen, RefusesMissingEmbeddedFiles) {
    db::ConnectionSettings s;
    s.server = QStringLiteral("/nonexistent/folder");
    s.sysDb = QStringLiteral("REZOZO");
    s.bizDb = QStringLiteral("ZIVIR");
    db::Connection c(db::Database::System);
    try {
        c.open(s);
        FAIL() << "opened a connection to missing files";
    } catch (const db::DbError& e) {
        // The message must name the file looked for, which is the database name with .db added, so
        // that a wrong folder or name can be recognised from it.
        EXPECT_TRUE(e.message().contains(QStringLiteral("REZOZO.db"))) << qPrintable(e.message());
    }
    EXPECT_FALSE(c.isOpen());
}

}  // namespace
