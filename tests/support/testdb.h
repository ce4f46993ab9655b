#pragma once
// Fresh databases for each test. The real schema and seed are built once per test program
// into a template (two SQLite files, or a PostgreSQL template database when TORVA_TEST_PG
// names a server); each test gets its own copy, a data module connected to it and logged in,
// and a scripted user.
#include "framework/core/Udm.h"
#include "tests/support/scripteduser.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

// gtest prints QStrings readably.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace torva::test {

constexpr const char* kAdminPassword = "Adm1n-test";

bool onPostgres();
// Settings of a database copy made for one test; empty folder/database name gives the template's.
db::ConnectionSettings templateSettings();
void dropPgDatabase(const QString& name);

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new copy of the template; its settings.
    db::ConnectionSettings freshDatabases();
    // Writes sys.ini in the test's folder with the given link values.
    void writeSysIni(const db::ConnectionSettings& s);
    // A data module whose sys.ini lives in the test's folder, connected to the test's databases.
    std::unique_ptr<core::Tdm> connectedDm();
    QString folder() const { return dir_->path(); }

    db::ConnectionSettings settings;
    std::unique_ptr<core::Tdm> dm;
    std::unique_ptr<ScriptedUser> user;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList pgDatabases_;
};

}  // namespace torva::test

// Fails with the statement and the driver's message when a database call throws.
#define EXPECT_DB(statement)                                                \
    try {                                                                   \
        statement;                                                          \
    } catch (const torva::db::DbError& e) {                                 \
        ADD_FAILURE() << "database error: " << qUtf8Printable(e.details()); \
    }
