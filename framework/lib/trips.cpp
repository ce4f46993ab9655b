/*
 * Takes the trips of a sheet from a new row to the database and back out. PmShipGoodsAddTrip fills
 * a row from the sheet, PmShipGoodsPrepareTrip checks the typed values and derives mix quantity
 * and net weight, and SaveTrip hands the row to a stored procedure. The first two refuse by
 * throwing, while the functions that run procedures show a warning on a database error and return
 * false. The mass lookup behind the net weight stays silent and counts a failed query as 0.
 */
#include "framework/lib/trips.h"

#include "framework/core/Udm.h"
#include "framework/ui/messages.h"

#include <QRegularExpression>

namespace torva::lib {

namespace {

// The trip's plant first, then the lowest plant code.
constexpr char16_t kMixMassSql[] =
    uR"(select zzl from QS_BOM where formulaid = :formulaid and useing = '1'
order by case when factid = :factid then 0 else 1 end, factid limit 1)";

const char16_t kNoMix[] = u"试验室尚未设置该出货单的配比，不能出货！";
const char16_t kKeyInputs[] = u"【关键输入项】不能为空！";
const char16_t kNoMixer[] = u"拌机编号不能为空！";
const char16_t kBadMixer[] = u"拌机编号输入错误！";
const char16_t kNegativeMix[] = u"拌合数量不能小于0！";

// The trip columns Pd_SaveTrip takes after the sheet key, counter and message, in its order.
struct TripColumn {
    // Serves twice: as the trip's field name and, with @ in front, as the procedure's parameter
    // name.
    const char* name;
    db::ParamType type;
    // Given for Text columns; Number and Date columns carry 0.
    int size;
};
constexpr TripColumn kTripColumns[] = {
    {"formulaid", db::ParamType::Text, 30},  {"formulaid2", db::ParamType::Text, 30},
    {"shipqty", db::ParamType::Number, 0},   {"carid", db::ParamType::Text, 20},
    {"empid", db::ParamType::Text, 20},      {"banji", db::ParamType::Text, 1},
    {"mixqty", db::ParamType::Number, 0},    {"pb22", db::ParamType::Number, 0},
    {"leaveout", db::ParamType::Number, 0},  {"backout", db::ParamType::Number, 0},
    {"adjustqty", db::ParamType::Number, 0}, {"pb27", db::ParamType::Number, 0},
    {"lossqty", db::ParamType::Number, 0},   {"leaveqty", db::ParamType::Number, 0},
    {"backqty", db::ParamType::Number, 0},   {"shiptime", db::ParamType::Date, 0},
    {"atime", db::ParamType::Date, 0},       {"ltime", db::ParamType::Date, 0},
    {"backtime", db::ParamType::Date, 0},    {"pb26", db::ParamType::Number, 0},
    {"pb28", db::ParamType::Number, 0},      {"pb23", db::ParamType::Number, 0},
    {"pb31", db::ParamType::Text, 1},        {"memo", db::ParamType::Text, 200},
    {"updid", db::ParamType::Text, 50},      {"updtime", db::ParamType::Date, 0}};

void addSheetKey(db::StoredProc& proc, db::Dataset& sheet) {
    proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                  sheet.value(QStringLiteral("compid")));
    proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                  text(sheet, "factid"));
    proc.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 20, db::ParamDir::Input,
                  sheet.value(QStringLiteral("shipid")));
}

// The procedure's own refusals carry no statement and are told as they read.
bool run(db::StoredProc& proc) {
    try {
        proc.execute();
    } catch (const db::DbError& e) {
        ui::warning(e.sql().isEmpty() ? e.message() : QStringLiteral("产生异常:") + e.message());
        return false;
    }
    return true;
}

// A typed decimal in units of 10^-8; false for a text that is no plain decimal number.
bool units(const QString& typed, qint64& value) {
    // At most 10 digits before the point and 8 after it: these 18 digits fit a qint64, and so does
    // the combination of six such values in PmShipGoodsMixQty, which stays below 6 * 10^18. A
    // ninth decimal or an exponent is refused.
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d{0,10})(?:\\.(\\d{0,8}))?$"));
    const QString s = typed.trimmed();
    value = 0;
    if (s.isEmpty())
        return true;
    const QRegularExpressionMatch m = number.match(s);
    // The pattern lets both digit groups be empty, so "." or a lone sign matches and is turned
    // down here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    // Padding the decimals to 8 digits makes the joined text the scaled number: "2.5" becomes "2"
    // + "50000000", which is 250000000.
    value = QString(m.captured(2) + m.captured(3).leftJustified(8, QLatin1Char('0'))).toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        value = -value;
    return true;
}

}  // namespace

// Recalculates nothing: the row's values go to the procedure as they stand. PmShipGoodsPrepareTrip
// therefore has to run first, or mixqty and, on a new trip, pb23, shiptime, updid and updtime are
// not filled in.
bool SaveTrip(db::Dataset& sheet, db::Dataset& trip, qlonglong counter, const QString& message,
              const QString& carstate, qlonglong& bodyno) {
    const bool adding = trip.state() == db::Dataset::State::Insert;
    db::StoredProc proc(dmod().dbcon, QStringLiteral("Pd_SaveTrip"));
    addSheetKey(proc, sheet);
    // A new trip sends 0 instead of the provisional bodyno its row carries. The parameter is
    // InputOutput, so the procedure's number comes back through it.
    proc.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::InputOutput,
                  adding ? 0 : trip.value(QStringLiteral("bodyno")).toLongLong());
    proc.addParam(QStringLiteral("@counter"), db::ParamType::Integer, 0, db::ParamDir::Input, counter);
    proc.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input, message);
    for (const TripColumn& column : kTripColumns) {
        const QString name = QString::fromLatin1(column.name);
        proc.addParam(QLatin1Char('@') + name, column.type, column.size, db::ParamDir::Input,
                      trip.value(name));
    }
    proc.addParam(QStringLiteral("@carstate"), db::ParamType::Text, 1, db::ParamDir::Input, carstate);
    if (!run(proc))
        return false;
    // Reached on success alone; after a false return the caller's bodyno is unchanged.
    bodyno = proc.value(QStringLiteral("@bodyno")).toLongLong();
    return true;
}

bool DeleteTrip(db::Dataset& sheet, qlonglong bodyno, const QString& message) {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("Pd_DeleteTrip"));
    addSheetKey(proc, sheet);
    proc.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::Input, bodyno);
    proc.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input, message);
    return run(proc);
}

// A result of 0 also stands for an empty formula or a failed query, so a caller cannot tell these
// from a stored mass of 0.
double PMshipMixMass(db::Connection& connection, const QString& factid, const QString& formulaid) {
    if (formulaid.trimmed().isEmpty())
        return 0;
    try {
        return connection
            .scalar(QString::fromUtf16(kMixMassSql),
                    {{QStringLiteral("formulaid"), formulaid.trimmed()}, {QStringLiteral("factid"), factid}})
            .toDouble();
    } catch (const db::DbError&) {
        return 0;
    }
}

double PMshipNetWeight(db::Connection& connection, const QString& factid, const QString& formulaid,
                       double mixqty, const QString& formulaid2, double pb22) {
    // With 8.5 at a mass of 2360 and 0.5 of the second formula at 2100, the weight is 20060 + 1050
    // = 21110.
    double weight = mixqty * PMshipMixMass(connection, factid, formulaid);
    if (!formulaid2.trimmed().isEmpty())
        weight += pb22 * PMshipMixMass(connection, factid, formulaid2);
    // Rounds to two decimals by way of whole hundredths: 1234.567 becomes 123457, then 1234.57.
    return double(qRound64(weight * 100)) / 100;
}

bool PmShipGoodsMixQty(const QString& shipqty, const QString& lossqty, const QString& leaveout,
                       const QString& backout, const QString& adjustqty, const QString& pb27,
                       double& mixqty) {
    // The subtraction runs in whole units of 10^-8 because doubles drift: 0.3 - 0.1 - 0.2 ends
    // slightly below 0 in double, and PmShipGoodsPrepareTrip would refuse it as negative. mixqty
    // is written once all six texts have been read, so a false return leaves it alone.
    qint64 total = 0, part = 0;
    if (!units(shipqty, total))
        return false;
    for (const QString* taken : {&lossqty, &leaveout, &backout, &adjustqty, &pb27}) {
        if (!units(*taken, part))
            return false;
        total -= part;
    }
    mixqty = double(total) / 1e8;
    return true;
}

void PmShipGoodsAddTrip(db::Dataset& sheet, db::Dataset& trips) {
    const QString formulaid = text(sheet, "formulaid");
    // Refused before append, so the trip list gains no half-filled row.
    if (formulaid.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoMix));
    // The highest number is used rather than the count, since the numbers may have gaps: with 1, 2
    // and 5 present the new row gets bodyno 6 and serino 3. An empty list gives 1 and 0.
    qlonglong highest = 0;
    const int body = trips.fieldIndex(QStringLiteral("bodyno"));
    for (int r = 0; r < trips.recordCount(); ++r) highest = qMax(highest, trips.cell(r, body).toLongLong());
    const int before = trips.recordCount();
    trips.append();
    trips.setValue(QStringLiteral("formulaid"), formulaid);
    trips.setValue(QStringLiteral("shipid"), sheet.value(QStringLiteral("shipid")));
    trips.setValue(QStringLiteral("factid"), sheet.value(QStringLiteral("factid")));
    trips.setValue(QStringLiteral("compid"), sheet.value(QStringLiteral("compid")));
    trips.setValue(QStringLiteral("shipdate"), sheet.value(QStringLiteral("shipdate")));
    trips.setValue(QStringLiteral("pb31"), QStringLiteral("Y"));
    trips.setValue(QStringLiteral("bodyno"), highest + 1);
    trips.setValue(QStringLiteral("serino"), before);
}

void PmShipGoodsPrepareTrip(db::Dataset& trip, const QString& factid) {
    if (text(trip, "shipqty").isEmpty() || text(trip, "carid").isEmpty() || text(trip, "empid").isEmpty())
        throw db::RefusedError(QString::fromUtf16(kKeyInputs));
    const QString mixer = text(trip, "banji");
    if (mixer.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kNoMixer));
    bool number = false;
    const int banji = mixer.toInt(&number);
    if (!number || banji < 1 || banji > 3)
        throw db::RefusedError(QString::fromUtf16(kBadMixer));
    // Has to come before the weight below, which looks up the mass of formulaid2. With pb22 at 0
    // the field keeps its value but adds nothing to the weight.
    if (trip.value(QStringLiteral("pb22")).toDouble() > 0)
        trip.setValue(QStringLiteral("formulaid2"),
                      core::ReadParmStr(QStringLiteral("PD_SHAJIANG_FORMULAID")));
    const auto typed = [&trip](const char* field) {
        return trip.value(QString::fromLatin1(field)).toString();
    };
    double mixqty = 0;
    if (!PmShipGoodsMixQty(typed("shipqty"), typed("lossqty"), typed("leaveout"), typed("backout"),
                           typed("adjustqty"), typed("pb27"), mixqty))
        throw db::RefusedError(QString::fromUtf16(kKeyInputs));
    if (mixqty < 0)
        throw db::RefusedError(QString::fromUtf16(kNegativeMix));
    trip.setValue(QStringLiteral("mixqty"), mixqty);
    // An edited trip stops here: its mixqty is recalculated, but pb23, shiptime, updid and updtime
    // stay as the row has them.
    if (trip.state() != db::Dataset::State::Insert)
        return;
    // Read once, so that shiptime and updtime of a new trip are the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    trip.setValue(QStringLiteral("pb23"),
                  PMshipNetWeight(dmod().dbcon, factid, text(trip, "formulaid"), mixqty,
                                  text(trip, "formulaid2"), trip.value(QStringLiteral("pb22")).toDouble()));
    trip.setValue(QStringLiteral("shiptime"), now);
    trip.setValue(QStringLiteral("updid"), dmod().UserID);
    trip.setValue(QStringLiteral("updtime"), now);
}

bool RunWithPendingEdits(db::Dataset& list, db::StoredProc& proc) {
    try {
        // Declared inside the try, so unwinding destroys it before the handler runs and the
        // warning waits for the user.
        db::Transaction transaction(dmod().dbcon);
        // Posted first so that the procedure finds the pending edits in the database. For both to
        // share the transaction, list has to work on dmod().dbcon.
        if (list.editing())
            list.post();
        proc.execute();
        transaction.commit();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return false;
    }
    return true;
}

}  // namespace torva::lib
