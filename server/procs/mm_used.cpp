// Procedures of the consumption documents: the booking of the batches staged from the batching
// plants (PMM_ImportUseMaterilData), the lines added by hand (PMM_UsedBEditData) and the delete of
// a whole document (PMm_DeleteData).
#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"
#include "server/procs/mm.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <tuple>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

const QString kAuto = QStringLiteral("自动转入");
const QString kHand = QStringLiteral("手动补入");

// Bounds of the staged plant data: rows per mixer, kilograms per quantity, m³ per batch, and the
// lengths of the texts as the per-mix rows keep them.
constexpr int kMaxRowsPerMixer = 200000;
constexpr double kMaxKg = 100000;
constexpr double kMaxBatchM3 = 50;

constexpr auto kHeadSql = R"(select Factid, Usedate from MM_Used where Useid = :useid)";
constexpr auto kLockHeadSql = R"(update MM_Used set Useid = Useid where Useid = :useid)";
constexpr auto kLockPlantSql =
    R"(update MM_UseParm set BJNO = BJNO where factid = :factid and compid = :compid)";
constexpr auto kParmsSql =
    R"(select BJNO, tTabName from MM_UseParm where factid = :factid and compid = :compid order by BJNO)";
constexpr auto kStagedSql =
    R"(select fbatchno, fscbt, fphbno, ftpz, fbcfsc, fpzgg, pbqty, qty from %1 where factid = :factid and BJNO = :bjno)";
constexpr auto kMapSql = R"(select fpzgg, matid from MM_BanJiSPC where factid = :factid)";
constexpr auto kSiloOfMatSql =
    R"(select stkid, matName, matSpec, curqty from MM_Stock
where factid = :factid and matid = :matid and onoff = 'Y' order by stkid limit 1)";
constexpr auto kSilosOfLinesSql =
    R"(select distinct stkid from MM_UsedB where Useid = :useid and cType = :ctype and coalesce(stkid, '') <> '')";
constexpr auto kAllSilosSql =
    R"(select distinct stkid from MM_UsedB where Useid = :useid and coalesce(stkid, '') <> '')";
constexpr auto kDeleteLinesSql = R"(delete from MM_UsedB where Useid = :useid and cType = :ctype)";
constexpr auto kDeleteMixRowsSql = R"(delete from MM_UsedBF where useid = :useid and cType = :ctype)";
constexpr auto kInsertLineSql =
    R"(insert into MM_UsedB (Useid, stkid, matid, matName, matSpec, CurrentQty, StdQty, UseQty, wcsl, cType, compid, updid, updtime)
values (:useid, :stkid, :matid, :matname, :matspec, :curqty, :stdqty, :useqty, :wcsl, :ctype, :compid, :updid, :now))";
constexpr auto kInsertMixRowSql =
    R"(insert into MM_UsedBF (useid, cType, fscbt, fphbno, matid, ftpz, fbcfsc, pbqty, qty, compid, updid, updtime)
values (:useid, :ctype, :fscbt, :fphbno, :matid, :ftpz, :fbcfsc, :pbqty, :qty, :compid, :updid, :now))";
constexpr auto kShipQtySql =
    R"(update MM_Used set shipqty = :qty, updid = :updid, updtime = :now where Useid = :useid)";

double round4(double v) {
    return std::round(v * 10000.0 + (v >= 0 ? 1e-7 : -1e-7)) / 10000.0;
}

// A staging table named in the settings: a bare identifier (letters, digits, underscores) that
// names no table of the program. The program's tables never carry the staging columns BJNO,
// fbatchno and fpzgg together, so an existing table without them is one of the program's.
// Empty when the name may be used; the refusal otherwise.
QString stagingProblem(db::Connection& c, const QString& name) {
    const QString refusal = QStringLiteral("%1 中转表名称无效！").arg(name);
    if (name.isEmpty() || name.size() > 60 || name.contains(QLatin1Char('.')) || !db::isPlainIdentifier(name))
        return refusal;
    const db::TableInfo& info = c.tableInfo(name);
    if (!info.exists())
        return {};
    for (const char* column : {"BJNO", "fbatchno", "fpzgg"})
        if (!info.columns.contains(QLatin1String(column), Qt::CaseInsensitive))
            return refusal;
    return {};
}

// The staging table in a statement: in the business database, quoted, lower case (as the engines
// fold unquoted names).
QString quotedTable(const QString& name) {
    return QStringLiteral("VuzDb.\"") + name.toLower() + QLatin1Char('"');
}

QString documentDay(const QVariant& usedate) {
    return usedate.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

struct Head {
    QString factid;
    QVariant usedate;
};

Head readHead(ProcContext& c, const QString& useid) {
    const db::ResultSet head = c.db().select(QString::fromUtf8(kHeadSql), {{QStringLiteral("useid"), useid}});
    if (head.rows.empty())
        throw RefusedError(QStringLiteral("耗用单%1不存在！").arg(useid));
    return {head.rows[0][0].toString().trimmed(), head.rows[0][1]};
}

void refuseClosedMonth(ProcContext& c, const Head& head) {
    const QDateTime date = head.usedate.toDateTime();
    if (date.isValid() && monthClosed(c.db(), head.factid, date.toString(QStringLiteral("yyyyMM"))))
        throw RefusedError(QStringLiteral("已经关帐，不允许再编辑！"));
}

double number(const QVariant& v, const QString& bjno, const QString& batch, const char* field, double max) {
    if (v.isNull())
        return 0;
    bool ok = false;
    double value = 0;
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::LongLong:
        case QMetaType::Int:
            value = v.toDouble(&ok);
            break;
        default: {
            const QString text = v.toString().trimmed();
            if (text.isEmpty())
                return 0;
            value = text.toDouble(&ok);
        }
    }
    if (!ok || !std::isfinite(value) || value < 0 || value > max)
        throw RefusedError(
            QStringLiteral("拌机%1批号%2的%3超出范围！").arg(bjno, batch, QLatin1String(field)));
    return value;
}

QString text(const QVariant& v, const QString& bjno, const QString& batch, const char* field, int max) {
    const QString value = v.toString().trimmed();
    if (value.size() > max)
        throw RefusedError(
            QStringLiteral("拌机%1批号%2的%3超出范围！").arg(bjno, batch, QLatin1String(field)));
    return value;
}

struct MixKey {
    QString fscbt, fphbno, ftpz, matid;
    bool operator<(const MixKey& o) const {
        return std::tie(fscbt, fphbno, ftpz, matid) < std::tie(o.fscbt, o.fphbno, o.ftpz, o.matid);
    }
};
using BatchKey = QString;  // mixer and batch number, joined by a unit separator

// The volumes of the batches of a per-mix row, by batch (see Booking). A batch's rows usually
// follow each other: the largest volume of the current run of one batch is kept aside and put
// into the table when another batch comes.
struct MixRow {
    QHash<int, double> batches;
    int runBatch = -1;
    double runM3 = 0;
    double stdKg = 0, useKg = 0;

    void addBatch(int batch, double m3) {
        if (batch != runBatch) {
            flush();
            runBatch = batch;
            runM3 = 0;
        }
        runM3 = std::max(runM3, m3);
    }
    void flush() {
        if (runBatch < 0)
            return;
        double& v = batches[runBatch];
        v = std::max(v, runM3);
    }
    double volume() const {
        double sum = 0;
        for (auto it = batches.cbegin(); it != batches.cend(); ++it)
            sum += it.key() == runBatch ? std::max(it.value(), runM3) : it.value();
        if (runBatch >= 0 && !batches.contains(runBatch))
            sum += runM3;
        return sum;
    }
};

struct Line {
    double stdKg = 0, useKg = 0;
};

// The staged rows of every mixer summed up in one pass: per-mix rows by station, mix, grade and
// material, lines by material, and the batches (mixer, batch number) of the document with their
// volume (the largest a batch's rows give). Rows of one batch usually follow each other: the
// checked texts and volume of the row before are reused when its first five values are the same.
class Booking {
public:
    explicit Booking(std::map<QString, QString> materialOf) {
        for (const auto& [name, matid] : materialOf) {
            if (matid.isEmpty())
                continue;
            int index = int(materials_.size());
            if (const auto known = materialIndex_.constFind(matid); known != materialIndex_.cend())
                index = *known;
            else {
                materialIndex_.insert(matid, index);
                materials_.push_back({matid, {}});
            }
            nameIndex_.insert(name, index);
        }
    }

    // The rows of another mixer follow: nothing of the row before is reused.
    void nextMixer() { previousValid_ = false; }

    // Checks and adds one staged row of mixer bjno; the refusal when the row cannot be booked.
    QString add(const db::Row& r, const QString& bjno) {
        try {
            if (!samePrefix(r)) {
                previousValid_ = false;
                previous_.batch = text(r[0], bjno, QString(), "fbatchno", 30);
                previous_.fscbt = text(r[1], bjno, previous_.batch, "fscbt", 10);
                previous_.fphbno = text(r[2], bjno, previous_.batch, "fphbno", 30);
                previous_.ftpz = text(r[3], bjno, previous_.batch, "ftpz", 20);
                previous_.m3 = number(r[4], bjno, previous_.batch, "fbcfsc", kMaxBatchM3);
                previous_.batchIndex = batchIndex(bjno + QChar(0x1f) + previous_.batch);
                previous_.prefix = prefixIndex(previous_.fscbt, previous_.fphbno, previous_.ftpz);
                for (int i = 0; i < 5; ++i) previous_.raw[i] = r[size_t(i)];
                previousValid_ = true;
            }
            const QString& batch = previous_.batch;
            const QString name = text(r[5], bjno, batch, "fpzgg", 50);
            const double stdKg = number(r[6], bjno, batch, "pbqty", kMaxKg);
            const double useKg = number(r[7], bjno, batch, "qty", kMaxKg);
            const auto mapped = nameIndex_.constFind(name);
            if (mapped == nameIndex_.cend())
                throw RefusedError(QStringLiteral("拌机%1的规格%2未设置对应原材！").arg(bjno, name));
            const int material = *mapped;
            MixRow& row = mixRow(previous_.prefix, material);
            row.addBatch(previous_.batchIndex, previous_.m3);
            row.stdKg += stdKg;
            row.useKg += useKg;
            Line& line = materials_[size_t(material)].second;
            line.stdKg += stdKg;
            line.useKg += useKg;
            used_.insert(material);
            double& docBatch = batchVolumes_[size_t(previous_.batchIndex)];
            docBatch = std::max(docBatch, previous_.m3);
            return {};
        } catch (const RefusedError& e) {
            previousValid_ = false;
            return e.message();
        }
    }

    // The lines by material, in material order.
    std::map<QString, Line> lines() const {
        std::map<QString, Line> out;
        for (const int m : used_) out.emplace(materials_[size_t(m)].first, materials_[size_t(m)].second);
        return out;
    }
    // The per-mix rows in the order of their keys.
    std::vector<std::pair<MixKey, const MixRow*>> mixRows() const {
        std::vector<std::pair<MixKey, const MixRow*>> out;
        out.reserve(mixRows_.size());
        for (size_t p = 0; p < prefixes_.size(); ++p)
            for (size_t m = 0; m < prefixRows_[p].size(); ++m)
                if (const int index = prefixRows_[p][m]; index >= 0)
                    out.push_back({MixKey{std::get<0>(prefixes_[p]), std::get<1>(prefixes_[p]),
                                          std::get<2>(prefixes_[p]), materials_[m].first},
                                   &mixRows_[size_t(index)]});
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }
    double documentVolume() const {
        double sum = 0;
        for (const double m3 : batchVolumes_) sum += m3;
        return sum;
    }

private:
    using Prefix = std::tuple<QString, QString, QString>;  // station, mix, grade

    bool samePrefix(const db::Row& r) const {
        if (!previousValid_)
            return false;
        for (int i = 0; i < 5; ++i) {
            const QVariant& a = r[size_t(i)];
            const QVariant& b = previous_.raw[i];
            if (a.metaType() != b.metaType() || a != b)
                return false;
        }
        return true;
    }
    int batchIndex(const BatchKey& key) {
        const auto it = batchIndex_.constFind(key);
        if (it != batchIndex_.cend())
            return *it;
        const int index = int(batchVolumes_.size());
        batchIndex_.insert(key, index);
        batchVolumes_.push_back(0);
        return index;
    }
    int prefixIndex(const QString& fscbt, const QString& fphbno, const QString& ftpz) {
        Prefix key{fscbt, fphbno, ftpz};
        if (const auto it = prefixIndex_.find(key); it != prefixIndex_.end())
            return it->second;
        const int index = int(prefixes_.size());
        prefixIndex_.emplace(key, index);
        prefixes_.push_back(std::move(key));
        prefixRows_.emplace_back(materials_.size(), -1);
        return index;
    }
    MixRow& mixRow(int prefix, int material) {
        int& index = prefixRows_[size_t(prefix)][size_t(material)];
        if (index < 0) {
            index = int(mixRows_.size());
            mixRows_.emplace_back();
        }
        return mixRows_[size_t(index)];
    }

    struct Previous {
        QVariant raw[5];
        QString batch, fscbt, fphbno, ftpz;
        double m3 = 0;
        int batchIndex = 0, prefix = 0;
    };
    Previous previous_;
    bool previousValid_ = false;
    QHash<QString, int> nameIndex_;      // name at the mixer -> material
    QHash<QString, int> materialIndex_;  // matid -> material
    std::vector<std::pair<QString, Line>> materials_;
    std::set<int> used_;
    QHash<BatchKey, int> batchIndex_;
    std::vector<double> batchVolumes_;
    std::vector<Prefix> prefixes_;
    std::map<Prefix, int> prefixIndex_;
    std::vector<std::vector<int>> prefixRows_;  // by prefix and material: index into mixRows_
    std::deque<MixRow> mixRows_;
};

// PMM_ImportUseMaterilData: books the batches staged for consumption document @useid of plant
// @factid on day @ddate (yyyy-MM-dd). Refused for an unknown document, another plant or day, a
// closed month, a staging table name that is not valid, more than 200,000 staged rows of a mixer,
// a quantity outside 0–100,000 kg, a batch volume outside 0–50 m³, a text longer than its column,
// and a material name at a mixer that MM_BanJiSPC does not map. Under the plant's lock (its
// MM_UseParm rows) it reads the staged rows of every mixer of the plant and company and replaces
// the document's rows of cType '自动转入', leaving the hand lines:
// - MM_UsedBF: one row per station fscbt, mix, grade and material, fbcfsc the sum over its
//   distinct batches (mixer, batch number) of the batch volume, pbqty and qty Σ kg ÷ 1000;
// - MM_UsedB: one line per material on the plant's enabled silo of it with the lowest stkid
//   (none: refused), StdQty and UseQty in tonnes, wcsl = use − std, CurrentQty the silo's book;
// - MM_Used.shipqty: the volume of the document's distinct batches.
// The silos of the replaced and the new lines are refreshed.
void importUseMaterialData(ProcContext& c) {
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const QString ddate = c.text(QStringLiteral("@ddate")).trimmed();
    const QString userid = c.text(QStringLiteral("@userid")).trimmed();
    const QString useid = c.text(QStringLiteral("@useid")).trimmed();
    const db::Params plant{{QStringLiteral("factid"), factid}, {QStringLiteral("compid"), compid}};
    c.db().exec(QString::fromUtf8(kLockPlantSql), plant);
    c.db().exec(QString::fromUtf8(kLockHeadSql), {{QStringLiteral("useid"), useid}});
    const Head head = readHead(c, useid);
    if (head.factid != factid)
        throw RefusedError(QStringLiteral("耗用单%1不是厂别%2的单据！").arg(useid, factid));
    if (documentDay(head.usedate) != ddate)
        throw RefusedError(QStringLiteral("耗用单%1的耗用日期不是%2！").arg(useid, ddate));
    refuseClosedMonth(c, head);

    std::map<QString, QString> materialOf;
    for (const db::Row& r : c.db().select(QString::fromUtf8(kMapSql), plant).rows)
        materialOf[r[0].toString().trimmed()] = r[1].toString().trimmed();

    Booking booking(std::move(materialOf));
    for (const db::Row& parm : c.db().select(QString::fromUtf8(kParmsSql), plant).rows) {
        const QString bjno = parm[0].toString().trimmed();
        const QString table = parm[1].toString().trimmed();
        if (const QString problem = stagingProblem(c.db(), table); !problem.isEmpty())
            throw RefusedError(problem);
        if (!c.db().tableInfo(table).exists())
            continue;  // nothing was staged for this mixer yet
        const db::Params mixer{{QStringLiteral("factid"), factid}, {QStringLiteral("bjno"), bjno}};
        // The rows are summed as they are read and counted to the end: too many rows are refused
        // before the first row that cannot be booked, once the read is over (the reader passes no
        // refusal through).
        QString refusal;
        qint64 rows = 0;
        booking.nextMixer();
        c.db().selectEach(QString::fromUtf8(kStagedSql).arg(quotedTable(table)), mixer,
                          [&](const std::vector<db::Column>&, const db::Row& r) {
                              if (++rows <= kMaxRowsPerMixer && refusal.isEmpty())
                                  refusal = booking.add(r, bjno);
                          });
        if (rows > kMaxRowsPerMixer)
            throw RefusedError(QStringLiteral("拌机%1的数据超过%2条！").arg(bjno).arg(kMaxRowsPerMixer));
        if (!refusal.isEmpty())
            throw RefusedError(refusal);
    }
    const std::map<QString, Line> lines = booking.lines();

    const db::Params replaced{{QStringLiteral("useid"), useid}, {QStringLiteral("ctype"), kAuto}};
    QSet<QString> silos;
    for (const db::Row& r : c.db().select(QString::fromUtf8(kSilosOfLinesSql), replaced).rows)
        silos.insert(r[0].toString().trimmed());
    c.db().exec(QString::fromUtf8(kDeleteLinesSql), replaced);
    c.db().exec(QString::fromUtf8(kDeleteMixRowsSql), replaced);

    const QDateTime now = QDateTime::currentDateTime();
    db::Params common = replaced;
    common.set(QStringLiteral("compid"), compid);
    common.set(QStringLiteral("updid"), userid);
    common.set(QStringLiteral("now"), now);
    for (const auto& [matid, line] : lines) {
        const db::ResultSet silo =
            c.db().select(QString::fromUtf8(kSiloOfMatSql),
                          {{QStringLiteral("factid"), factid}, {QStringLiteral("matid"), matid}});
        if (silo.rows.empty())
            throw RefusedError(QStringLiteral("厂别%1没有启用的%2库别！").arg(factid, matid));
        const double stdQty = round4(line.stdKg / 1000.0), useQty = round4(line.useKg / 1000.0);
        db::Params p = common;
        p.set(QStringLiteral("stkid"), silo.rows[0][0].toString().trimmed());
        p.set(QStringLiteral("matid"), matid);
        p.set(QStringLiteral("matname"), silo.rows[0][1]);
        p.set(QStringLiteral("matspec"), silo.rows[0][2]);
        p.set(QStringLiteral("curqty"), silo.rows[0][3]);
        p.set(QStringLiteral("stdqty"), stdQty);
        p.set(QStringLiteral("useqty"), useQty);
        p.set(QStringLiteral("wcsl"), round4(useQty - stdQty));
        c.db().exec(QString::fromUtf8(kInsertLineSql), p);
        silos.insert(silo.rows[0][0].toString().trimmed());
    }
    for (const auto& [key, row] : booking.mixRows()) {
        db::Params p = common;
        p.set(QStringLiteral("fscbt"), key.fscbt);
        p.set(QStringLiteral("fphbno"), key.fphbno);
        p.set(QStringLiteral("ftpz"), key.ftpz);
        p.set(QStringLiteral("matid"), key.matid);
        p.set(QStringLiteral("fbcfsc"), std::round(row->volume() * 100.0) / 100.0);
        p.set(QStringLiteral("pbqty"), round4(row->stdKg / 1000.0));
        p.set(QStringLiteral("qty"), round4(row->useKg / 1000.0));
        c.db().exec(QString::fromUtf8(kInsertMixRowSql), p);
    }
    c.db().exec(QString::fromUtf8(kShipQtySql),
                {{QStringLiteral("qty"), std::round(booking.documentVolume() * 100.0) / 100.0},
                 {QStringLiteral("updid"), userid},
                 {QStringLiteral("now"), now},
                 {QStringLiteral("useid"), useid}});
    for (const QString& stkid : silos) refreshSilo(c.db(), stkid);
}

constexpr auto kSiloSql = R"(select matid, matName, matSpec, curqty from MM_Stock where stkid = :stkid)";
constexpr auto kHandLineSql =
    R"(select ID from MM_UsedB where Useid = :useid and stkid = :stkid and matid = :matid and cType = :ctype)";
constexpr auto kUpdateHandLineSql =
    R"(update MM_UsedB set UseQty = :useqty, StdQty = :stdqty, wcsl = :wcsl, updid = :updid, updtime = :now where ID = :id)";
constexpr auto kDeleteLineByIdSql = R"(delete from MM_UsedB where ID = :id)";

// PMM_UsedBEditData: the hand line (cType '手动补入') of consumption document @useid, silo @stkid
// and material @matid, one at most per document, silo and material. @flag 1 adds it (refused when
// there is one, or when the silo does not hold the material), 2 changes its quantities and 3
// deletes it (both refused when there is none); wcsl = @useQty − @stdQty. Refused for an unknown
// document, one of a closed month, and another flag. The silo is refreshed.
void usedBEditData(ProcContext& c) {
    const QString useid = c.text(QStringLiteral("@useid")).trimmed();
    const QString stkid = c.text(QStringLiteral("@stkid")).trimmed();
    const QString matid = c.text(QStringLiteral("@matid")).trimmed();
    const double useQty = round4(c.number(QStringLiteral("@useQty")));
    const double stdQty = round4(c.number(QStringLiteral("@stdQty")));
    const qlonglong flag = c.integer(QStringLiteral("@flag"));
    if (flag < 1 || flag > 3)
        throw RefusedError(QStringLiteral("操作类型不正确！"));
    c.db().exec(QString::fromUtf8(kLockHeadSql), {{QStringLiteral("useid"), useid}});
    const Head head = readHead(c, useid);
    refuseClosedMonth(c, head);
    const db::Params key{{QStringLiteral("useid"), useid},
                         {QStringLiteral("stkid"), stkid},
                         {QStringLiteral("matid"), matid},
                         {QStringLiteral("ctype"), kHand}};
    const QVariant id = c.db().scalar(QString::fromUtf8(kHandLineSql), key);
    const QDateTime now = QDateTime::currentDateTime();
    const QString userid = c.session(QStringLiteral("userid")).toString();
    if (flag == 1) {
        if (id.isValid())
            throw RefusedError(QStringLiteral("该库别已有手工补录数据！"));
        const db::ResultSet silo =
            c.db().select(QString::fromUtf8(kSiloSql), {{QStringLiteral("stkid"), stkid}});
        if (silo.rows.empty() || silo.rows[0][0].toString().trimmed() != matid)
            throw RefusedError(QStringLiteral("库别%1不存放原材%2！").arg(stkid, matid));
        db::Params p = key;
        p.set(QStringLiteral("matname"), silo.rows[0][1]);
        p.set(QStringLiteral("matspec"), silo.rows[0][2]);
        p.set(QStringLiteral("curqty"), silo.rows[0][3]);
        p.set(QStringLiteral("stdqty"), stdQty);
        p.set(QStringLiteral("useqty"), useQty);
        p.set(QStringLiteral("wcsl"), round4(useQty - stdQty));
        p.set(QStringLiteral("compid"), c.session(QStringLiteral("compid")).toString());
        p.set(QStringLiteral("updid"), userid);
        p.set(QStringLiteral("now"), now);
        c.db().exec(QString::fromUtf8(kInsertLineSql), p);
    } else {
        if (!id.isValid())
            throw RefusedError(QStringLiteral("没有找到手工补录数据！"));
        if (flag == 2)
            c.db().exec(QString::fromUtf8(kUpdateHandLineSql),
                        {{QStringLiteral("useqty"), useQty},
                         {QStringLiteral("stdqty"), stdQty},
                         {QStringLiteral("wcsl"), round4(useQty - stdQty)},
                         {QStringLiteral("updid"), userid},
                         {QStringLiteral("now"), now},
                         {QStringLiteral("id"), id}});
        else
            c.db().exec(QString::fromUtf8(kDeleteLineByIdSql), {{QStringLiteral("id"), id}});
    }
    refreshSilo(c.db(), stkid);
}

constexpr auto kDeleteAllLinesSql = R"(delete from MM_UsedB where Useid = :useid)";
constexpr auto kDeleteAllMixRowsSql = R"(delete from MM_UsedBF where useid = :useid)";
constexpr auto kDeleteHeadSql = R"(delete from MM_Used where Useid = :useid)";

// PMm_DeleteData: deletes consumption document @useid with its lines and per-mix rows and
// refreshes the silos of its lines. Refused for an unknown document and one of a closed month.
void deleteData(ProcContext& c) {
    const QString useid = c.text(QStringLiteral("@useid")).trimmed();
    const db::Params key{{QStringLiteral("useid"), useid}};
    c.db().exec(QString::fromUtf8(kLockHeadSql), key);
    const Head head = readHead(c, useid);
    refuseClosedMonth(c, head);
    QStringList silos;
    for (const db::Row& r : c.db().select(QString::fromUtf8(kAllSilosSql), key).rows)
        silos << r[0].toString().trimmed();
    c.db().exec(QString::fromUtf8(kDeleteAllLinesSql), key);
    c.db().exec(QString::fromUtf8(kDeleteAllMixRowsSql), key);
    c.db().exec(QString::fromUtf8(kDeleteHeadSql), key);
    for (const QString& stkid : silos) refreshSilo(c.db(), stkid);
}

}  // namespace

void registerMmUsed() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PMM_ImportUseMaterilData"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@ddate"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 8, ParamDir::Input},
                   {QStringLiteral("@useid"), ParamType::Text, 30, ParamDir::Input}},
                  importUseMaterialData});
    registry.add({QStringLiteral("PMM_UsedBEditData"),
                  {{QStringLiteral("@useid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@stkid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@matid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@useQty"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@stdQty"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Integer, 0, ParamDir::Input}},
                  usedBEditData});
    registry.add({QStringLiteral("PMm_DeleteData"),
                  {{QStringLiteral("@useid"), ParamType::Text, 30, ParamDir::Input}},
                  deleteData});
}

}  // namespace torva::server::procs
