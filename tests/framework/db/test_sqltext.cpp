// Statements as each engine receives them.
#include "framework/db/sqltext.h"

#include <gtest/gtest.h>

using namespace torva::db;

TEST(SqlText, TranslatesForEachEngine) {
    const SqlTarget sqlite{Engine::SQLite, QStringLiteral("rezozo"), QStringLiteral("zivir")};
    const SqlTarget pg{Engine::PostgreSQL, QStringLiteral("rezozo"), QStringLiteral("zivir")};
    struct Case {
        const char* in;
        const char* sqlite;
        const char* pg;
    } cases[] = {
        {"select * from VuzSys.S_Tree where text = :t", "select * from VuzSys.S_Tree where text = :t",
         "select * from rezozo.S_Tree where text = $1"},
        {"select :a, :b, :A", "select :a, :b, :A", "select $1, $2, $1"},
        {"select left(code, 2), right (code,1) from t left join u on 1=1",
         "select torva_left(code, 2), torva_right (code,1) from t left join u on 1=1",
         "select left(code, 2), right (code,1) from t left join u on 1=1"},
        {"select 'VuzDb.x :p left(' , \"a:b\" from t where n like :p",
         "select 'VuzDb.x :p left(' , \"a:b\" from t where n like :p",
         "select 'VuzDb.x :p left(' , \"a:b\" from t where n ilike $1"},
        {"select x::int, 'it''s :no' -- :c\n from t", "select x::int, 'it''s :no' -- :c\n from t",
         "select x::int, 'it''s :no' -- :c\n from t"},
        {"select vuzdb.pub_factory.factid from vuzdb.pub_factory",
         "select vuzdb.pub_factory.factid from vuzdb.pub_factory",
         "select zivir.pub_factory.factid from zivir.pub_factory"},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(translateSql(in, sqlite).text.toStdString(), c.sqlite) << c.in;
        EXPECT_EQ(translateSql(in, pg).text.toStdString(), c.pg) << c.in;
    }
    EXPECT_EQ(translateSql(QStringLiteral("select :a, :b, :A"), pg).placeholders,
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(SqlText, QuotesIdentifiersOnlyWhenNeeded) {
    EXPECT_EQ(sqlIdentifier(QStringLiteral("ZIVIR")), QStringLiteral("zivir"));
    EXPECT_EQ(sqlIdentifier(QStringLiteral("my db")), QStringLiteral("\"my db\""));
    EXPECT_EQ(sqlIdentifier(QStringLiteral("1st")), QStringLiteral("\"1st\""));
}

TEST(SqlText, PlainIdentifiersAreBareNamesQualifiedOnceAtMost) {
    const std::pair<const char*, bool> cases[] = {
        {"pub_unit", true}, {"VuzDb.pub_unit", true}, {"_t1", true},      {"", false},
        {"1st", false},     {"a.b.c", false},         {"a.", false},      {"t; drop table x", false},
        {"t--", false},     {"\"t\"", false},         {"bill no", false}, {"t)", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(isPlainIdentifier(QString::fromUtf8(name)), plain) << name;
    EXPECT_FALSE(isPlainIdentifier(QStringLiteral("单据")));
}

TEST(SqlText, FindsBatchesOfStatements) {
    struct Case {
        const char* sql;
        bool several;
    } cases[] = {{"select 1", false},
                 {"select 1;", false},
                 {"select 1;  \n ", false},
                 {"insert into t values ('a;b')", false},
                 {"delete from t; delete from u", true},
                 {"select 1; -- done", false},
                 {"update t set a = 1 -- note; x\n", false}};
    for (const Case& c : cases) EXPECT_EQ(hasSeveralStatements(QString::fromUtf8(c.sql)), c.several) << c.sql;
}
