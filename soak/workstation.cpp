// A workstation of the soak: one process, one data module logged in through the login dialog as
// its own user, running a seeded random mix of the operations below until its time is up. Each
// operation calls what the screens call: the data module's services, the shared library's
// document actions and rules, the procedures by name and dataset posts. The messages the screens
// would show are caught; a message the system specifies as the operation's refusal makes it
// refused, any other makes it failed. When the server was restarted under it (--restart-server), a
// workstation whose call fails logs the driver's message and ends; the conductor starts it again.
#include "app/USysLogin.h"
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/lib/stocklines.h"
#include "framework/lib/trips.h"
#include "framework/ui/messages.h"
#include "soak/fixture.h"
#include "soak/soak.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

namespace torva::soak {

namespace {

// The dispatch screen's caption (the level guard and the numbering look it up), its refusal of a
// confirmed sheet, and the other screens' captions the operations run under.
const QString kDispatchCaption = QStringLiteral("调度出货作业");
const QString kConfirmedSheet = QStringLiteral("该出货单已经进行出货确认，不能再编辑！");
const QString kReceiptCaption = QStringLiteral("进货单");
const QString kIssueCaption = QStringLiteral("领料作业");
const QString kReceivableCaption = QStringLiteral("收款作业");

constexpr char16_t kSheetsSql[] =
    uR"(select * from pd_shiph where shipdate between :bdate and :edate and factid = :factid and saletype = 'SH'
order by shipid)";
constexpr char16_t kTripsSql[] =
    uR"(select * from pd_shipb
where compid = :compid and factid = :factid and shipid = :shipid
order by bodyno desc)";
constexpr char16_t kCarsInSql[] =
    uR"(select carid from pub_car where carlist = '1' and car16 = 'P' order by carid)";
constexpr char16_t kCarDriversSql[] =
    uR"(select empid from VPm_CarDriver where carid = :carid order by empid)";
constexpr char16_t kReceiptSql[] = uR"(select * from Dm_JinHuoDanZd where jhdh = :jhdh)";
constexpr char16_t kReceiptLinesSql[] = uR"(select * from Dm_JinHuoDanMx where jhdh = :jhdh order by itemid)";
constexpr char16_t kMovementSql[] = uR"(select * from Dm_TiaoZhenDanZd where djbh = :djbh)";
constexpr char16_t kMovementLinesSql[] =
    uR"(select * from Dm_TiaoZhenDanMx where djbh = :djbh order by itemid)";
constexpr char16_t kReceiptsWithLines[] =
    uR"(select h.jhdh from Dm_JinHuoDanZd h
where coalesce(h.shjg, '0') = :shjg and exists (select 1 from Dm_JinHuoDanMx l where l.jhdh = h.jhdh)
order by h.jhdh)";
constexpr char16_t kIssuesWithLines[] =
    uR"(select h.djbh from Dm_TiaoZhenDanZd h
where h.djlx = '1' and coalesce(h.shjg, '0') = :shjg
  and exists (select 1 from Dm_TiaoZhenDanMx l where l.djbh = h.djbh)
order by h.djbh)";
// The oldest batches of a material in a warehouse with stock not yet asked for by other documents,
// as the storekeeper sees them.
constexpr char16_t kBatchesSql[] =
    uR"(select bno, cast(qty as double precision) from VDm_MatQty_BNO_UnCheck
where compid = :compid and factid = :factid and whid = :whid and matid = :matid and coalesce(bno, '') <> ''
  and qty >= 0.1
order by bno limit 5)";
constexpr char16_t kCardSql[] = uR"(select * from Am_Card where compid = :compid and FACode = :facode)";
constexpr char16_t kContractsSql[] =
    uR"(select ordid, Custid, custName, EngName from SD_Ordh where closed = '0' and ordchk = 'Y' order by ordid)";
constexpr char16_t kReceivableSql[] = uR"(select * from AR_Rec where BillNO = :billno)";
constexpr char16_t kReceivablesSql[] = uR"(select BillNO, isaudit from AR_Rec order by BillNO)";
constexpr char16_t kIntakesSql[] = uR"(select IMPid, chk from MM_IMP order by IMPid)";
constexpr char16_t kHandOutSql[] =
    uR"(insert into VuzDb.soak_numbers (rule, number, ws) values (:rule, :number, :ws))";

// The shown messages of the operation running: warnings and error boxes; questions are answered 是.
class Capture : public ui::MessageHandler, public ui::ModalHandler {
public:
    QStringList shown;
    ui::MsgButton show(ui::MsgKind kind, const QString&, const QString& text, int buttons) override {
        if (kind == ui::MsgKind::Warning || kind == ui::MsgKind::Error)
            shown << text;
        if (buttons & ui::mbYes)
            return ui::mbYes;
        return ui::mbOK;
    }
    // The link dialog after a failed connection is cancelled: the start-up then fails.
    int run(QDialog&) override { return QDialog::Rejected; }
};

class Workstation;

struct Operation {
    QString name;
    int weight;
    bool (Workstation::*run)();  // false: nothing to do now, nothing recorded
    QStringList refusals;        // the refusals the system specifies for it (parts of their texts)
};

QString oneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

class Workstation {
public:
    explicit Workstation(const WorkstationOptions& o)
        : options_(o), rng_(o.seed), dm_(nullptr, QDir(o.folder).filePath(QStringLiteral("sys.ini"))) {
        dm_.splashMinimumMs = 0;
        log_.setFileName(o.log);
    }

    int run() {
        if (!log_.open(QIODevice::Append | QIODevice::Unbuffered))
            return 2;
        ui::setMessageHandler(&capture_);
        ui::setModalHandler(&capture_);
        if (!login())
            return 3;
        const std::vector<Operation> operations = mix();
        int total = 0;
        for (const Operation& o : operations) total += o.weight;
        while (QDateTime::currentMSecsSinceEpoch() < options_.until) {
            int at = pick(total);
            const Operation* chosen = &operations.front();
            for (const Operation& o : operations) {
                if (at < o.weight) {
                    chosen = &o;
                    break;
                }
                at -= o.weight;
            }
            if (!perform(*chosen))
                return 3;
        }
        return 0;
    }

private:
    std::vector<Operation> mix() {
        return {
            {QStringLiteral("trip.add"),
             20,
             &Workstation::tripAdd,
             // A repeated trip number is refused by the sheet's unique key.
             {kConfirmedSheet, QStringLiteral("不能重复派车"),
              QStringLiteral("duplicate key value violates unique constraint \"pd_shipb_pkey\""),
              QStringLiteral("UNIQUE constraint failed: pd_shipb.")}},
            {QStringLiteral("trip.return"),
             12,
             &Workstation::tripReturn,
             {kConfirmedSheet, QStringLiteral("已经被删除，不能保存")}},
            {QStringLiteral("trip.delete"), 4, &Workstation::tripDelete, {kConfirmedSheet}},
            {QStringLiteral("ship.confirm"),
             4,
             &Workstation::shipConfirm,
             {QStringLiteral("销货方量不能为空或0")}},
            // Another workstation may audit the new receipt first.
            {QStringLiteral("stock.receipt"),
             6,
             &Workstation::stockReceipt,
             {QStringLiteral("此单已经审核，不能重复审核！")}},
            // Another workstation may audit the new issue first, or delete it after its own refused
            // audit; the same holds for any document the audit picks.
            {QStringLiteral("stock.issue"),
             8,
             &Workstation::stockIssue,
             {QStringLiteral("库存不足"), QStringLiteral("请选择批号！"), QStringLiteral("已经审核"),
              QStringLiteral("不存在")}},
            {QStringLiteral("stock.audit"),
             6,
             &Workstation::stockAudit,
             {QStringLiteral("库存不足"), QStringLiteral("已经审核"), QStringLiteral("不存在")}},
            {QStringLiteral("number.draw"), 6, &Workstation::numberDraw, {}},
            {QStringLiteral("asset.number"), 3, &Workstation::assetNumber, {}},
            // Another workstation may audit the new receipt first, or audit or un-audit one meanwhile.
            {QStringLiteral("ar.receipt"),
             4,
             &Workstation::arReceipt,
             {QStringLiteral("已审核，不能再审核")}},
            {QStringLiteral("ar.audit"),
             3,
             &Workstation::arAudit,
             {QStringLiteral("已审核，不能再审核"), QStringLiteral("未审核，不能取消审核")}},
            {QStringLiteral("intake.confirm"), 5, &Workstation::intakeConfirm, {}},
        };
    }

    // Runs one operation as a screen's handler runs (a thrown refusal or error is shown) and records
    // it; false when the workstation is to end (its connection is gone).
    bool perform(const Operation& o) {
        capture_.shown.clear();
        QElapsedTimer timer;
        timer.start();
        bool ran = true;
        forms::runHandler([&] { ran = (this->*o.run)(); });
        const qint64 micros = timer.nsecsElapsed() / 1000;
        if (!ran && capture_.shown.isEmpty())
            return true;
        // Transactions a refusal left open on the connection would be a fault of the caller.
        if (dm_.dbcon.transactionDepth() > 0)
            capture_.shown << QStringLiteral("transaction left open after %1").arg(o.name);
        if (capture_.shown.isEmpty()) {
            record(o.name, kDone, micros, {});
            return true;
        }
        const auto specified = [&](const QString& message) {
            for (const QString& refusal : o.refusals)
                if (message.contains(refusal))
                    return true;
            return false;
        };
        if (std::all_of(capture_.shown.begin(), capture_.shown.end(), specified)) {
            record(o.name, kRefused, micros, capture_.shown.join(QStringLiteral(" | ")));
            return true;
        }
        if (options_.restartServer && !connectionAlive()) {
            record(o.name, kLost, micros, capture_.shown.join(QStringLiteral(" | ")));
            std::fprintf(stderr, "%s\n", qUtf8Printable(capture_.shown.join(QStringLiteral(" | "))));
            return false;
        }
        record(o.name, kFailed, micros, capture_.shown.join(QStringLiteral(" | ")));
        return true;
    }

    bool connectionAlive() {
        try {
            dm_.dbcon.scalar(QStringLiteral("select 1"));
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }

    void record(const QString& name, const QString& outcome, qint64 micros, const QString& message) {
        const QByteArray line = QStringLiteral("R\t%1\t%2\t%3\t%4\n")
                                    .arg(name, outcome)
                                    .arg(micros)
                                    .arg(oneLine(message))
                                    .toUtf8();
        log_.write(line);
    }

    // The start-up of Torva's data module and its login dialog, with this workstation's user.
    bool login() {
        QElapsedTimer timer;
        timer.start();
        capture_.shown.clear();
        dm_.DataModuleCreate();
        if (dm_.StartOK) {
            app::TfrmSysLogin dialog(dm_);
            dialog.FormShow();
            dialog.qryFact->locate({QStringLiteral("factid")}, {kPlant});
            dialog.edtUser->setText(userOf(options_.index));
            dialog.edtPwd->setText(qEnvironmentVariable(kPasswordVariable));
            dialog.btnOKClick();
        }
        const qint64 micros = timer.nsecsElapsed() / 1000;
        if (dm_.LoggedIn && capture_.shown.isEmpty()) {
            record(QStringLiteral("login"), kDone, micros, {});
            return true;
        }
        const QString message = capture_.shown.isEmpty() ? QStringLiteral("not logged in")
                                                         : capture_.shown.join(QStringLiteral(" | "));
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        // A login refused by a server that is away was lost with it; any other refusal is a failure.
        const bool lost = options_.restartServer && (!dm_.StartOK || !connectionAlive());
        record(QStringLiteral("login"), lost ? kLost : kFailed, micros, message);
        return false;
    }

    int pick(int n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    bool chance(int percent) { return pick(100) < percent; }
    // A quantity as a user types it: lo .. hi in steps of 0.1.
    double amount(int lo, int hi) { return (lo * 10 + pick((hi - lo) * 10 + 1)) / 10.0; }

    QVariantList column(const char16_t* sql, const db::Params& params = {}) {
        QVariantList out;
        for (const db::Row& row : dm_.dbcon.select(QString::fromUtf16(sql), params).rows) out << row.front();
        return out;
    }

    void handOut(const QString& rule, const QString& number) {
        dm_.dbcon.exec(QString::fromUtf16(kHandOutSql), {{QStringLiteral("rule"), rule},
                                                         {QStringLiteral("number"), number},
                                                         {QStringLiteral("ws"), options_.index}});
    }

    QString drawNumber(const QString& rule, const QString& factid) {
        const QString number = dm_.NewBillNo(rule, factid, QDateTime::currentDateTime());
        if (!number.isEmpty())
            handOut(rule, number);
        return number;
    }

    static QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

    // The dispatch screen's sheet list of today and its current sheet, chosen at random.
    bool openSheet(db::Dataset& sheets) {
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        sheets.setSQL(QString::fromUtf16(kSheetsSql));
        sheets.params() = {{QStringLiteral("bdate"), day},
                           {QStringLiteral("edate"), day},
                           {QStringLiteral("factid"), dm_.FactID}};
        dm_.OpenBizQuery(sheets.sql(), sheets, sheets.params());
        if (!sheets.active() || sheets.isEmpty())
            return false;
        sheets.setRecNo(pick(sheets.recordCount()));
        return true;
    }

    void openTrips(db::Dataset& sheets, db::Dataset& trips) {
        trips.setSQL(QString::fromUtf16(kTripsSql));
        dm_.OpenBizQuery(trips.sql(), trips,
                         {{QStringLiteral("compid"), sheets.value(QStringLiteral("compid"))},
                          {QStringLiteral("factid"), sheets.value(QStringLiteral("factid"))},
                          {QStringLiteral("shipid"), sheets.value(QStringLiteral("shipid"))}});
    }

    // The operations of the dispatch screen (调度出货作业) and the shipping confirmation (出货确认作业).

    // A new trip: the truck picked from those in the plant, one of its drivers, a load of 6 to 12
    // m3, now and then with mortar or a loss.
    bool tripAdd() {
        db::Dataset sheets(nullptr, &dm_.dbcon), trips(nullptr, &dm_.dbcon);
        if (!dm_.CheckFactProp(kDispatchCaption) || !openSheet(sheets))
            return true;
        openTrips(sheets, trips);
        const QVariantList cars = column(kCarsInSql);
        if (cars.isEmpty())
            return false;
        const QString carid = cars[pick(int(cars.size()))].toString().trimmed();
        const QVariantList drivers = column(kCarDriversSql, {{QStringLiteral("carid"), carid}});
        lib::PmShipGoodsAddTrip(sheets, trips);
        trips.setValue(QStringLiteral("shipqty"), amount(6, 12));
        trips.setValue(QStringLiteral("carid"), carid);
        trips.setValue(QStringLiteral("empid"), drivers.isEmpty() ? QVariant() : drivers.front());
        trips.setValue(QStringLiteral("banji"), QString::number(1 + pick(3)));
        trips.setValue(QStringLiteral("pb22"), chance(15) ? 0.5 : 0.0);
        if (chance(10))
            trips.setValue(QStringLiteral("lossqty"), 0.2);
        lib::PmShipGoodsPrepareTrip(trips, sheets.value(QStringLiteral("factid")).toString().trimmed());
        qlonglong bodyno = 0;
        lib::SaveTrip(sheets, trips, 0, kConfirmedSheet, QStringLiteral("Y"), bodyno);
        return true;
    }

    // A truck on the road reports back: its trip gets arrival, departure and return times (the
    // double clicks of the trip being edited) and is saved, which puts the truck back in the plant.
    bool tripReturn() {
        db::Dataset sheets(nullptr, &dm_.dbcon), trips(nullptr, &dm_.dbcon);
        if (!openSheet(sheets))
            return false;
        openTrips(sheets, trips);
        std::vector<int> out;
        const int back = trips.fieldIndex(QStringLiteral("backtime"));
        for (int r = 0; trips.active() && r < trips.recordCount(); ++r)
            if (trips.cell(r, back).isNull())
                out.push_back(r);
        if (out.empty())
            return false;
        if (!dm_.CheckFactProp(kDispatchCaption))
            return true;
        trips.setRecNo(out[size_t(pick(int(out.size())))]);
        trips.edit();
        const QDateTime now = QDateTime::currentDateTime();
        for (const char* time : {"atime", "ltime", "backtime"})
            if (trips.value(QString::fromLatin1(time)).isNull())
                trips.setValue(QString::fromLatin1(time), now);
        lib::PmShipGoodsPrepareTrip(trips, sheets.value(QStringLiteral("factid")).toString().trimmed());
        qlonglong bodyno = 0;
        lib::SaveTrip(sheets, trips, 0, kConfirmedSheet, QStringLiteral("Y"), bodyno);
        return true;
    }

    bool tripDelete() {
        db::Dataset sheets(nullptr, &dm_.dbcon), trips(nullptr, &dm_.dbcon);
        if (!openSheet(sheets))
            return false;
        openTrips(sheets, trips);
        if (!trips.active() || trips.isEmpty())
            return false;
        if (!dm_.CheckFactProp(kDispatchCaption))
            return true;
        trips.setRecNo(pick(trips.recordCount()));
        lib::DeleteTrip(sheets, trips.value(QStringLiteral("bodyno")).toLongLong(), kConfirmedSheet);
        return true;
    }

    // Ticks 出货确认 of a sheet with its shipped quantity typed as the sold one, or clears it.
    bool shipConfirm() {
        db::Dataset sheets(nullptr, &dm_.dbcon);
        if (!openSheet(sheets))
            return false;
        // Most picks clear a confirmed sheet, so that most sheets are open for their trips.
        std::vector<int> confirmed, open;
        const int chk1 = sheets.fieldIndex(QStringLiteral("chk1"));
        for (int r = 0; r < sheets.recordCount(); ++r)
            (sheets.cell(r, chk1).toString().trimmed() == QLatin1String("Y") ? confirmed : open).push_back(r);
        const std::vector<int>& from = !confirmed.empty() && (open.empty() || chance(85)) ? confirmed : open;
        sheets.setRecNo(from[size_t(pick(int(from.size())))]);
        if (sheets.value(QStringLiteral("chk2")).toString().trimmed() == QLatin1String("Y"))
            return false;
        const bool ticking = sheets.value(QStringLiteral("chk1")).toString().trimmed() != QLatin1String("Y");
        if (ticking) {
            sheets.edit();
            sheets.setValue(QStringLiteral("ph28"), sheets.value(QStringLiteral("sumqty")));
        }
        db::StoredProc proc(dm_.dbcon, QStringLiteral("PD_shipconfirm"));
        proc.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 16, db::ParamDir::Input,
                      sheets.value(QStringLiteral("shipid")).toString().trimmed());
        proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input,
                      sheets.value(QStringLiteral("ordid")).toString().trimmed());
        proc.addParam(QStringLiteral("@chkflag"), db::ParamType::Text, 1, db::ParamDir::Input,
                      ticking ? QStringLiteral("Y") : QStringLiteral("N"));
        proc.addParam(QStringLiteral("@saleqty"), db::ParamType::Text, 12, db::ParamDir::Input,
                      sheets.value(QStringLiteral("ph28")).toString().trimmed());
        lib::RunWithPendingEdits(sheets, proc);
        return true;
    }

    // The operations of the stores' receipts (进货单) and issues (领料作业).

    // A receipt of one or two lines typed by hand, each with a batch of its own, then audited.
    bool stockReceipt() {
        const QString jhdh = drawNumber(kReceiptCaption, dm_.FactID);
        if (jhdh.isEmpty())
            return true;
        db::Dataset header(nullptr, &dm_.dbcon), lines(nullptr, &dm_.dbcon);
        dm_.OpenBizQuery(QString::fromUtf16(kReceiptSql), header, {{QStringLiteral("jhdh"), jhdh}});
        header.append();
        const std::pair<const char*, QVariant> head[] = {{"jhdh", jhdh},
                                                         {"jhrq", today()},
                                                         {"zzrq", today()},
                                                         {"factid", dm_.FactID},
                                                         {"compid", dm_.CompID},
                                                         {"shjg", QStringLiteral("0")},
                                                         {"csbm", QStringLiteral("V1")},
                                                         {"jhbm", QStringLiteral("D1")},
                                                         {"ordid", QStringLiteral("SO1")},
                                                         {"jhry", QStringLiteral("E1")}};
        for (const auto& [field, value] : head) header.setValue(QString::fromLatin1(field), value);
        header.post();
        dm_.OpenBizQuery(QString::fromUtf16(kReceiptLinesSql), lines, {{QStringLiteral("jhdh"), jhdh}});
        lines.beforePost.add([&](db::Dataset&) {
            lib::PostReceiptLine(header, lines, QVariant(), QVariant(),
                                 [this](const QString& sql, const db::Params& p) { dm_.dbcon.exec(sql, p); });
            lines.setReadOnly(true);
        });
        lines.afterPost.add([&](db::Dataset&) { lines.setReadOnly(false); });
        for (int k = 1 + pick(2); k > 0; --k) {
            const QString matid = QStringLiteral("M%1").arg(1 + pick(3));
            lines.append();
            const std::pair<const char*, QVariant> line[] = {{"jhdh", jhdh},
                                                             {"itemid", 0},
                                                             {"zkbl", 0},
                                                             {"zkje", 0},
                                                             {"matid", matid},
                                                             {"unitid", dm_.MaterialUnit(matid, 1)},
                                                             {"whid", QStringLiteral("W%1").arg(1 + pick(2))},
                                                             {"storeid", QString()},
                                                             {"iqty", amount(5, 20)},
                                                             {"iprice", 2 + pick(8)}};
            for (const auto& [field, value] : line) lines.setValue(QString::fromLatin1(field), value);
            lines.post();
        }
        lib::CheckMonthClosed(dm_.FactID, header.value(QStringLiteral("zzrq")));
        lib::AuditHeader(header, true);
        return true;
    }

    // An issue of one line from one of the oldest batches with stock of a material in a warehouse,
    // then audited after the check of audited stock.
    bool stockIssue() {
        const QString djbh = drawNumber(kIssueCaption, dm_.FactID);
        if (djbh.isEmpty())
            return true;
        db::Dataset header(nullptr, &dm_.dbcon), lines(nullptr, &dm_.dbcon);
        dm_.OpenBizQuery(QString::fromUtf16(kMovementSql), header, {{QStringLiteral("djbh"), djbh}});
        header.append();
        const QDateTime now = QDateTime::currentDateTime();
        const std::pair<const char*, QVariant> head[] = {{"djbh", djbh},
                                                         {"llrq", today()},
                                                         {"zzrq", today()},
                                                         {"factid", dm_.FactID},
                                                         {"compid", dm_.CompID},
                                                         {"djlx", QStringLiteral("1")},
                                                         {"updid", dm_.UserID},
                                                         {"updtime", now},
                                                         {"deptid", QStringLiteral("D1")},
                                                         {"llry", QStringLiteral("E1")},
                                                         {"llyy", QStringLiteral("01")},
                                                         {"shjg", QStringLiteral("0")}};
        for (const auto& [field, value] : head) header.setValue(QString::fromLatin1(field), value);
        header.post();
        dm_.OpenBizQuery(QString::fromUtf16(kMovementLinesSql), lines, {{QStringLiteral("djbh"), djbh}});
        lines.beforePost.add(
            [&](db::Dataset&) { lib::CheckMovementLine(header, lines, QStringLiteral("1"), {}); });
        const QString matid = QStringLiteral("M%1").arg(1 + pick(3));
        const QString whid = QStringLiteral("W%1").arg(1 + pick(2));
        // The batch button proposes the oldest batch with stock; half the time, and always when the
        // proposal has nothing left, the storekeeper types one of the oldest batches instead. The
        // quantity is at most what the batch has left.
        const db::ResultSet batches =
            dm_.dbcon.select(QString::fromUtf16(kBatchesSql), {{QStringLiteral("compid"), dm_.CompID},
                                                               {QStringLiteral("factid"), dm_.FactID},
                                                               {QStringLiteral("whid"), whid},
                                                               {QStringLiteral("matid"), matid}});
        QString batch = lib::ProposeBatch(dm_.FactID, whid, QString(), matid);
        const auto left = [&](const QString& bno) -> std::optional<double> {
            for (const db::Row& r : batches.rows)
                if (r[0].toString() == bno)
                    return r[1].toDouble();
            return std::nullopt;
        };
        if ((chance(50) || !left(batch)) && !batches.rows.empty())
            batch = batches.rows[size_t(pick(int(batches.rows.size())))][0].toString();
        double qty = amount(1, 6);
        if (const std::optional<double> available = left(batch))
            qty = qMin(qty, std::floor(*available * 10) / 10);
        lines.append();
        const std::pair<const char*, QVariant> line[] = {
            {"djbh", djbh},         {"itemid", 0},    {"whid", whid},
            {"storeid", QString()}, {"matid", matid}, {"unitid", dm_.MaterialUnit(matid, 1)},
            {"llqty", qty},         {"llxh", batch}};
        for (const auto& [field, value] : line) lines.setValue(QString::fromLatin1(field), value);
        // An issue that cannot be booked is deleted again, as the storekeeper would, so it does not
        // hold the stock it asked for.
        try {
            lines.post();
            lib::CheckMonthClosed(dm_.FactID, header.value(QStringLiteral("zzrq")));
            lib::CheckMovementStock(header, lines, QStringLiteral("1"));
            lib::AuditHeader(header, true);
        } catch (const db::DbError& e) {
            forms::runHandler([refusal = std::current_exception()] { std::rethrow_exception(refusal); });
            // One another workstation audited meanwhile stays.
            if (e.message().contains(QStringLiteral("已经审核")))
                return true;
            if (lines.editing())
                lines.cancel();
            lib::ConfirmExecProc(QStringLiteral("PDm_TiaoZhenDan_Delete"), QStringLiteral("@djbh"), djbh);
        }
        return true;
    }

    // A receipt or an issue with lines: mostly one not audited is audited, else one audited is
    // un-audited. An issue that cannot be booked is deleted, as after its first audit.
    bool stockAudit() {
        const bool receipt = chance(50);
        const bool audit = chance(85);
        const QVariantList numbers =
            column(receipt ? kReceiptsWithLines : kIssuesWithLines,
                   {{QStringLiteral("shjg"), audit ? QStringLiteral("0") : QStringLiteral("1")}});
        if (numbers.isEmpty())
            return false;
        const QString number = numbers[pick(int(numbers.size()))].toString();
        db::Dataset header(nullptr, &dm_.dbcon), lines(nullptr, &dm_.dbcon);
        dm_.OpenBizQuery(QString::fromUtf16(receipt ? kReceiptSql : kMovementSql), header,
                         {{receipt ? QStringLiteral("jhdh") : QStringLiteral("djbh"), number}});
        if (!header.active() || header.isEmpty())
            return false;
        const bool audited = header.value(QStringLiteral("shjg")).toString().trimmed() == QLatin1String("1");
        lib::CheckMonthClosed(header.value(QStringLiteral("factid")).toString().trimmed(),
                              header.value(QStringLiteral("zzrq")));
        if (receipt || audited) {
            lib::AuditHeader(header, !audited);
            return true;
        }
        try {
            dm_.OpenBizQuery(QString::fromUtf16(kMovementLinesSql), lines,
                             {{QStringLiteral("djbh"), number}});
            lib::CheckMovementStock(header, lines, QStringLiteral("1"));
            lib::AuditHeader(header, true);
        } catch (const db::DbError& e) {
            forms::runHandler([refusal = std::current_exception()] { std::rethrow_exception(refusal); });
            if (!e.message().contains(QStringLiteral("库存不足")))
                return true;
            lib::ConfirmExecProc(QStringLiteral("PDm_TiaoZhenDan_Delete"), QStringLiteral("@djbh"), number);
        }
        return true;
    }

    // A number drawn from one of the shared numbering rules, as a new document of its screen draws it.
    bool numberDraw() {
        const QStringList rules = numberRules();
        const QString rule = rules[pick(int(rules.size()))];
        // The bill base numbers its documents without a plant.
        drawNumber(rule, rule == kReceivableCaption ? QString() : dm_.FactID);
        return true;
    }

    // A new asset card (资产新增) of one of two middle classes numbered by the rule and saved.
    bool assetNumber() {
        db::Dataset card(nullptr, &dm_.dbcon);
        dm_.OpenBizQuery(QString::fromUtf16(kCardSql), card,
                         {{QStringLiteral("compid"), dm_.CompID}, {QStringLiteral("facode"), QString()}});
        card.append();
        const QString middle = chance(50) ? QStringLiteral("A2") : QStringLiteral("A3");
        const std::pair<const char*, QVariant> values[] = {
            {"compid", dm_.CompID},          {"FAName", QStringLiteral("搅拌机")}, {"Fowner", dm_.FactID},
            {"Fuser", dm_.FactID},           {"bClsID", QStringLiteral("A1")},     {"mClsID", middle},
            {"FAValue", 1000 + pick(100000)}};
        for (const auto& [field, value] : values) card.setValue(QString::fromLatin1(field), value);
        QString number;
        try {
            db::StoredProc proc(dm_.dbcon, QStringLiteral("PAm_CreateFaNumber"));
            proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input, dm_.CompID);
            proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, dm_.FactID);
            proc.addParam(QStringLiteral("@bClsID"), db::ParamType::Text, 20, db::ParamDir::Input,
                          QStringLiteral("A1"));
            proc.addParam(QStringLiteral("@mClsID"), db::ParamType::Text, 20, db::ParamDir::Input, middle);
            proc.open();
            const db::ResultSet& rs = proc.results().at(0);
            number = rs.rows.at(0).at(size_t(rs.indexOf(QStringLiteral("Result")))).toString();
        } catch (const db::DbError& e) {
            ui::warning(e.message());
            return true;
        }
        handOut(kAssetRule, number);
        card.setValue(QStringLiteral("FACode"), number);
        card.setValue(QStringLiteral("RecDate"), today());
        card.post();
        return true;
    }

    // A cash receipt (收款作业) of a shared customer's contract, saved and audited.
    bool arReceipt() {
        const db::ResultSet contracts = dm_.dbcon.select(QString::fromUtf16(kContractsSql));
        if (contracts.rows.empty())
            return false;
        const db::Row& contract = contracts.rows[size_t(pick(int(contracts.rows.size())))];
        const QString billno = drawNumber(kReceivableCaption, QString());
        if (billno.isEmpty())
            return true;
        db::Dataset bill(nullptr, &dm_.dbcon);
        dm_.OpenBizQuery(QString::fromUtf16(kReceivableSql), bill, {{QStringLiteral("billno"), billno}});
        bill.append();
        const std::pair<const char*, QVariant> values[] = {{"BillNO", billno},
                                                           {"Billdate", QDateTime::currentDateTime()},
                                                           {"Userid", dm_.UserName},
                                                           {"recType", QStringLiteral("现金")},
                                                           {"Billtype", kReceivableCaption},
                                                           {"OrdID", contract[0]},
                                                           {"Custid", contract[1]},
                                                           {"custName", contract[2]},
                                                           {"engName", contract[3]},
                                                           {"RecMoney", 100 * (1 + pick(50))},
                                                           {"empid", QStringLiteral("E1")},
                                                           {"compid", dm_.CompID}};
        for (const auto& [field, value] : values) bill.setValue(QString::fromLatin1(field), value);
        bill.post();
        if (dm_.CheckFactProp(kReceivableCaption))
            dm_.AuditBill(kReceivableCaption, billno, QStringLiteral("Y"));
        return true;
    }

    // A receipt audited when it is not, else un-audited.
    bool arAudit() {
        const db::ResultSet bills = dm_.dbcon.select(QString::fromUtf16(kReceivablesSql));
        if (bills.rows.empty())
            return false;
        const db::Row& bill = bills.rows[size_t(pick(int(bills.rows.size())))];
        const bool audited = bill[1].toString().trimmed() == QLatin1String("1");
        if (dm_.CheckFactProp(kReceivableCaption))
            dm_.AuditBill(kReceivableCaption, bill[0].toString().trimmed(),
                          audited ? QStringLiteral("N") : QStringLiteral("Y"));
        return true;
    }

    // Ticks 确认 of a raw-material intake (进货确认作业), or clears it.
    bool intakeConfirm() {
        const db::ResultSet intakes = dm_.dbcon.select(QString::fromUtf16(kIntakesSql));
        if (intakes.rows.empty())
            return false;
        const db::Row& intake = intakes.rows[size_t(pick(int(intakes.rows.size())))];
        const bool confirmed = intake[1].toString().trimmed() == QLatin1String("Y");
        try {
            db::StoredProc proc(dm_.dbcon, QStringLiteral("MM_IMPConfirm"));
            proc.addParam(QStringLiteral("@impid"), db::ParamType::Text, 30, db::ParamDir::Input,
                          intake[0].toString().trimmed());
            proc.addParam(QStringLiteral("@chk"), db::ParamType::Text, 1, db::ParamDir::Input,
                          confirmed ? QStringLiteral("N") : QStringLiteral("Y"));
            proc.addParam(QStringLiteral("@updid"), db::ParamType::Text, 10, db::ParamDir::Input, dm_.UserID);
            proc.execute();
        } catch (const db::DbError& e) {
            ui::warning(e.message());
        }
        return true;
    }

    WorkstationOptions options_;
    std::mt19937_64 rng_;
    Capture capture_;
    core::Tdm dm_;
    QFile log_;
};

}  // namespace

int runWorkstation(const WorkstationOptions& options) {
    Workstation workstation(options);
    const int code = workstation.run();
    ui::setMessageHandler(nullptr);
    ui::setModalHandler(nullptr);
    return code;
}

}  // namespace torva::soak
