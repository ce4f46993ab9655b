/*
 * Lists disposal records by date, card and kind, and keeps each card's DeleteFlag in step with
 * them. One list class does the work for three screens; the derived ones replace the captions, the
 * kind condition and the dialog. Adding or editing puts a row of qryMain into edit, and the dialog
 * works on that same row and posts it. The hook before posting checks the record and marks the
 * card, the hook before deletion releases it, and both count on a transaction opened by their
 * caller. After the dialog closes the list is queried again.
 */
#include "assets/UAmReduce.h"

#include "assets/UAmCardPanel.h"
#include "assets/UAmReduceDlg.h"
#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

// %1 the card, kind and listed-item filters, each bound.
constexpr char16_t kListSql[] =
    uR"(select * from Am_Reduce where compid = :compid and ddate >= :bdate and ddate < :edate%1 order by ddate, id)";
// A card without an isList value counts as '0', not listed. Because of the exists test, a record
// whose card is not found in Am_Card drops out whenever this filter is used.
constexpr char16_t kListedFilter[] =
    uR"( and exists (select 1 from Am_Card c where c.compid = Am_Reduce.compid and c.FACode = Am_Reduce.FaCode
and coalesce(c.isList, '0') = :islist))";
constexpr char16_t kCardNamesSql[] =
    uR"(select facode, faname from Am_Card where compid = :compid order by facode)";
constexpr char16_t kStockTakeSql[] =
    uR"(select count(*) from Am_CheckZd where djbh = :djbh and compid = :compid)";
constexpr char16_t kCardSql[] =
    uR"(select count(*) from Am_Card where compid = :compid and FACode = :facode)";
// Finds another disposal of the same card; the id test keeps a record under edit from counting
// itself.
constexpr char16_t kOtherRecordSql[] =
    uR"(select count(*) from Am_Reduce where compid = :compid and FaCode = :facode and id <> :id)";
constexpr char16_t kDisposeSql[] =
    uR"(update Am_Card set DeleteFlag = :flag where compid = :compid and FACode = :facode)";

const char16_t kLossNeedsStockTake[] = u"盘亏减少必须录入盘点单号，否则不能保存!";
const char16_t kNoStockTake[] = u"您输入的盘点单号：%1 不存在，无法保存!";
const char16_t kNoCard[] = u"此资产编号不存在！";
const char16_t kDisposedAlready[] = u"该资产已经减少，不能重复处理！";

// Writes only the flag and opens no transaction, so the caller must hold one that also covers the
// change to the disposal record.
void setDisposed(const QString& faCode, bool disposed) {
    dmod().dbcon.exec(QString::fromUtf16(kDisposeSql),
                      {{QStringLiteral("flag"), disposed ? QStringLiteral("1") : QStringLiteral("0")},
                       {QStringLiteral("compid"), dmod().CompID},
                       {QStringLiteral("facode"), faCode}});
}

}  // namespace

TfrmAmReduce::TfrmAmReduce(QWidget* parent) : TfrmAmReduce(parent, kReduceTexts) {}

// The member texts is a reference, so the caption set passed in must outlive the form; the three
// sets used here are namespace constants. Derived constructors run afterwards and replace the
// object name set here.
TfrmAmReduce::TfrmAmReduce(QWidget* parent, const AmDisposalTexts& kindTexts)
    : forms::TfrmBaseGrid(parent), qryEmployee(this), qryCardNames(this), texts(kindTexts) {
    setObjectName(QStringLiteral("frmAmReduce"));
    setWindowTitle(QString::fromUtf16(texts.listCaption));
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    filter = forms::addDateRange(query, pnlQry, QString::fromUtf16(texts.dateCaption),
                                 QStringLiteral("资产编号"), QStringLiteral("edtCard"), 0);
    chkListOnly = new QCheckBox(QStringLiteral("仅显示列管资产"), pnlQry);
    chkListOnly->setObjectName(QStringLiteral("chkListOnly"));
    chkWithList = new QCheckBox(QStringLiteral("含列管资产"), pnlQry);
    chkWithList->setObjectName(QStringLiteral("chkWithList"));
    const int at = query->indexOf(filter.text) + 1;
    query->insertWidget(at, chkListOnly);
    query->insertWidget(at + 1, chkWithList);

    // Number and name are two columns over the same field FaCode. FormShow therefore picks the
    // name column by its caption, and a caption changed here must be changed there as well.
    gdtv->addColumns({{QStringLiteral("资产编号"), u"FaCode", 100},
                      {QStringLiteral("资产名称"), u"FaCode", 130},
                      {QStringLiteral("减少类型"), u"OptType", 70},
                      {QString::fromUtf16(texts.dateCaption), u"ddate", 90},
                      {QString::fromUtf16(texts.moneyCaption), u"CLMoney", 80},
                      {QString::fromUtf16(texts.manCaption), u"CLMan", 70},
                      {QStringLiteral("督办人员"), u"SHMan", 70},
                      {QString::fromUtf16(texts.reasonCaption), u"Reason", 140},
                      {QStringLiteral("单据编号"), u"DJBH", 110},
                      {QStringLiteral("录入人员"), u"updid", 60},
                      {QStringLiteral("录入时间"), u"updtime", 120}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pnlCard = new AmCardPanel(pnlMain);
    panel->addWidget(pnlCard);
    panel->addStretch();
    for (db::Dataset* d : {&qryEmployee, &qryCardNames}) d->setConnection(&dmod().dbcon);
    pnlCard->follow(qryMain, QStringLiteral("FaCode"));
    connect(pnlCard, &AmCardPanel::doubleClicked, this,
            [this] { forms::runHandler([this] { cxDBImage1DblClick(); }); });
    // Deletion is hooked on the dataset itself, so the card is released by whatever route the row
    // is deleted.
    qryMain.beforeDelete.add([this](db::Dataset&) { qryMainBeforeDelete(); });
    qryMain.afterDelete.add([this](db::Dataset&) { qryMainAfterDelete(); });
}

void TfrmAmReduce::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    filter.lastDays(30);
    lib::LoadEmployees(qryEmployee);
    dmod().OpenBizQuery(QString::fromUtf16(kCardNamesSql), qryCardNames,
                        {{QStringLiteral("compid"), dmod().CompID}});
    showNameColumn(gdtv, QStringLiteral("资产名称"), qryCardNames);
    for (const QString& caption : {QString::fromUtf16(texts.manCaption), QStringLiteral("督办人员")})
        showNameColumn(gdtv, caption, qryEmployee);
}

// Sales pass this condition and so appear here as well as on their own screen. A record whose
// OptType is null fails the comparison and is not listed.
QString TfrmAmReduce::kindFilter() const {
    return QStringLiteral(" and OptType <> '报废'");
}

void TfrmAmReduce::spdQueryClick() {
    db::Params p = filter.params({{QStringLiteral("compid"), dmod().CompID}});
    QString filters;
    // The card number is bound as a parameter and never pasted into the SQL; only fixed condition
    // texts replace %1.
    if (const QString card = filter.text->text().trimmed(); !card.isEmpty()) {
        filters += QStringLiteral(" and FaCode = :facode");
        p.set(QStringLiteral("facode"), card);
    }
    filters += kindFilter();
    // With neither box ticked only unlisted cards are shown (islist '0'). Ticking chkListOnly
    // shows only listed ones ('1'), whatever the other box says, and chkWithList alone leaves the
    // condition out, so both sorts appear.
    if (chkListOnly->isChecked() || !chkWithList->isChecked()) {
        filters += QString::fromUtf16(kListedFilter);
        p.set(QStringLiteral("islist"), chkListOnly->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    dmod().OpenBizQuery(QString::fromUtf16(kListSql).arg(filters), qryMain, p);
    if (!qryMain.active())
        return;
    dmod().ReadColWidths(*gdtv, windowTitle());
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

std::unique_ptr<TfrmReduceDlg> TfrmAmReduce::makeDialog(int mode) {
    return std::make_unique<TfrmReduceDlg>(this, qryMain, mode);
}

void TfrmAmReduce::spdAddClick() {
    // The list may not have been queried yet, and the base can only append to an open dataset.
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // The base may not have started a new row; without this test the defaults below would be
    // written to a row that is not being inserted.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("ddate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    if (const QString kind = QString::fromUtf16(texts.kind); !kind.isEmpty())
        qryMain.setValue(QStringLiteral("OptType"), kind);
    else
        qryMain.setValue(QStringLiteral("OptType"), QStringLiteral("其他减少"));
    {
        // The block destroys the dialog, and with it the data source over qryMain, before the row
        // is cancelled and the list reopened.
        std::unique_ptr<TfrmReduceDlg> dialog = makeDialog(1);
        ui::runModal(*dialog);
    }
    // After a successful OK or a Cancel the row is no longer in edit. This catches a dialog closed
    // in some other way, whose half-entered row must not stay pending.
    if (qryMain.editing())
        qryMain.cancel();
    // Reading the list again applies the filters to the new record, so one dated outside the
    // chosen range does not show up.
    spdQueryClick();
}

void TfrmAmReduce::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    forms::TfrmBaseGrid::spdEditClick();
    if (!qryMain.editing())
        return;
    {
        // Mode 2 tells the dialog to offer the record's own card too, which is already disposed
        // and would otherwise be left out of its list.
        std::unique_ptr<TfrmReduceDlg> dialog = makeDialog(2);
        ui::runModal(*dialog);
    }
    if (qryMain.editing())
        qryMain.cancel();
    spdQueryClick();
}

// The record and the card's return to use go in one transaction.
void TfrmAmReduce::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The base deletion fires qryMainBeforeDelete, which resets the card's flag; the transaction
    // has to be open before that. An exception skips the commit.
    db::Transaction transaction(dmod().dbcon);
    forms::TfrmBaseGrid::spdDeleteClick();
    transaction.commit();
}

// After the base stamps: the kind's checks, then the card is disposed (and a card the record no
// longer names is active again). The dialog's OK holds the transaction around the post.
void TfrmAmReduce::qryMainBeforePost() {
    forms::TfrmBaseGrid::qryMainBeforePost();
    const bool editing = qryMain.state() == db::Dataset::State::Edit;
    // Reads the value held before this edit, while text() and value() give the one about to be
    // saved. The two are compared below to see whether the card was changed.
    const auto stored = [this](const char* field) {
        return qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QString::fromLatin1(field)))
            .toString()
            .trimmed();
    };
    // A screen with a fixed kind overwrites whatever the row holds. On the general screen a record
    // stored as a sale stays a sale, even if the row now says something else.
    if (const QString kind = QString::fromUtf16(texts.kind); !kind.isEmpty())
        qryMain.setValue(QStringLiteral("OptType"), kind);
    else if (editing && stored("OptType") == QStringLiteral("出售"))
        qryMain.setValue(QStringLiteral("OptType"), QStringLiteral("出售"));
    const QString djbh = text(qryMain, "DJBH");
    if (text(qryMain, "OptType") == QStringLiteral("盘亏") && djbh.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kLossNeedsStockTake));
    // The stock-take number is optional for kinds other than 盘亏, but once entered it must exist
    // for this company.
    if (!djbh.isEmpty() &&
        dmod().dbcon
                .scalar(QString::fromUtf16(kStockTakeSql),
                        {{QStringLiteral("djbh"), djbh}, {QStringLiteral("compid"), dmod().CompID}})
                .toLongLong() == 0)
        throw db::RefusedError(QString::fromUtf16(kNoStockTake).arg(djbh));
    const QString card = text(qryMain, "FaCode");
    const db::Params key{{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("facode"), card}};
    if (dmod().dbcon.scalar(QString::fromUtf16(kCardSql), key).toLongLong() == 0)
        throw db::RefusedError(QString::fromUtf16(kNoCard));
    db::Params other = key;
    // A new record has no stored id to leave out, so -1 is bound in its place. Double disposal is
    // judged by the records found, not by the card's DeleteFlag.
    other.set(QStringLiteral("id"), editing ? qryMain.value(QStringLiteral("id")) : QVariant(-1));
    if (dmod().dbcon.scalar(QString::fromUtf16(kOtherRecordSql), other).toLongLong() > 0)
        throw db::RefusedError(QString::fromUtf16(kDisposedAlready));
    // All refusals come before this point, so a refused record has touched no card. If an edit
    // moves the record from card A001 to A002, A001 gets flag '0' and then A002 gets '1'; with the
    // card unchanged only the second update runs.
    if (editing)
        if (const QString before = stored("FaCode"); !before.isEmpty() && before != card)
            setDisposed(before, false);
    setDisposed(card, true);
}

void TfrmAmReduce::qryMainAfterPost() {
    forms::TfrmBaseGrid::qryMainAfterPost();
}

void TfrmAmReduce::qryMainBeforeDelete() {
    // This must happen before the deletion, while the row can still tell which card it names.
    setDisposed(text(qryMain, "FaCode"), false);
}

void TfrmAmReduce::qryMainAfterDelete() {
    SetBrowseButtons();
}

void TfrmAmReduce::cxDBImage1DblClick() {
    pnlCard->zoom();
}

TfrmAmScrap::TfrmAmScrap(QWidget* parent) : TfrmAmScrap(parent, kScrapTexts) {}

// Passes the caption set through, so that the sales screen can reuse this class with its own
// texts.
TfrmAmScrap::TfrmAmScrap(QWidget* parent, const AmDisposalTexts& kindTexts)
    : TfrmAmReduce(parent, kindTexts) {
    setObjectName(QStringLiteral("frmAmScrap"));
}

std::unique_ptr<TfrmReduceDlg> TfrmAmScrap::makeDialog(int mode) {
    return std::make_unique<TfrmAmScrapDlg>(this, qryMain, mode);
}

QString TfrmAmScrap::kindFilter() const {
    return QStringLiteral(" and OptType = '报废'");
}

// The sales texts carry the kind 出售, which the inherited hook writes on each save; dialog and list
// condition are replaced below to match.
TfrmAmForSales::TfrmAmForSales(QWidget* parent) : TfrmAmScrap(parent, kSalesTexts) {
    setObjectName(QStringLiteral("frmAmForSales"));
}

std::unique_ptr<TfrmReduceDlg> TfrmAmForSales::makeDialog(int mode) {
    return std::make_unique<TfrmAmForSalesDlg>(this, qryMain, mode);
}

QString TfrmAmForSales::kindFilter() const {
    return QStringLiteral(" and OptType = '出售'");
}

}  // namespace torva::assets
