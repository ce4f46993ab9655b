/*
 * Enters the opening stock of a factory as a special kind of the month document handled by the
 * base class. The header may change only while no later business exists, which CheckBillEdit tests
 * on save and again before the post. Lines need a saved header and pass the month, unit, warehouse
 * and location checks. After each posted line, book hands the document to the stock procedure.
 */
#include "stores/UDmQiZhangZuoYe.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/lib/UDm_Vf_Pub.h"

#include <QDate>

namespace torva::stores {

namespace {

// Later business of the opening month of a factory (see CheckBillEdit).
constexpr char16_t kLaterBusinessSql[] =
    uR"(select (select count(*) from Dm_GuanZhangZd where compid = :compid and factid = :factid and djlx = '2'
           and yymm >= :yymm)
     + (select count(*) from Dm_JinHuoDanZd where compid = :compid and factid = :factid and zzrq >= :first)
     + (select count(*) from Dm_TiaoZhenDanZd where compid = :compid and factid = :factid and zzrq >= :first)
     + (select count(*) from Dm_PanDianDanZd where compid = :compid and factid = :factid and shjg = '1'
           and zzrq >= :first)
     + (select count(*) from Dm_DiaoBoDanZd where compid = :compid and zzrq >= :first
           and (factid = :factid or bcfactid = :factid or brfactid = :factid)))";

const char16_t kLaterBusiness[] = u"已经存在后续业务数据,不能再起帐！";

}  // namespace

TfrmDmQiZhangZuoYe::TfrmDmQiZhangZuoYe(QWidget* parent) : TfrmDmGuanZhang(parent) {
    setObjectName(QStringLiteral("frmDmQiZhangZuoYe"));
    setWindowTitle(QStringLiteral("起初库存录入"));
    // Every posted line is booked anew, so the ledger holds the document's balances.
    qryDetail.afterPost.add([this](db::Dataset&) { book(); });
}

// The kind is set after the base has created the form, and applyKind then has to run for it to
// take effect.
void TfrmDmQiZhangZuoYe::FormCreate() {
    TfrmDmGuanZhang::FormCreate();
    Kind = QStringLiteral("1");
    applyKind();
}

// Adds up five counts of documents from the opening month on, so a single one, such as one goods
// receipt, is enough to refuse. Without a valid month there is nothing to compare and the check
// passes.
void TfrmDmQiZhangZuoYe::CheckBillEdit() {
    const QDate first = monthStart();
    if (!first.isValid())
        return;
    const QVariant n = dmod().dbcon.scalar(QString::fromUtf16(kLaterBusinessSql),
                                           {{QStringLiteral("compid"), dmod().CompID},
                                            {QStringLiteral("factid"), text(qryMain, "factid")},
                                            {QStringLiteral("yymm"), text(qryMain, "yymm")},
                                            {QStringLiteral("first"), QDateTime(first, QTime(0, 0))}});
    if (n.toInt() > 0)
        throw db::RefusedError(QString::fromUtf16(kLaterBusiness));
}

void TfrmDmQiZhangZuoYe::spdSaveClick() {
    if (!qryMain.active())
        return;
    CheckBillEdit();
    TfrmDmGuanZhang::spdSaveClick();
}

// Repeats the check for posts that do not come through the save button.
void TfrmDmQiZhangZuoYe::qryMainBeforePost() {
    CheckBillEdit();
    TfrmDmGuanZhang::qryMainBeforePost();
}

void TfrmDmQiZhangZuoYe::dstDetailBeforePost() {
    lib::CheckHeaderSaved(qryMain);
    TfrmDmGuanZhang::dstDetailBeforePost();
    lib::CheckMonthClosed(text(qryMain, "factid"), monthStart());
    const QString whid = text(qryDetail, "whid");
    // The checks stop at the first one that fails, and the exception then keeps the line from
    // being posted.
    if (!lib::CheckUnitConversion(text(qryDetail, "matid"), text(qryDetail, "unitid")) ||
        !lib::CheckWarehouseOfFactory(text(qryMain, "factid"), whid) ||
        !lib::CheckStorageLocation(whid, text(qryDetail, "storeid")))
        throw db::RefusedError(QStringLiteral("逻辑检查未通过，不能保存！"));
    // The amount is always recomputed, so a typed one is replaced: quantity 12 at price 2.5 gives
    // 30.
    qryDetail.setValue(QStringLiteral("eamt"), qryDetail.value(QStringLiteral("eqty")).toDouble() *
                                                   qryDetail.value(QStringLiteral("eprice")).toDouble());
}

// Passes only the document number and no line data, so it has to run after the line is stored.
void TfrmDmQiZhangZuoYe::book() {
    db::StoredProc proc(dmod().dbcon, QStringLiteral("PDm_StockAudit"));
    proc.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input, QStringLiteral("QZ"));
    proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "djbh"));
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input, QStringLiteral("1"));
    proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input, dmod().UserID);
    proc.execute();
}

// The header and month are checked before the empty line appears, so the user does not fill in a
// line that would be refused.
void TfrmDmQiZhangZuoYe::spdDNewClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active())
        return;
    lib::CheckHeaderSaved(qryMain);
    lib::CheckMonthClosed(text(qryMain, "factid"), monthStart());
    qryDetail.append();
}

void TfrmDmQiZhangZuoYe::spdDEditClick() {
    if (!qryMain.active() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    lib::CheckHeaderSaved(qryMain);
    lib::CheckMonthClosed(text(qryMain, "factid"), monthStart());
    qryDetail.edit();
}

}  // namespace torva::stores
