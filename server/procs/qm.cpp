// Procedures of the laboratory's mixes: the design lines of a design report (QM_GetPbbh), the
// lines of a mix adjustment with the aggregates' moisture (QM_GetTZBH) and a trial mix turned
// into a standard mix (QM_Test2Bom).
#include "framework/db/storedproc.h"
#include "server/procs/audit.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

const QString kSand = QStringLiteral("黄砂");
const QString kStone = QStringLiteral("石子");
const QString kWater = QStringLiteral("水");

constexpr auto kDropDesignLines = R"(delete from QS_PHBSJMX where bgbh = :bgbh)";
constexpr auto kCopyMixLines = R"(insert into QS_PHBSJMX
  (bgbh, matType, matID, matName, matSpec, QTY, cd, matTestID, MatSybh)
select :bgbh, matType, matid, matname, matSpec, qty, vendName, matTestID, matTestID
from QS_BOMb where factid = :factid and formulaid = :phbh order by matid)";

// The design lines of a report are those of its standard mix; a rerun replaces them.
void getPbbh(ProcContext& c) {
    const QString bgbh = c.text(QStringLiteral("@bgbh")).trimmed();
    if (bgbh.isEmpty())
        throw RefusedError(QStringLiteral("设计编号不能为空！"));
    const db::Params p{{QStringLiteral("bgbh"), bgbh},
                       {QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed()},
                       {QStringLiteral("phbh"), c.text(QStringLiteral("@phbh")).trimmed()}};
    c.db().exec(QString::fromUtf8(kDropDesignLines), p);
    c.db().exec(QString::fromUtf8(kCopyMixLines), p);
}

constexpr auto kAdjustmentDate = R"(select TZRQ from QS_PHBTZZD where TZBH = :tzbh)";
constexpr auto kLineCount = R"(select count(*) from QS_PHBTZMX where TZBH = :tzbh)";
constexpr auto kDesignLines =
    R"(select matID, matName, matSpec, QTY, matType from QS_PHBSJMX where bgbh = :bgbh order by id)";
// The moisture the line's pick offers: the newest record of the day with the line's size.
constexpr auto kDayMoisture = R"(select PJHSL from QS_HSLTZ
where RQ >= :day and RQ < :next and YPGG = :spec order by RQ desc, SJ desc, BH desc)";
constexpr auto kAddAdjustmentLine = R"(insert into QS_PHBTZMX (TZBH, matid, matName, matSpec, BZQTY, HSL)
values (:tzbh, :matid, :matname, :matspec, :bzqty, :hsl))";
constexpr auto kAdjustmentLines = R"(select id, matid, BZQTY, HSL from QS_PHBTZMX where TZBH = :tzbh)";
constexpr auto kWriteQty1 = R"(update QS_PHBTZMX set QTY1 = :qty1 where id = :id)";

// An aggregate's moisture as measured on the day: null (shown empty) when the day has no record of
// its size or the newest one holds no number, so an unmeasured aggregate is not taken as dry.
QVariant dayMoisture(ProcContext& c, const QDate& day, const QVariant& spec) {
    if (!day.isValid())
        return {};
    const db::ResultSet m = c.db().select(QString::fromUtf8(kDayMoisture),
                                          {{QStringLiteral("day"), QDateTime(day, QTime(0, 0))},
                                           {QStringLiteral("next"), QDateTime(day.addDays(1), QTime(0, 0))},
                                           {QStringLiteral("spec"), spec}});
    if (m.rows.empty())
        return {};
    bool number = false;
    const double value = m.rows.front()[0].toString().trimmed().toDouble(&number);
    return number ? QVariant(value) : QVariant();
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// The lines of an adjustment: copied from the design report the first time (an aggregate's
// moisture being the day's newest record of its size, empty when unmeasured), and on every call
// each line's adjusted quantity: sand and stone with their water, the water less the aggregates'
// water, an empty moisture counting as none.
void getTzbh(ProcContext& c) {
    const QString tzbh = c.text(QStringLiteral("@tzbh")).trimmed();
    const QString bgbh = c.text(QStringLiteral("@bgbh")).trimmed();
    if (tzbh.isEmpty())
        throw RefusedError(QStringLiteral("调整编号不能为空！"));
    const db::Params key{{QStringLiteral("tzbh"), tzbh}};
    const db::ResultSet design =
        c.db().select(QString::fromUtf8(kDesignLines), {{QStringLiteral("bgbh"), bgbh}});
    QHash<QString, QString> kindOf;
    for (const db::Row& r : design.rows) kindOf.insert(r[0].toString().trimmed(), r[4].toString().trimmed());

    if (c.db().scalar(QString::fromUtf8(kLineCount), key).toInt() == 0) {
        const QDate day = c.db().scalar(QString::fromUtf8(kAdjustmentDate), key).toDateTime().date();
        for (const db::Row& r : design.rows) {
            const QString kind = r[4].toString().trimmed();
            QVariant hsl = 0;
            if (kind == kSand || kind == kStone)
                hsl = dayMoisture(c, day, r[2]);
            c.db().exec(QString::fromUtf8(kAddAdjustmentLine), {{QStringLiteral("tzbh"), tzbh},
                                                                {QStringLiteral("matid"), r[0]},
                                                                {QStringLiteral("matname"), r[1]},
                                                                {QStringLiteral("matspec"), r[2]},
                                                                {QStringLiteral("bzqty"), r[3]},
                                                                {QStringLiteral("hsl"), hsl}});
        }
    }

    const db::ResultSet lines = c.db().select(QString::fromUtf8(kAdjustmentLines), key);
    double aggregateWater = 0;
    for (const db::Row& r : lines.rows) {
        const QString kind = kindOf.value(r[1].toString().trimmed());
        if (kind == kSand || kind == kStone)
            aggregateWater += r[2].toDouble() * r[3].toDouble() / 100.0;
    }
    for (const db::Row& r : lines.rows) {
        const QString kind = kindOf.value(r[1].toString().trimmed());
        const double bz = r[2].toDouble();
        double qty1 = bz;
        if (kind == kSand || kind == kStone)
            qty1 = bz * (1.0 + r[3].toDouble() / 100.0);
        else if (kind == kWater)
            qty1 = bz - aggregateWater;
        c.db().exec(QString::fromUtf8(kWriteQty1),
                    {{QStringLiteral("qty1"), round2(qty1)}, {QStringLiteral("id"), r[0]}});
    }
}

constexpr auto kTrialExists = R"(select count(*) from QS_BOM_test where TestID = :testid)";
constexpr auto kTrialMaterials = R"(select matid from QS_BOMb_test where TestID = :testid)";
constexpr auto kDropMix = R"(delete from QS_BOM where factid = :factid and formulaid = :formulaid)";
constexpr auto kDropMixLines = R"(delete from QS_BOMb where factid = :factid and formulaid = :formulaid)";
constexpr auto kMixFromTrial = R"(insert into QS_BOM
  (compid, factid, formulaid, strength, slump, diameter, zzl, zzldiff, wcrate, wjrate, airrate, sharate,
   phb, TestID, jbff, jdff, yhff, lb, memo, useing, updtime)
select compid, :factid, :formulaid, strength, slump, diameter, zzl, zzldiff, wcrate, wjrate, airrate,
  sharate, phb, TestID, jbff, jdff, yhff, lb, memo, useing, :now
from QS_BOM_test where TestID = :testid)";
constexpr auto kMixLinesFromTrial = R"(insert into QS_BOMb
  (compid, factid, formulaid, matid, matTestID, matType, matname, matSpec, vendName, qty, updtime)
select compid, :factid, :formulaid, matid, matTestID, matType, matName, matSpec, VendName, QTY, :now
from QS_BOMb_test where TestID = :testid)";

// The standard mix of the factory and code made from the trial and its lines, replacing one of
// the same key.
void test2Bom(ProcContext& c) {
    const QString testid = c.text(QStringLiteral("@Testid")).trimmed();
    const QString factid = c.text(QStringLiteral("@Factid")).trimmed();
    const QString formulaid = c.text(QStringLiteral("@Formulaid")).trimmed();
    if (formulaid.isEmpty())
        throw RefusedError(QStringLiteral("配合比代号不能为空！"));
    const db::Params p{{QStringLiteral("testid"), testid},
                       {QStringLiteral("factid"), factid},
                       {QStringLiteral("formulaid"), formulaid},
                       {QStringLiteral("now"), QDateTime::currentDateTime()}};
    if (testid.isEmpty() || c.db().scalar(QString::fromUtf8(kTrialExists), p).toInt() == 0)
        throw RefusedError(QStringLiteral("试配记录%1不存在！").arg(testid));
    QSet<QString> seen;
    for (const db::Row& r : c.db().select(QString::fromUtf8(kTrialMaterials), p).rows) {
        const QString matid = r[0].toString().trimmed();
        if (matid.isEmpty() || seen.contains(matid))
            throw RefusedError(QStringLiteral("原料%1重复或为空！").arg(matid));
        seen.insert(matid);
    }
    c.db().exec(QString::fromUtf8(kDropMixLines), p);
    c.db().exec(QString::fromUtf8(kDropMix), p);
    c.db().exec(QString::fromUtf8(kMixFromTrial), p);
    c.db().exec(QString::fromUtf8(kMixLinesFromTrial), p);
}

db::ParamSpec text(const char* name, int size) {
    return {QString::fromUtf8(name), ParamType::Text, size, ParamDir::Input};
}

}  // namespace

void registerQm() {
    auto& r = db::ServerRegistry::instance();
    r.add(
        {QStringLiteral("QM_GetPbbh"), {text("@factid", 24), text("@bgbh", 24), text("@phbh", 24)}, getPbbh});
    r.add(
        {QStringLiteral("QM_GetTZBH"), {text("@factid", 24), text("@tzbh", 24), text("@bgbh", 24)}, getTzbh});
    r.add({QStringLiteral("QM_Test2Bom"),
           {text("@Testid", 20), text("@Factid", 2), text("@Formulaid", 12)},
           test2Bom});
    registerAuditAction(QStringLiteral("调整配合比"),
                        auditStampAction(QStringLiteral("QS_PHBTZZD"), QStringLiteral("TZBH")));
    registerAuditAction(QStringLiteral("试配记录"),
                        auditStampAction(QStringLiteral("QS_BOM_test"), QStringLiteral("TestID")));
}

}  // namespace torva::server::procs
