// Procedures of the general stores: FnConvertUnit, a quantity of a stores material in the
// material's main unit (Dm_Material.mUnitId) through its unit conversions DM_Mat_Unit.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr auto kMainUnit = R"(select mUnitId from Dm_Material where matid = :matid limit 1)";
constexpr auto kRatio =
    R"(select zhbl from DM_Mat_Unit where matid = :matid and sunitid = :unitid and tunitid = :munitid
and zhbl is not null)";

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// FnConvertUnit: @qty of @unitid in the main unit of material @matid, into @result. An empty unit
// or the main unit itself gives @qty; otherwise the DM_Mat_Unit row from @unitid to the main unit
// gives @qty × zhbl, and a unit without such a row (or with no ratio in it) is refused.
void convertUnit(ProcContext& c) {
    const QString matid = c.text(QStringLiteral("@matid")).trimmed();
    const QString unitid = c.text(QStringLiteral("@unitid")).trimmed();
    const double qty = c.number(QStringLiteral("@qty"));
    const QVariant main = c.db().scalar(sql(kMainUnit), {{QStringLiteral("matid"), matid}});
    const QString munitid = main.isNull() ? QString() : main.toString().trimmed();
    if (unitid.isEmpty() || (main.isValid() && unitid == munitid)) {
        c.setOut(QStringLiteral("@result"), qty);
        return;
    }
    const QVariant ratio = c.db().scalar(sql(kRatio), {{QStringLiteral("matid"), matid},
                                                       {QStringLiteral("unitid"), unitid},
                                                       {QStringLiteral("munitid"), munitid}});
    if (!ratio.isValid() || ratio.isNull())
        throw RefusedError(QStringLiteral("物料:%1未设置单位转换比率:%2!").arg(matid, unitid));
    c.setOut(QStringLiteral("@result"), qty * ratio.toDouble());
}

}  // namespace

void registerDm() {
    db::ServerRegistry::instance().add({QStringLiteral("FnConvertUnit"),
                                        {{QStringLiteral("@matid"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@qty"), ParamType::Number, 0, ParamDir::Input},
                                         {QStringLiteral("@unitid"), ParamType::Text, 10, ParamDir::Input},
                                         {QStringLiteral("@result"), ParamType::Number, 0, ParamDir::Output}},
                                        convertUnit});
}

}  // namespace torva::server::procs
