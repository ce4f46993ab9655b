// Calls of server procedures: parameter checks, outputs, result sets, one transaction per call.
#include "framework/db/storedproc.h"
#include "tests/support/testdb.h"

using namespace torva;
using db::ParamDir;
using db::ParamType;
using db::StoredProc;

namespace {

class StoredProcTest : public test::DbTest {
protected:
    static void SetUpTestSuite() {
        // A procedure of the test's own: records its input, hands back a number and the rows, and
        // refuses a negative quantity after it has written.
        db::ServerRegistry::instance().add(
            {QStringLiteral("Ptest_Book"),
             {{QStringLiteral("@code"), ParamType::Text, 5, ParamDir::Input},
              {QStringLiteral("@qty"), ParamType::Number, 18, ParamDir::Input},
              {QStringLiteral("@total"), ParamType::Integer, 4, ParamDir::Output}},
             [](db::ProcContext& c) {
                 c.db().exec(QStringLiteral("insert into t_book (code, qty) values (:c, :q)"),
                             {{QStringLiteral("c"), c.text(QStringLiteral("@code"))},
                              {QStringLiteral("q"), c.number(QStringLiteral("@qty"))}});
                 if (c.number(QStringLiteral("@qty")) < 0)
                     throw db::RefusedError(QStringLiteral("数量不能为负"));
                 c.setOut(QStringLiteral("@total"),
                          c.db().scalar(QStringLiteral("select count(*) from t_book")));
                 c.select(QStringLiteral("select code, qty from t_book order by code"));
             }});
    }
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("create table VuzDb.t_book (code varchar(10), qty numeric(18,4))")));
    }
    void book(StoredProc& p, const QString& code, double qty) {
        p.clearParams();
        p.addParam(QStringLiteral("@code"), ParamType::Text, 5, ParamDir::Input, code);
        p.addParam(QStringLiteral("@qty"), ParamType::Number, 18, ParamDir::Input, qty);
        p.addParam(QStringLiteral("@total"), ParamType::Integer, 4, ParamDir::Output);
    }
};

TEST_F(StoredProcTest, OutputsAndResultSets) {
    StoredProc p(dm->dbcon, QStringLiteral("ptest_book"));  // names resolve in any case
    book(p, QStringLiteral("ABCDEFG"), 1.5);
    p.open();
    EXPECT_EQ(p.value(QStringLiteral("@total")).toInt(), 1);
    ASSERT_EQ(p.results().size(), 1u);
    EXPECT_EQ(p.results()[0].rows[0][0].toString(), QStringLiteral("ABCDE"));  // cut to the declared size
    book(p, QStringLiteral("X"), 2);
    p.execute();
    EXPECT_EQ(p.value(QStringLiteral("@total")).toInt(), 2);
    EXPECT_TRUE(p.results().empty());
}

TEST_F(StoredProcTest, RefusalRollsBackTheCallOnly) {
    StoredProc p(dm->dbcon, QStringLiteral("Ptest_Book"));
    book(p, QStringLiteral("A"), 1);
    p.execute();
    book(p, QStringLiteral("B"), -1);
    try {
        p.execute();
        FAIL() << "refusal not raised";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数量不能为负"));
    }
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from t_book")).toInt(), 1);
    EXPECT_EQ(dm->dbcon.transactionDepth(), 0);
}

TEST_F(StoredProcTest, MissingProcedureAndMismatchedParametersAreErrorsOfTheCall) {
    StoredProc missing(dm->dbcon, QStringLiteral("NoSuchProc"));
    try {
        missing.execute();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NoSuchProc")));
    }
    struct Case {
        const char* name;
        ParamType type;
        int size;
        ParamDir dir;
    } cases[] = {{"@cod", ParamType::Text, 5, ParamDir::Input},
                 {"@code", ParamType::Integer, 5, ParamDir::Input},
                 {"@code", ParamType::Text, 6, ParamDir::Input},
                 {"@code", ParamType::Text, 5, ParamDir::Output}};
    for (const Case& c : cases) {
        StoredProc p(dm->dbcon, QStringLiteral("Ptest_Book"));
        p.addParam(QString::fromLatin1(c.name), c.type, c.size, c.dir, QStringLiteral("A"));
        p.addParam(QStringLiteral("@qty"), ParamType::Number, 18, ParamDir::Input, 1);
        p.addParam(QStringLiteral("@total"), ParamType::Integer, 4, ParamDir::Output);
        try {
            p.execute();
            ADD_FAILURE() << "accepted " << c.name;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("第 1 个参数"))) << qPrintable(e.message());
        }
    }
    StoredProc shortList(dm->dbcon, QStringLiteral("Ptest_Book"));
    shortList.addParam(QStringLiteral("@code"), ParamType::Text, 5, ParamDir::Input, QStringLiteral("A"));
    EXPECT_THROW(shortList.execute(), db::DbError);
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from t_book")).toInt(), 0);
}

}  // namespace
