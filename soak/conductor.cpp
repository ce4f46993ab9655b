// The conductor of a soak run: builds the databases, starts the workstations as processes of this
// program, kills one now and then (--kill), starts again those that end before the time is up,
// waits for all of them, then tallies their records and checks the invariants.
#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"
#include "framework/core/passwords.h"
#include "server/server.h"
#include "soak/fixture.h"
#include "soak/invariants.h"
#include "soak/soak.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace torva::soak {

namespace {

// Counted from the common end time, not from the start. A workstation still alive 120 s after it
// is killed and counted as hung, which fails the run.
constexpr qint64 kGraceMs = 120000;  // how long workstations may take to end after the time is up
// Without this pause, a workstation that dies right at its start would be started again on nearly
// every pass of the watch loop.
constexpr qint64 kRestartDelayMs = 250;

// Flushed after each line because stdout is buffered when it goes to a file or pipe, where
// progress would otherwise show up late.
void say(const QString& text) {
    std::printf("%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

// 18 random bytes make exactly 24 Base64 characters, so there is no "=" padding. The explicit
// length matters, as the bytes may contain zeros.
QString newPassword() {
    unsigned char bytes[18];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64());
}

// Gives a workstation the same settings the conductor uses. For SQLite, s.server must already
// point at the run's data folder, so conduct() redirects it before calling this.
void writeSysIni(const QString& folder, const db::ConnectionSettings& s) {
    core::IniFile ini(QDir(folder).filePath(QStringLiteral("sys.ini")));
    const QString link = QStringLiteral("DBLINK");
    ini.writeString(link, QStringLiteral("IP"), core::encryptIniText(s.server, {}));
    ini.writeString(link, QStringLiteral("SYSDB"), core::encryptIniText(s.sysDb, {}));
    ini.writeString(link, QStringLiteral("BIZDB"), core::encryptIniText(s.bizDb, {}));
    ini.writeString(link, QStringLiteral("SA"), core::encryptIniText(s.user, {}));
    ini.writeString(link, QStringLiteral("PWD"), core::encryptIniText(s.password, {}));
    if (s.engine() == db::Engine::PostgreSQL)
        ini.writeString(link, QStringLiteral("PGDATABASE"), s.pgDatabase);
}

// The SplitMix64 step: unsigned arithmetic wraps by definition, and different inputs give
// different outputs, so neighbouring seeds such as 1 and 2 end up far apart.
quint64 splitmix(quint64 x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// One workstation slot, kept for the whole run while its processes come and go. `process` is set
// from start() until the watch loop sees the end and resets it; folder and log stay the same
// across restarts.
struct Station {
    int index = 0;
    QString folder, log, err;
    std::unique_ptr<QProcess> process;
    // Number of starts so far. It goes into the seed, so a restarted workstation does not repeat
    // the random sequence of its predecessor.
    int incarnation = 0;
    qint64 startAt = 0;    // when to start it (again); 0: not to be started
    bool killing = false;  // ended by the conductor
};

// Totals of one operation over all workstations. `ms` holds the times of done, refused and failed
// calls, not of lost ones, so it can be shorter than the sum of the four counters.
struct Counts {
    int done = 0, refused = 0, failed = 0, lost = 0;
    std::vector<double> ms;
    std::map<QString, int> refusals, failures;
};

// Nearest-rank percentile; sorts `v` in place. With 10 values, p = 0.5 gives ceil(5) - 1 = index
// 4, the fifth smallest, and p = 0.99 gives ceil(9.9) - 1 = index 9, the largest. An empty list
// gives 0.
double percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1));
    return v[at];
}

// The records of every workstation's log; a line cut short by a kill is skipped.
std::map<QString, Counts> tally(const std::vector<Station>& stations) {
    std::map<QString, Counts> out;
    for (const Station& s : stations) {
        QFile file(s.log);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
            // A record has five tab-separated fields: "R", operation, outcome, microseconds,
            // message. The empty piece after the last newline is dropped here too.
            if (f.size() != 5 || f[0] != QLatin1String("R"))
                continue;
            bool ok = false;
            const qint64 micros = f[3].toLongLong(&ok);
            if (!ok)
                continue;
            Counts& c = out[f[1]];
            if (f[2] == kDone)
                ++c.done;
            else if (f[2] == kRefused)
                ++c.refused, ++c.refusals[f[4]];
            else if (f[2] == kFailed)
                ++c.failed, ++c.failures[f[4]];
            else if (f[2] == kLost)
                ++c.lost;
            else
                continue;
            if (f[2] != kLost)
                c.ms.push_back(double(micros) / 1000.0);
        }
    }
    return out;
}

QString cut(const QString& text, int n) {
    return text.size() <= n ? text : text.left(n) + QStringLiteral("…");
}

}  // namespace

// Returns 0 when the run passed, 1 when it failed and 2 when the databases could not be built. It
// watches the workstations by polling on this one thread, so their slots need no locking.
int conduct(const RunOptions& options) {
    db::ConnectionSettings settings = options.settings;
    const bool pg = settings.engine() == db::Engine::PostgreSQL;
    const QDir folder(options.folder);
    // A folder of an earlier run starts afresh: its databases, workstation folders and logs go.
    if (!pg) {
        // `settings` is a copy, so the caller's options keep their server. Everything below must
        // use the copy.
        settings.server = folder.filePath(QStringLiteral("data"));
        QDir(settings.server).removeRecursively();
    }
    // The pattern takes ws1, ws1.log and ws1.err alike, including those of workstations beyond
    // this run's number. The .err files are opened for appending, so old output would otherwise
    // mix with the new.
    for (const QString& earlier : folder.entryList({QStringLiteral("ws*")}, QDir::Dirs | QDir::Files))
        if (QFileInfo(folder.filePath(earlier)).isDir())
            QDir(folder.filePath(earlier)).removeRecursively();
        else
            QFile::remove(folder.filePath(earlier));
    say(QStringLiteral("soak: %1, %2 workstations x %3 s, seed %4%5%6")
            .arg(pg ? QStringLiteral("PostgreSQL %1/%2").arg(settings.server, settings.pgDatabase)
                    : QStringLiteral("SQLite %1").arg(settings.server))
            .arg(options.workstations)
            .arg(options.seconds)
            .arg(options.seed)
            .arg(options.kill ? QStringLiteral(", --kill") : QString(),
                 options.restartServer ? QStringLiteral(", --restart-server") : QString()));

    const QString password = newPassword();
    Scale scale;
    scale.workstations = options.workstations;
    try {
        // Dropping does nothing when the database does not exist, so a first run passes here as
        // well.
        if (pg)
            server::dropPgDatabase(settings);
        buildDatabases(settings, scale, core::hashPassword(password));
    } catch (const db::DbError& e) {
        say(QStringLiteral("soak: building the databases failed: %1").arg(e.details()));
        return 2;
    }

    std::vector<Station> stations(size_t(options.workstations));
    for (int i = 0; i < options.workstations; ++i) {
        Station& s = stations[size_t(i)];
        s.index = i + 1;
        s.folder = folder.filePath(QStringLiteral("ws%1").arg(s.index));
        QDir().mkpath(s.folder);
        writeSysIni(s.folder, settings);
        s.log = folder.filePath(QStringLiteral("ws%1.log").arg(s.index));
        s.err = folder.filePath(QStringLiteral("ws%1.err").arg(s.index));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The databases get only the hash; the plain password reaches the workstations through the
    // environment and so stays out of their argument lists.
    env.insert(QString::fromLatin1(kPasswordVariable), password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const qint64 begin = QDateTime::currentMSecsSinceEpoch();
    // An absolute clock time handed to every process, so a workstation restarted late still stops
    // with the others. It is taken after the build, whose duration does not shorten the run.
    const qint64 until = begin + qint64(options.seconds) * 1000;
    std::mt19937_64 rng(splitmix(options.seed));
    const auto between = [&](qint64 lo, qint64 hi) {
        return std::uniform_int_distribution<qint64>(lo, hi)(rng);
    };
    qint64 nextKill = options.kill ? begin + between(1000, 3000) : 0;
    int kills = 0, ends = 0, hung = 0;
    QStringList endNotes;

    // Starts or restarts a slot. Clearing startAt keeps the loop from starting it twice, and
    // clearing `killing` lets the new process's end be judged on its own.
    const auto start = [&](Station& s) {
        s.process = std::make_unique<QProcess>();
        s.process->setProcessEnvironment(env);
        s.process->setStandardOutputFile(s.err, QIODevice::Append);
        s.process->setStandardErrorFile(s.err, QIODevice::Append);
        // Slot number in the high half, start count in the low: the second start of workstation 3
        // mixes in 0x300000001. The same run seed thus gives each start the same seed again.
        const quint64 seed =
            splitmix(options.seed ^ splitmix(quint64(s.index) << 32 | quint64(s.incarnation)));
        QStringList args{QStringLiteral("--workstation"), QString::number(s.index),
                         QStringLiteral("--folder"),      s.folder,
                         QStringLiteral("--log"),         s.log,
                         QStringLiteral("--until"),       QString::number(until),
                         QStringLiteral("--seed"),        QString::number(seed)};
        if (options.restartServer)
            args << QStringLiteral("--restart-server");
        s.process->start(QCoreApplication::applicationFilePath(), args);
        s.process->waitForStarted(10000);
        ++s.incarnation;
        s.startAt = 0;
        s.killing = false;
    };
    for (Station& s : stations) start(s);

    for (;;) {
        // QProcess learns of a child's end through events, so without this call its state could
        // stay Running. The sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        bool running = false;
        for (Station& s : stations) {
            if (s.process && s.process->state() != QProcess::NotRunning) {
                running = true;
                continue;
            }
            if (s.process) {
                // Ended: by a kill, early on its own, or at the end of the time.
                const int code = s.process->exitCode();
                const bool crashed = s.process->exitStatus() == QProcess::CrashExit;
                s.process.reset();
                // A kill by the conductor is no early end. Before the time is up any other end
                // counts, even with code 0; afterwards only a crash or a nonzero code does.
                if (!s.killing && now < until) {
                    ++ends;
                    if (endNotes.size() < 10)
                        endNotes << QStringLiteral("workstation %1 ended %2 %3")
                                        .arg(s.index)
                                        .arg(crashed ? QStringLiteral("by a crash")
                                                     : QStringLiteral("with code"))
                                        .arg(code);
                } else if (!s.killing && (crashed || code != 0)) {
                    ++ends;
                    endNotes << QStringLiteral("workstation %1 ended at the end with code %2")
                                    .arg(s.index)
                                    .arg(code);
                }
                // A killed workstation is due at once and restarts in this same pass; one that
                // ended by itself at 10000 is due at 10250.
                if (now < until)
                    s.startAt = now + (s.killing ? 0 : kRestartDelayMs);
            }
            if (s.startAt && now >= s.startAt && now < until) {
                start(s);
                running = true;
            }
        }
        if (options.kill && now >= nextKill && now < until) {
            std::vector<Station*> alive;
            for (Station& s : stations)
                if (s.process && s.process->state() == QProcess::Running)
                    alive.push_back(&s);
            if (!alive.empty()) {
                // Both bounds of between() are included, hence size - 1. `killing` is set before
                // the kill so that the next pass takes the end as intended.
                Station* victim = alive[size_t(between(0, qint64(alive.size()) - 1))];
                victim->killing = true;
                victim->process->kill();
                victim->process->waitForFinished(10000);
                ++kills;
            }
            nextKill = now + between(500, 3000);
        }
        // Nothing is restarted once the time is up, so a slot waiting for its restart need not
        // hold the loop.
        if (!running && now >= until)
            break;
        if (now >= until + kGraceMs) {
            for (Station& s : stations)
                if (s.process && s.process->state() != QProcess::NotRunning) {
                    s.process->kill();
                    s.process->waitForFinished(10000);
                    ++hung;
                    endNotes << QStringLiteral("workstation %1 did not end in time").arg(s.index);
                }
            break;
        }
    }
    const double wall = double(QDateTime::currentMSecsSinceEpoch() - begin) / 1000.0;

    // The table.
    std::map<QString, Counts> counts = tally(stations);
    int failed = 0;
    say(QString());
    // These widths must match those of the rows below; a negative width aligns to the left.
    say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(QStringLiteral("operation"), -16)
            .arg(QStringLiteral("done"), 8)
            .arg(QStringLiteral("refused"), 8)
            .arg(QStringLiteral("failed"), 7)
            .arg(QStringLiteral("lost"), 5)
            .arg(QStringLiteral("median ms"), 10)
            .arg(QStringLiteral("p99 ms"), 9));
    for (auto& [name, c] : counts) {
        failed += c.failed;
        // A copy, since percentile() sorts the list it is given.
        std::vector<double> ms = c.ms;
        const double median = percentile(ms, 0.5), p99 = percentile(ms, 0.99);
        say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                .arg(name, -16)
                .arg(c.done, 8)
                .arg(c.refused, 8)
                .arg(c.failed, 7)
                .arg(c.lost, 5)
                .arg(median, 10, 'f', 1)
                .arg(p99, 9, 'f', 1));
    }
    say(QStringLiteral("wall %1 s; kills %2, workstations ended early %3%4, not ending %5")
            .arg(wall, 0, 'f', 1)
            .arg(kills)
            .arg(ends)
            .arg(options.restartServer ? QStringLiteral(" (with the server) and started again") : QString())
            .arg(hung));
    // With --restart-server early ends are expected, so the notes are left out; the summary line
    // above still gives the counts.
    for (const QString& note : endNotes)
        if (!options.restartServer)
            say(QStringLiteral("  ") + note);
    say(QString());
    say(QStringLiteral("refusals:"));
    for (const auto& [name, c] : counts) {
        // Turned into (count, message) pairs so that sorting from the back puts the most frequent
        // first; the three most frequent are shown.
        std::vector<std::pair<int, QString>> top;
        for (const auto& [message, n] : c.refusals) top.emplace_back(n, message);
        std::sort(top.rbegin(), top.rend());
        for (size_t i = 0; i < top.size() && i < 3; ++i)
            say(QStringLiteral("  %1 %2x %3").arg(name, -16).arg(top[i].first).arg(cut(top[i].second, 90)));
    }
    // Unlike refusals, failures are listed in full number and at greater length, because a single
    // one fails the run.
    if (failed > 0) {
        say(QStringLiteral("failures:"));
        for (const auto& [name, c] : counts)
            for (const auto& [message, n] : c.failures)
                say(QStringLiteral("  %1 %2x %3").arg(name, -16).arg(n).arg(cut(message, 300)));
    }

    // The invariants, from the databases alone.
    bool held = true;
    say(QString());
    try {
        // Opened only after the workstations have ended or been killed, so the checks do not race
        // with their writes. The connection goes out of scope before the database is dropped.
        db::Connection biz(db::Database::Business);
        biz.open(settings);
        for (const Invariant& inv : checkInvariants(biz)) {
            held = held && inv.broken.isEmpty();
            say(QStringLiteral("%1 %2").arg(
                inv.broken.isEmpty() ? QStringLiteral("holds: ") : QStringLiteral("BROKEN:"), inv.name));
            for (const QString& line : inv.broken) say(QStringLiteral("    ") + line);
        }
    } catch (const db::DbError& e) {
        // Invariants that cannot be read count as broken, so an unreadable database cannot pass.
        held = false;
        say(QStringLiteral("BROKEN: the invariants could not be read: %1").arg(e.details()));
    }
    // A failed drop is reported but does not change the result. SQLite files stay until the next
    // run in this folder removes them.
    if (pg && !options.keep) {
        try {
            server::dropPgDatabase(settings);
        } catch (const db::DbError& e) {
            say(QStringLiteral("soak: the database could not be dropped: %1").arg(e.message()));
        }
    }

    // --restart-server excuses early ends only; failures, hung workstations and broken invariants
    // still fail the run. Refused and lost calls do not affect the result by themselves.
    const bool clean = held && failed == 0 && hung == 0 && (options.restartServer || ends == 0);
    say(QString());
    say(clean ? QStringLiteral("soak passed") : QStringLiteral("soak FAILED"));
    return clean ? 0 : 1;
}

}  // namespace torva::soak
