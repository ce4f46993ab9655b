// Procedures of the fixed assets: the asset number of a new card (PAm_CreateFaNumber).
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr char16_t kReadRule[] =
    uR"(select IdRule, NBit from Am_FaIdRule where compid = :compid and factid = :factid order by id limit 1)";
constexpr char16_t kClassNumber[] = uR"(select clsNO from Am_FaClass where idno = :idno)";
constexpr char16_t kDrawSerial[] =
    uR"(update Am_FaNumberSerial set lastno = lastno + 1 where compid = :compid and stem = :stem returning lastno)";
constexpr char16_t kCreateCounter[] =
    uR"(insert into Am_FaNumberSerial (compid, stem, lastno) values (:compid, :stem, :lastno) on conflict do nothing)";
constexpr char16_t kNumbersOfStem[] =
    uR"(select FACode from Am_Card where compid = :compid and length(FACode) = :len and substr(FACode, 1, :stemlen) = :stem)";
constexpr char16_t kNumberHeld[] =
    uR"(select count(*) from Am_Card where compid = :compid and FACode = :facode)";

constexpr int kMaxNumberLength = 20;

QString sql(const char16_t* text) {
    return QString::fromUtf16(text);
}

bool allDigits(QStringView s) {
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

QString classNumber(db::Connection& c, const QString& idno, const QString& what) {
    const db::ResultSet rs = c.select(sql(kClassNumber), {{QStringLiteral("idno"), idno}});
    const QString number = rs.rows.empty() ? QString() : rs.rows.front().at(0).toString().trimmed();
    if (number.isEmpty())
        throw RefusedError(QStringLiteral("请先选择资产%1！").arg(what));
    return number;
}

// PAm_CreateFaNumber: the next asset number of company @compid for a card owned by plant
// @factid in classes @bClsID/@mClsID, returned as the column Result of one row. The plant's rule
// of Am_FaIdRule gives the format (资产编号格式 '1' 厂别+大类+中类+流水号, '2' 大类+中类+流水号,
// '3' 厂别+流水号; classes by their clsNO) and NBit the digits of the serial. The serial counts per
// company and stem in Am_FaNumberSerial, drawn by one increment statement; a stem's counter starts
// from the highest serial of that stem among the company's cards, and numbers a card already
// holds are skipped. No rule, an unknown format, an overflowing serial or a number over 20
// characters is refused.
void createFaNumber(ProcContext& c) {
    const QString compid = c.text(QStringLiteral("@compid")).trimmed();
    const QString factid = c.text(QStringLiteral("@factid")).trimmed();
    const db::ResultSet rules = c.db().select(
        sql(kReadRule), {{QStringLiteral("compid"), compid}, {QStringLiteral("factid"), factid}});
    if (rules.rows.empty())
        throw RefusedError(QStringLiteral("厂别%1未设置资产编号规则！").arg(factid));
    const QString format = rules.rows.front().at(0).toString().trimmed();
    const int digits = rules.rows.front().at(1).toString().trimmed().toInt();
    if (digits <= 0 || digits > 9)
        throw RefusedError(
            QStringLiteral("厂别%1的流水号位数“%2”无效！").arg(factid, rules.rows.front().at(1).toString()));

    QString stem;
    if (format == QLatin1String("1") || format == QLatin1String("3"))
        stem += factid;
    if (format == QLatin1String("1") || format == QLatin1String("2")) {
        stem += classNumber(c.db(), c.text(QStringLiteral("@bClsID")).trimmed(), QStringLiteral("大类"));
        stem += classNumber(c.db(), c.text(QStringLiteral("@mClsID")).trimmed(), QStringLiteral("中类"));
    } else if (format != QLatin1String("3")) {
        throw RefusedError(QStringLiteral("厂别%1的资产编号格式“%2”无效！").arg(factid, format));
    }
    if (stem.size() + digits > kMaxNumberLength)
        throw RefusedError(QStringLiteral("资产编号超过 %1 位！").arg(kMaxNumberLength));

    const Params key{{QStringLiteral("compid"), compid}, {QStringLiteral("stem"), stem}};
    qlonglong limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    for (;;) {
        db::ResultSet drawn = c.db().select(sql(kDrawSerial), key);
        if (drawn.rows.empty()) {
            // First number of this stem: a concurrent caller may create the counter too; only one
            // insert takes effect and both then draw from it.
            qlonglong highest = 0;
            const db::ResultSet used =
                c.db().select(sql(kNumbersOfStem), {{QStringLiteral("compid"), compid},
                                                    {QStringLiteral("len"), int(stem.size()) + digits},
                                                    {QStringLiteral("stemlen"), int(stem.size())},
                                                    {QStringLiteral("stem"), stem}});
            for (const db::Row& row : used.rows) {
                const QString serial = row.at(0).toString().mid(stem.size());
                if (allDigits(serial))
                    highest = qMax(highest, serial.toLongLong());
            }
            Params create = key;
            create.set(QStringLiteral("lastno"), highest);
            c.db().exec(sql(kCreateCounter), create);
            drawn = c.db().select(sql(kDrawSerial), key);
        }
        const qlonglong serial = drawn.rows.at(0).at(0).toLongLong();
        if (serial >= limit)
            throw RefusedError(QStringLiteral("资产编号的流水号已超过 %1 位！").arg(digits));
        const QString number = stem + QString::number(serial).rightJustified(digits, QLatin1Char('0'));
        const db::ResultSet held = c.db().select(
            sql(kNumberHeld), {{QStringLiteral("compid"), compid}, {QStringLiteral("facode"), number}});
        if (held.rows.at(0).at(0).toLongLong() > 0)
            continue;
        db::ResultSet result;
        result.columns.push_back({QStringLiteral("Result"), db::FieldType::String, {}, {}});
        result.rows.push_back({number});
        c.addResult(std::move(result));
        return;
    }
}

}  // namespace

void registerAm() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PAm_CreateFaNumber"),
                  {{QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@bClsID"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@mClsID"), ParamType::Text, 20, ParamDir::Input}},
                  createFaNumber});
    registerAmMoves();
}

}  // namespace torva::server::procs
