#pragma once
// The raw engines' side of the benchmarks: a libpq connection to the server TORVA_TEST_PG names
// (user TORVA_TEST_PG_USER, postgres by default) and statements run without our layer, each
// failure thrown with the engine's message.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace torva::bench {

inline PGconn* pgConnect(const std::string& database) {
    const QString server = qEnvironmentVariable("TORVA_TEST_PG");
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    const std::string host = (colon > 0 ? server.left(colon) : server).toStdString();
    const std::string port = colon > 0 ? server.mid(colon + 1).toStdString() : "5432";
    const std::string user =
        qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres")).toStdString();
    const std::string password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD").toStdString();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.c_str(),     port.c_str(),     user.c_str(),
                            password.c_str(), database.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn));
    return conn;
}

inline void pgExec(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok)
        throw std::runtime_error(message);
}

inline void sqliteExec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + ": " + sql);
    }
}

// How a raw side reads a column's cells: by the column's declared type on SQLite, by its type's
// oid on PostgreSQL, as our layer does.
enum class Kind { Integer, Real, Text };

inline Kind kindOfDeclaration(const char* decl) {
    std::string d = decl ? decl : "";
    std::transform(d.begin(), d.end(), d.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    if (d.find("INT") != std::string::npos)
        return Kind::Integer;
    for (const char* real : {"NUM", "DEC", "REAL", "FLOA", "DOUB"})
        if (d.find(real) != std::string::npos)
            return Kind::Real;
    return Kind::Text;
}

inline Kind kindOfOid(Oid oid) {
    switch (oid) {
        case 20:
        case 21:
        case 23:
            return Kind::Integer;
        case 700:
        case 701:
        case 1700:
            return Kind::Real;
        default:
            return Kind::Text;
    }
}

}  // namespace torva::bench
