/*
 * Makes one SQLite file per demonstration mixer, filled with batches around today's date, and
 * registers each file in the business database as a source to import from. The fixed tables below
 * give the same batches for each day; the registration stores the connection text enciphered,
 * together with the query that reads the file. It can be run again: the files are written anew,
 * while a registration already there is kept.
 */
#include "tools/demoplants.h"

#include "framework/core/secrets.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace torva::tools {

namespace {

// Weights are kept as text and turned into numbers when the rows are written.
struct Material {
    const char16_t* name;                       // as the mixer calls it (MM_BanJiSPC.fpzgg)
    const char* std;                            // kg per batch
    std::initializer_list<const char*> actual;  // kg of each batch of the day
};

// All materials of a mixer need the same number of actual weights, because the number of batches
// is taken from the first one.
struct Mixer {
    const char* bjno;
    const char* station;
    const char* mix;
    const char* grade;
    const char* m3;  // per batch
    std::initializer_list<Material> materials;
};

// The day of each mixer; the demonstration's week of consumption (seed 855_mm_used) is what the
// import books from it.
const Mixer kMixers[] = {
    {"1",
     "1",
     "C30-02",
     "C30",
     "2",
     {{u"水泥1", "520", {"522", "518", "523"}},
      {u"粉煤灰", "150", {"151", "149", "150"}},
      {u"矿粉", "110", {"110", "111", "109"}},
      {u"砂1", "1540", {"1545", "1532", "1548"}},
      {u"石1", "2120", {"2126", "2111", "2130"}},
      {u"外加剂1", "11.6", {"11.7", "11.5", "11.6"}},
      {u"水", "344", {"346", "341", "345"}}}},
    {"2",
     "2",
     "C25-01",
     "C25",
     "3",
     {{u"水泥2", "750", {"755", "748"}},
      {u"粉煤灰", "240", {"238", "243"}},
      {u"砂1", "2400", {"2410", "2392"}},
      {u"石1", "3150", {"3162", "3141"}},
      {u"外加剂1", "15", {"15.2", "14.9"}},
      {u"水", "525", {"528", "522"}}}},
};

// Not run here but stored as text for the import, with :#tdate# left in it for the day. Its tables
// and columns are the ones writePlantFile() creates, so the two have to change together.
constexpr char16_t kSourceSql[] =
    uR"(select p.fbatchno, p.fscbt, p.fphbno, p.ftpz, p.fbcfsc, d.fpzgg, d.pbqty, d.qty
from Produce p join ProduceDetail d on d.fbatchno = p.fbatchno where p.fdate=:#tdate# order by p.fbatchno, d.fpzgg)";

// Turns a failed statement into an exception, as QSqlQuery itself only returns false.
void run(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

void writePlantFile(const QString& path, const Mixer& mixer) {
    // Starting from no file at all lets the create statements below succeed on a second run.
    QFile::remove(path);
    const QString name = QStringLiteral("torva_demo_plant");
    {
        // All database and query objects live in this block, so the connection name is free of
        // users when removeDatabase is called after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("cannot write the demo plant file");
        QSqlQuery q(db);
        run(q,
            QStringLiteral("create table Produce (fbatchno varchar(30) primary key, fdate varchar(10), "
                           "fscbt varchar(10), fphbno varchar(30), ftpz varchar(20), fbcfsc numeric(8,2))"));
        run(q, QStringLiteral("create table ProduceDetail (fbatchno varchar(30), fpzgg varchar(50), "
                              "pbqty numeric(10,2), qty numeric(10,2))"));
        // One transaction for all rows; without it SQLite would commit to disk after each insert.
        db.transaction();
        QSqlQuery batch(db), line(db);
        batch.prepare(QStringLiteral("insert into Produce values (?, ?, ?, ?, ?, ?)"));
        line.prepare(QStringLiteral("insert into ProduceDetail values (?, ?, ?, ?)"));
        const QDate today = QDate::currentDate();
        const int batches = int(mixer.materials.begin()->actual.size());
        // Fifteen days, from a week back to a week ahead, so the file keeps having data for the
        // current day for a week after it was made. Mixer 1 gets 15 x 3 = 45 batches with 7 lines
        // each, 315 lines in all.
        for (int d = -7; d <= 7; ++d) {
            const QDate day = today.addDays(d);
            for (int b = 0; b < batches; ++b) {
                // Date, mixer and a three-digit count: the first batch of mixer 1 on 5 March 2024
                // is 202403051001. The mixer number keeps batches of two mixers apart, and the
                // number is the primary key of Produce.
                const QString no =
                    day.toString(QStringLiteral("yyyyMMdd")) +
                    QStringLiteral("%1%2").arg(QLatin1String(mixer.bjno)).arg(b + 1, 3, 10, QLatin1Char('0'));
                // The values are bound by position, so their order must be that of the columns in
                // the create statement.
                for (const QVariant& v : {QVariant(no), QVariant(day.toString(QStringLiteral("yyyy-MM-dd"))),
                                          QVariant(mixer.station), QVariant(mixer.mix), QVariant(mixer.grade),
                                          QVariant(QString::fromLatin1(mixer.m3).toDouble())})
                    batch.addBindValue(v);
                if (!batch.exec())
                    throw std::runtime_error(batch.lastError().text().toStdString());
                for (const Material& m : mixer.materials) {
                    line.addBindValue(no);
                    line.addBindValue(QString::fromUtf16(m.name));
                    line.addBindValue(QString::fromLatin1(m.std).toDouble());
                    // The actual weight at the place of this batch; the loop relies on each list
                    // being long enough.
                    line.addBindValue(QString::fromLatin1(*(m.actual.begin() + b)).toDouble());
                    if (!line.exec())
                        throw std::runtime_error(line.lastError().text().toStdString());
                }
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void createDemoPlants(const core::Tdm& dm, db::Connection& biz, const QString& folder) {
    QDir().mkpath(folder);
    for (const Mixer& mixer : kMixers) {
        // Absolute, because the path goes into the stored connection text and must not depend on
        // the working folder of the program that reads it.
        const QString path = QDir(folder).absoluteFilePath(
            QStringLiteral("plant03-mixer%1.db").arg(QLatin1String(mixer.bjno)));
        writePlantFile(path, mixer);
        const db::Params key{{QStringLiteral("bjno"), QString::fromLatin1(mixer.bjno)}};
        // An existing row for this mixer is left alone, with any changes made to it, so a second
        // run adds no duplicate. The plant file has already been rewritten by then and its dates
        // follow today.
        if (biz.scalar(QStringLiteral("select count(*) from MM_UseParm where compid = '01' and factid = '03' "
                                      "and BJNO = :bjno"),
                       key)
                .toInt() > 0)
            continue;
        // Starts from the key, so the insert binds the same bjno the check looked for.
        db::Params row = key;
        row.set(QStringLiteral("constr"),
                core::EncipherSecret(dm, QStringLiteral("Driver=SQLite3;Database=") + path));
        row.set(QStringLiteral("tsql"), QString::fromUtf16(kSourceSql));
        // Each mixer gets a table name of its own, such as MM_UseTmp03_1 for mixer 1.
        row.set(QStringLiteral("table"), QStringLiteral("MM_UseTmp03_%1").arg(QLatin1String(mixer.bjno)));
        biz.exec(QStringLiteral(
                     "insert into MM_UseParm (compid, factid, BJNO, DType, SDBName, sTabName, tTabName, "
                     "dFieldName, ConStr, TSQL) values ('01', '03', :bjno, 'SQLServer', 'mixer', "
                     "'Produce', :table, 'fdate', :constr, :tsql)"),
                 row);
    }
}

}  // namespace torva::tools
