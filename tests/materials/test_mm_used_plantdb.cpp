// Plant-database access: the stored connection strings as the driver manager receives them, and
// errors that never carry the string.
#include "framework/platform/plantdb.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace torva;

namespace {

// Pairs each stored string with the ODBC string expected from it, then checks the refusal text and
// the two date literals. The table mixes OLE DB strings, which must be rewritten key by key, with
// strings that already name a driver or DSN and must come back unchanged.
TEST(PlantDb, OleDbStringsBecomeTheDriversOdbcKeysAndOdbcStringsPassAsTheyAre) {
    struct Case {
        const char* stored;
        const char* odbc;  // empty: refused
    };
    // The first row carries the awkward parts: the quoted password holds a semicolon, so it must
    // be read as one value and written back in braces, and the comma after the host splits off a
    // Port key. The second row names an instance without a port, so no Port key appears and its
    // plain password stays unbraced. Both file providers lead to MDBTools with DBQ. The last two
    // rows are refused: one provider has no counterpart here, the other string names neither
    // provider, driver nor DSN.
    const Case cases[] = {
        {"Provider=SQLOLEDB.1;Password=\"pa;ss\";Persist Security Info=True;User ID=sa;Initial "
         "Catalog=mix;Data Source=10.0.0.5,1435",
         "Driver=FreeTDS;Server=10.0.0.5;Port=1435;Database=mix;UID=sa;PWD={pa;ss};"},
        {"Provider=SQLOLEDB;Data Source=plant1\\SQLEXPRESS;Initial Catalog=ctl;User Id=u;Password=p",
         "Driver=FreeTDS;Server=plant1\\SQLEXPRESS;Database=ctl;UID=u;PWD=p;"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/mixer/ctl.mdb;Persist Security Info=False",
         "Driver=MDBTools;DBQ=/srv/mixer/ctl.mdb;"},
        {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/srv/mixer/ctl.accdb",
         "Driver=MDBTools;DBQ=/srv/mixer/ctl.accdb;"},
        {"Driver=SQLite3;Database=/tmp/x.db", "Driver=SQLite3;Database=/tmp/x.db"},
        {"DSN=mixer1;UID=a;PWD=b", "DSN=mixer1;UID=a;PWD=b"},
        {"Provider=MSDASQL;Data Source=x", ""},
        {"Data Source=x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // An empty first character marks a refusal row, so the call must throw instead of
        // returning a string.
        if (*c.odbc == 0) {
            EXPECT_THROW(platform::odbcConnectionString(QString::fromLatin1(c.stored)),
                         platform::PlantDbError);
            continue;
        }
        EXPECT_EQ(platform::odbcConnectionString(QString::fromLatin1(c.stored)), QString::fromLatin1(c.odbc));
    }
    try {
        platform::odbcConnectionString(QStringLiteral("Provider=MSDASQL;Password=secret"));
    } catch (const platform::PlantDbError& e) {
        // Comparing the whole message, not a part of it, proves that it names the provider and
        // nothing else from the string, the password included.
        EXPECT_EQ(e.message(), QStringLiteral("MSDASQL 数据格式不能识别！"));
    }
    // The date is the same in both literals; the server type picks the delimiter, quotes for
    // SQLServer and hash signs for ACCESS.
    EXPECT_EQ(platform::plantDateLiteral(QStringLiteral("SQLServer"), QDate(2026, 5, 12)),
              QStringLiteral("'2026-05-12'"));
    EXPECT_EQ(platform::plantDateLiteral(QStringLiteral("ACCESS"), QDate(2026, 5, 12)),
              QStringLiteral("#2026-05-12#"));
}

TEST(PlantDb, ReadsRowsBoundedAndFailsWithoutShowingTheString) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plant.db"));
    // Declared after the temporary directory and so destroyed before it: the database object is
    // gone by the time its file is removed.
    platform::PlantDatabase plant;
    // The SQLite ODBC driver creates the file on open.
    plant.open(QStringLiteral("Driver=SQLite3;Database=") + file);
    EXPECT_TRUE(plant.isOpen());
    // select() also has to accept statements that return no rows, since the test builds its table
    // through it.
    plant.select(QStringLiteral("create table t (a text, q numeric)"), 10);
    plant.select(QStringLiteral("insert into t values ('x', 1.5)"), 10);
    plant.select(QStringLiteral("insert into t values ('y', 2)"), 10);
    // The limit equals the number of rows, which must still pass; a limit of 1 on the same two
    // rows throws below rather than returning a shortened result.
    const platform::PlantRows rows = plant.select(QStringLiteral("select a, q from t order by a"), 2);
    EXPECT_EQ(rows.columns, (QStringList{QStringLiteral("a"), QStringLiteral("q")}));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows.rows[0][1].toDouble(), 1.5);
    EXPECT_THROW(plant.select(QStringLiteral("select a from t"), 1), platform::PlantDbError);
    try {
        plant.select(QStringLiteral("select nope from t"), 10);
        ADD_FAILURE() << "a failing query read rows";
    } catch (const platform::PlantDbError& e) {
        // The file path is part of the connection string, so finding it in the message would mean
        // the string had leaked.
        EXPECT_FALSE(e.message().contains(file));
    }
    platform::PlantDatabase other;
    try {
        other.open(QStringLiteral("Driver=NoSuchDriver;UID=mixer;PWD=Hidden-Pass-9"));
        ADD_FAILURE() << "an unknown driver opened";
    } catch (const platform::PlantDbError& e) {
        // The message must leave out the password yet still say something, hence the second check
        // that it isn't empty.
        EXPECT_FALSE(e.message().contains(QLatin1String("Hidden-Pass-9"))) << qPrintable(e.message());
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(other.isOpen());
}

// The rows are read through the ODBC API on the connection Qt's ODBC driver opened: the same
// columns, value types and values as Qt's driver reads, long texts and nulls included.
TEST(PlantDb, ReadsTheValuesQtsOdbcDriverReads) {
    QTemporaryDir dir;
    const QString connection =
        QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("p.db"));
    platform::PlantDatabase plant;
    plant.open(connection);
    // One column per kind of value, so that a type mapped differently from Qt's driver shows up in
    // its own column.
    plant.select(QStringLiteral("create table t (n integer, a varchar(30), q numeric(10,2), d double, "
                                "big bigint, memo text)"),
                 10);
    // 1500 characters of three UTF-8 bytes plus a plain ending make 1503 characters or 4503 bytes;
    // a text cut short loses the ending.
    const QString longText = QString(1500, QChar(0x6c34)) + QStringLiteral("end");
    // 9000000000 doesn't fit in 32 bits, so a narrowed read of the bigint column would change it.
    plant.select(
        QStringLiteral("insert into t values (1, '水泥 C1', 12.5, 0.25, 9000000000, '%1')").arg(longText),
        10);
    // Nulls stand beside an empty memo, which must not turn into a null. The next row's blanks
    // around the text must survive too.
    plant.select(QStringLiteral("insert into t values (2, null, null, null, null, '')"), 10);
    plant.select(QStringLiteral("insert into t values (3, ' 砂 ', 7, -1, 0, 'x')"), 10);
    // The computed column has no declared type in the table, so both readers must settle on its
    // type from the result itself.
    const QString sql = QStringLiteral("select n, a, q, d, big, memo, n * 2 as twice from t order by n");
    const platform::PlantRows rows = plant.select(sql, 10);

    QStringList columns;
    std::vector<std::vector<QVariant>> expected;
    {
        // The inner block ends the lifetime of the database handle and the query before
        // removeDatabase(), because Qt warns about a connection that is still in use when removed.
        QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("plantdb_qt"));
        qt.setDatabaseName(connection);
        ASSERT_TRUE(qt.open());
        QSqlQuery query(qt);
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(sql));
        for (int c = 0; c < query.record().count(); ++c) columns << query.record().fieldName(c);
        while (query.next()) {
            std::vector<QVariant> row;
            for (int c = 0; c < columns.size(); ++c) row.push_back(query.value(c));
            expected.push_back(std::move(row));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plantdb_qt"));
    EXPECT_EQ(rows.columns, columns);
    ASSERT_EQ(rows.rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r)
        for (size_t c = 0; c < expected[r].size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            // Type and nullness are compared apart from the value because QVariant equality
            // converts between numeric types: an integer 2 equals a double 2.0.
            EXPECT_EQ(rows.rows[r][c].metaType(), expected[r][c].metaType());
            EXPECT_EQ(rows.rows[r][c].isNull(), expected[r][c].isNull());
            EXPECT_EQ(rows.rows[r][c], expected[r][c]);
        }
    // Checked against the inserted text as well, since two readers that cut it alike would still
    // agree with each other.
    EXPECT_EQ(rows.rows[0][5].toString(), longText);
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("水泥 C1"));
}

}  // namespace
