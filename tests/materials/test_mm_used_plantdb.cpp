// Plant-database access: the stored connection strings as the driver manager receives them, and
// errors that never carry the string.
#include "framework/platform/plantdb.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QTemporaryDir>

using namespace torva;

namespace {

TEST(PlantDb, OleDbStringsBecomeTheDriversOdbcKeysAndOdbcStringsPassAsTheyAre) {
    struct Case {
        const char* stored;
        const char* odbc;  // empty: refused
    };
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
        EXPECT_EQ(e.message(), QStringLiteral("MSDASQL 数据格式不能识别！"));
    }
    EXPECT_EQ(platform::plantDateLiteral(QStringLiteral("SQLServer"), QDate(2026, 5, 12)),
              QStringLiteral("'2026-05-12'"));
    EXPECT_EQ(platform::plantDateLiteral(QStringLiteral("ACCESS"), QDate(2026, 5, 12)),
              QStringLiteral("#2026-05-12#"));
}

TEST(PlantDb, ReadsRowsBoundedAndFailsWithoutShowingTheString) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plant.db"));
    platform::PlantDatabase plant;
    // The SQLite ODBC driver creates the file on open.
    plant.open(QStringLiteral("Driver=SQLite3;Database=") + file);
    EXPECT_TRUE(plant.isOpen());
    plant.select(QStringLiteral("create table t (a text, q numeric)"), 10);
    plant.select(QStringLiteral("insert into t values ('x', 1.5)"), 10);
    plant.select(QStringLiteral("insert into t values ('y', 2)"), 10);
    const platform::PlantRows rows = plant.select(QStringLiteral("select a, q from t order by a"), 2);
    EXPECT_EQ(rows.columns, (QStringList{QStringLiteral("a"), QStringLiteral("q")}));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows.rows[0][1].toDouble(), 1.5);
    EXPECT_THROW(plant.select(QStringLiteral("select a from t"), 1), platform::PlantDbError);
    try {
        plant.select(QStringLiteral("select nope from t"), 10);
        ADD_FAILURE() << "a failing query read rows";
    } catch (const platform::PlantDbError& e) {
        EXPECT_FALSE(e.message().contains(file));
    }
    platform::PlantDatabase other;
    try {
        other.open(QStringLiteral("Driver=NoSuchDriver;UID=mixer;PWD=Hidden-Pass-9"));
        ADD_FAILURE() << "an unknown driver opened";
    } catch (const platform::PlantDbError& e) {
        EXPECT_FALSE(e.message().contains(QLatin1String("Hidden-Pass-9"))) << qPrintable(e.message());
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(other.isOpen());
}

}  // namespace
