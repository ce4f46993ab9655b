#pragma once
// torva-soak: many workstations at once on one pair of databases. The conductor builds the
// databases and their shared rows, starts N workstation processes of this same program for T
// seconds (each a logged-in data module running a seeded random mix of operations through the
// procedures and dataset posts the screens use), kills one now and then with --kill, restarts
// those that end early, and afterwards checks the invariants from the databases alone and prints,
// per kind of operation, how many were done, refused and failed, with the median and 99th
// percentile time.
#include "framework/db/connection.h"

#include <QString>
#include <QStringList>

namespace torva::soak {

// The company and plant every workstation logs into.
inline const QString kCompany = QStringLiteral("01");
inline const QString kPlant = QStringLiteral("01");

// The login password of the workstations' users reaches them in this environment variable.
inline constexpr char kPasswordVariable[] = "TORVA_SOAK_PASSWORD";

// What a workstation records, one line per operation in its log: "R", the operation, its
// outcome, the time in microseconds and, for a refusal or a failure, the message shown.
inline const QString kDone = QStringLiteral("done");
inline const QString kRefused = QStringLiteral("refused");
inline const QString kFailed = QStringLiteral("failed");
// The operation in progress when the workstation lost its connection (the server went away).
inline const QString kLost = QStringLiteral("lost");

// The shared rows the fixture makes for n workstations.
struct Scale {
    int workstations = 4;
    int sheets() const { return qMax(3, workstations / 2); }
    int trucks() const { return qMax(3, workstations); }
    int customers() const { return 4; }
    int intakes() const { return 40; }
};

// The user number of workstation i (from 1).
inline QString userOf(int i) {
    return QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
}

struct RunOptions {
    db::ConnectionSettings settings;  // where the databases are made (server empty: SQLite in folder)
    QString folder;                   // the run's folder: workstation folders, logs, SQLite files
    int workstations = 4;
    int seconds = 20;
    quint64 seed = 1;
    bool kill = false;           // kill a workstation (SIGKILL) at random moments and start it again
    bool restartServer = false;  // the server is restarted during the run; workstations that lose it end
    bool keep = false;           // keep the PostgreSQL database afterwards
};

int conduct(const RunOptions& options);

struct WorkstationOptions {
    int index = 1;
    QString folder;    // holds sys.ini
    QString log;       // the operation records, appended
    qint64 until = 0;  // msecs since the epoch
    quint64 seed = 1;
    bool restartServer = false;
};

int runWorkstation(const WorkstationOptions& options);

}  // namespace torva::soak
