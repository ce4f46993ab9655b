// Configured pick lists (pub_GenQueryData) and the asset pickers over Am_FaClass, pub_BaseData
// and Am_FaPhoto.
#include "framework/lib/UAmPub.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDmShowBigPhoto.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/messages.h"

#include <optional>

namespace torva::lib {

namespace {

// readGenQuery reads these columns by position (0 to 7), so a change to their order or number must
// be matched there.
constexpr char16_t kGenQuerySql[] =
    uR"(select fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere
from pub_GenQueryData
where djlx = :djlx and compid = :compid)";
// Used when no parent class is given; it has no :parent, so the level alone narrows the company's
// classes.
constexpr char16_t kAssetClassSql[] =
    uR"(select IDNO as 编号, clsNO as 类别编号, clsName as 类别名称 from Am_FaClass
where compid = :compid and clsLevel = :level
order by clsNO)";
constexpr char16_t kAssetSubClassSql[] =
    uR"(select IDNO as 编号, clsNO as 类别编号, clsName as 类别名称 from Am_FaClass
where compid = :compid and pid = :parent and clsLevel = :level
order by clsNO)";
// One code list behind three pickers; the :ctype each of them binds decides which codes appear.
constexpr PickList kAssetCodeList{
    uR"(select code as 编号, codeName as 描述 from pub_BaseData where ctype = :ctype order by code)",
    u"编号",
    u"描述",
    u"code",
    u"编号",
    u"codeName",
    u"描述"};
constexpr char16_t kAssetPhotoSql[] =
    uR"(select * from Am_FaPhoto where FaCode = :facode and compid = :compid)";

const char16_t kMissingList[] = u" 参数配置错误，无法读取原数据！";

// A configured list turned into a runnable statement. keyField and nameField hold the column
// aliases of that statement, not the underlying table columns.
struct GenQuery {
    QString sql;
    QString keyField, nameField, filter1, filter2;
};

// Values for the :compid and :factid placeholders that a configured condition may contain; both
// loading and picking pass them when the built statement runs.
db::Params loginValues() {
    return {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("factid"), dmod().FactID}};
}

// The list of a key, or nothing after the warning. Errors of the statement reach the caller.
std::optional<GenQuery> readGenQuery(const QString& djlx) {
    const db::ResultSet rs =
        dmod().dbcon.select(QString::fromUtf16(kGenQuerySql),
                            {{QStringLiteral("djlx"), djlx}, {QStringLiteral("compid"), dmod().CompID}});
    if (rs.rows.empty()) {
        ui::warning(QString::fromUtf16(kMissingList));
        return std::nullopt;
    }
    // Only the first row counts if a key is configured more than once for the company.
    const db::Row& r = rs.rows.front();
    const auto text = [&](int i) { return r[size_t(i)].toString(); };
    GenQuery q;
    q.keyField = text(1);
    q.nameField = text(3);
    q.filter1 = text(4);
    q.filter2 = text(5);
    // With fld1Name code, fld1Caption 编号, fld2Name codeName, fld2Caption 描述 and TabName T this
    // gives "select code as 编号, codeName as 描述 from T where 1 = 1 " followed by CWhere. The
    // constant condition lets CWhere be empty; otherwise it has to continue the clause, as in "and
    // compid = :compid". All parts go in as stored, so captions must be valid column aliases.
    q.sql = QStringLiteral("select ") + text(0) + QStringLiteral(" as ") + text(1) + QStringLiteral(", ") +
            text(2) + QStringLiteral(" as ") + text(3) + QStringLiteral(" from ") + text(6) +
            QStringLiteral(" where 1 = 1 ") + text(7);
    return q;
}

}  // namespace

void LoadGenQuery(db::Dataset& query, const QString& djlx) {
    // As every loader: a failing statement is reported and the query stays as it was.
    std::optional<GenQuery> list;
    // Only the reading of the configuration is covered here; the list's own statement runs later,
    // outside this block.
    try {
        list = readGenQuery(djlx);
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    // Still empty after a missing row or a caught error; the user has already been warned in both
    // cases.
    if (list)
        dmod().OpenBizQuery(list->sql, query, loginValues());
}

// Unlike LoadGenQuery, a database error while reading the configuration is not caught here and
// reaches the caller.
bool PickGenQuery(db::Dataset& target, const QString& field, const QString& djlx) {
    const std::optional<GenQuery> list = readGenQuery(djlx);
    if (!list)
        return false;
    // Key and name are each passed twice because the built statement exposes its columns only
    // under their aliases.
    return ShowSelectData(list->sql, list->keyField, list->keyField, list->nameField, list->nameField,
                          list->filter1, list->filter2, target, field, loginValues());
}

// The deepest class given decides: bigClass "5" with an empty middleClass lists level 1 under
// parent 5, while middleClass "12" lists level 2 under parent 12 and bigClass is ignored.
bool PickAssetClass(db::Dataset& target, const QString& field, const QString& bigClass,
                    const QString& middleClass) {
    const QString parent = !middleClass.isEmpty() ? middleClass : bigClass;
    const QString level = !middleClass.isEmpty() ? QStringLiteral("2")
                          : !bigClass.isEmpty()  ? QStringLiteral("1")
                                                 : QStringLiteral("0");
    const PickList list{parent.isEmpty() ? kAssetClassSql : kAssetSubClassSql,
                        u"编号",
                        u"类别名称",
                        u"IDNO",
                        u"编号",
                        u"clsName",
                        u"类别名称"};
    return Pick(list, target, field,
                {{QStringLiteral("compid"), dmod().CompID},
                 {QStringLiteral("parent"), parent},
                 {QStringLiteral("level"), level}});
}

// The ctype text here and in the next two pickers is a data key compared with pub_BaseData, not a
// caption; translating it would empty the list.
bool PickAssetSpec(db::Dataset& target, const QString& field) {
    return Pick(kAssetCodeList, target, field,
                {{QStringLiteral("ctype"), QStringLiteral("资产规格型号设置")}});
}

bool PickAssetState(db::Dataset& target, const QString& field) {
    return Pick(kAssetCodeList, target, field,
                {{QStringLiteral("ctype"), QStringLiteral("资产使用状态设置")}});
}

bool PickAssetChangeMode(db::Dataset& target, const QString& field) {
    return Pick(kAssetCodeList, target, field,
                {{QStringLiteral("ctype"), QStringLiteral("资产变动方式设置")}});
}

// Only the dialog's dataset is filled; the dialog redraws its picture through its own connections
// to that dataset's signals.
void LoadAssetPhoto(TfrmDmShowBigPhoto& dialog, const QString& faCode) {
    dmod().OpenBizQuery(QString::fromUtf16(kAssetPhotoSql), dialog.qryPhoto,
                        {{QStringLiteral("facode"), faCode}, {QStringLiteral("compid"), dmod().CompID}});
}

}  // namespace torva::lib
