/*
 * Edits one disposal record directly in the list's dataset, without a copy of its own. The
 * constructor builds the editors from a caption set, and a set without a kind adds the choice of
 * kind and the stock-take number. The first showing stamps the row and loads the names of
 * employees and cards. OK posts the row inside a transaction, which also covers the card update
 * made by the list's hook, and Cancel drops the edit. The scrapping and sales dialogs differ only
 * in their caption set and object name.
 */
#include "assets/UAmReduceDlg.h"

#include "framework/core/Udm.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"

#include <QDateTime>
#include <QGridLayout>
#include <QToolButton>

namespace torva::assets {

namespace {

// The company's cards that may be disposed, and the record's own card.
constexpr char16_t kCardsSql[] =
    uR"(select facode, faname from am_card
where compid = :compid and ((deleteFlag = '0' and isList = '0') or facode = :own) order by facode)";

QString t(const char16_t* s) {
    return QString::fromUtf16(s);
}

}  // namespace

// The last entry decides more than a caption: without a kind the dialog shows the combo and the
// list screen keeps the chosen value, with one the list screen writes it on each save.
const AmDisposalTexts kReduceTexts{u"资产减少", u"资产减少-编辑", u"处理日期", u"处理金额",
                                   u"处理人员", u"减少原因",      u""};
const AmDisposalTexts kScrapTexts{u"资产报废", u"资产报废-编辑", u"报废日期", u"处理金额",
                                  u"处理人员", u"报废原因",      u"报废"};
const AmDisposalTexts kSalesTexts{u"资产出售", u"资产出售", u"出售日期", u"出售金额",
                                  u"出售人员", u"出售原因", u"出售"};

TfrmReduceDlg::TfrmReduceDlg(QWidget* parent, db::Dataset& row, int mode)
    : TfrmReduceDlg(parent, row, mode, kReduceTexts) {}

// The row is held by reference, so the list that owns it must outlive the dialog. The row should
// already be in insert or edit, since OK and the pick buttons do nothing to it otherwise.
TfrmReduceDlg::TfrmReduceDlg(QWidget* parent, db::Dataset& row, int dialogMode, const AmDisposalTexts& texts)
    : forms::TfrmBaseSDI(parent), qryMain(row), mode(dialogMode), qryEmployee(this), qryCards(this) {
    setObjectName(QStringLiteral("frmReduceDlg"));
    setWindowTitle(t(texts.dialogCaption));
    for (db::Dataset* d : {&qryEmployee, &qryCards}) d->setConnection(&dmod().dbcon);
    dsMain = new ui::DataSource(&qryMain, this);
    const bool chosenKind = QString::fromUtf16(texts.kind).isEmpty();
    auto* grid = new QGridLayout(pnlClient);
    ui::EditorGrid record(grid, dsMain, 2, QStringLiteral("dbedt"));
    record.addWithButton<ui::DbEdit>(0, 0, QStringLiteral("资产编号"), QStringLiteral("FaCode"), true,
                                     btnFaCode, QStringLiteral("btnFaCode"));
    // Bound to the same field as the number editor, so it shows the name that belongs to the
    // number. It stays read-only because the card is chosen through the number; the two employee
    // names below work the same way.
    cbCardName = ui::boundEditor<ui::DbLookupCombo>(pnlClient, dsMain, QStringLiteral("FaCode"),
                                                    QStringLiteral("cbCardName"));
    cbCardName->keepReadOnly = true;
    record.place(0, 1, QStringLiteral("资产名称"), cbCardName);
    record.add<ui::DbDateEdit>(1, 0, t(texts.dateCaption), QStringLiteral("ddate"), true);
    if (chosenKind) {
        // The items come before the binding: filling a bound combo would write its first item.
        cbKind = new ui::DbComboBox(pnlClient);
        cbKind->setObjectName(QStringLiteral("dbedtOptType"));
        cbKind->setProperty("Tag", 1);
        cbKind->addItems({QStringLiteral("其他减少"), QStringLiteral("盘亏")});
        cbKind->bind(dsMain, QStringLiteral("OptType"));
        record.place(1, 1, QStringLiteral("减少类型"), cbKind);
        record.addWithButton<ui::DbEdit>(2, 1, QStringLiteral("单据编号"), QStringLiteral("DJBH"), false,
                                         btnDJBH, QStringLiteral("btnDJBH"));
    }
    record.add<ui::DbEdit>(2, 0, t(texts.moneyCaption), QStringLiteral("CLMoney"));
    record.addWithButton<ui::DbEdit>(3, 0, t(texts.manCaption), QStringLiteral("CLMan"), false, btnCLMan,
                                     QStringLiteral("btnCLMan"));
    cbCLManName = ui::boundEditor<ui::DbLookupCombo>(pnlClient, dsMain, QStringLiteral("CLMan"),
                                                     QStringLiteral("cbCLManName"));
    cbCLManName->keepReadOnly = true;
    record.place(3, 1, QString(), cbCLManName);
    record.addWithButton<ui::DbEdit>(4, 0, QStringLiteral("督办人员"), QStringLiteral("SHMan"), false,
                                     btnSHMan, QStringLiteral("btnSHMan"));
    cbSHManName = ui::boundEditor<ui::DbLookupCombo>(pnlClient, dsMain, QStringLiteral("SHMan"),
                                                     QStringLiteral("cbSHManName"));
    cbSHManName->keepReadOnly = true;
    record.place(4, 1, QString(), cbSHManName);
    record.add<ui::DbEdit>(5, 0, t(texts.reasonCaption), QStringLiteral("Reason"), false, 2);
    record.stretchEditorColumns();
    // The test for null is needed because btnDJBH is created only when the kind can be chosen; the
    // scrapping and sales dialogs leave it null.
    const auto wire = [this](QToolButton* button, void (TfrmReduceDlg::*handler)()) {
        if (button)
            connect(button, &QToolButton::clicked, this,
                    [this, handler] { forms::runHandler([this, handler] { (this->*handler)(); }); });
    };
    wire(btnFaCode, &TfrmReduceDlg::FaCodePropertiesButtonClick);
    wire(btnDJBH, &TfrmReduceDlg::DJBHPropertiesButtonClick);
    wire(btnCLMan, &TfrmReduceDlg::CLManPropertiesButtonClick);
    wire(btnSHMan, &TfrmReduceDlg::SHManPropertiesButtonClick);
}

void TfrmReduceDlg::showEvent(QShowEvent* event) {
    forms::TfrmBaseSDI::showEvent(event);
    // A dialog that is hidden and shown again gets another show event. The flag, set before the
    // call, keeps FormShow from stamping the row and loading the lookups twice.
    if (!shown_) {
        shown_ = true;
        forms::runHandler([this] { FormShow(); });
    }
}

// A sale edited on the reduction screen keeps its kind: the kind is then not offered.
void TfrmReduceDlg::FormShow() {
    // User and time are stamped when the dialog opens, not when OK is pressed. Writing is limited
    // to a row in edit.
    if (qryMain.editing()) {
        qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
        qryMain.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
    }
    lib::LoadEmployees(qryEmployee);
    ui::showLookupItems(qryEmployee, cbCLManName, nullptr, QStringLiteral("CLMan"));
    ui::showLookupItems(qryEmployee, cbSHManName, nullptr, QStringLiteral("SHMan"));
    // A record being edited has already set its card's deleteFlag to '1', so the normal condition
    // would miss that card and its name would stay blank. Passing its number as own brings it
    // back; a new record offers only cards that are neither disposed nor listed.
    const QString own = mode == 2 ? qryMain.value(QStringLiteral("FaCode")).toString().trimmed() : QString();
    dmod().OpenBizQuery(QString::fromUtf16(kCardsSql), qryCards,
                        {{QStringLiteral("compid"), dmod().CompID}, {QStringLiteral("own"), own}});
    ui::showLookupItems(qryCards, cbCardName, nullptr, QStringLiteral("FaCode"));
    if (cbKind) {
        const QString kind = qryMain.value(QStringLiteral("OptType")).toString().trimmed();
        // For example 盘亏 leaves the combo open, while 出售 locks it, as that kind is not among its
        // two items.
        cbKind->keepReadOnly =
            !(kind.isEmpty() || kind == QStringLiteral("其他减少") || kind == QStringLiteral("盘亏"));
        cbKind->refresh();
    }
}

// The row and the card's disposal are written together or not at all.
void TfrmReduceDlg::btnOKClick() {
    if (qryMain.editing()) {
        // The list's hook runs within post() and may refuse the record. The exception then passes
        // both the commit and the base OK call, so neither takes place.
        db::Transaction transaction(dmod().dbcon);
        qryMain.post();
        transaction.commit();
    }
    forms::TfrmBaseSDI::btnOKClick();
}

void TfrmReduceDlg::btnCancelClick() {
    // The pending row belongs to the list, so it is released here before the base handles the
    // closing.
    if (qryMain.editing())
        qryMain.cancel();
    forms::TfrmBaseSDI::btnCancelClick();
}

void TfrmReduceDlg::FaCodePropertiesButtonClick() {
    // The picker is handed the live row and the field to fill, so it is opened only while that row
    // is in edit. The other three buttons follow the same rule.
    if (qryMain.editing())
        lib::PickGenQuery(qryMain, QStringLiteral("FaCode"), QStringLiteral("选择资产编号"));
}

void TfrmReduceDlg::DJBHPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickGenQuery(qryMain, QStringLiteral("DJBH"), QStringLiteral("资产盘点单"));
}

void TfrmReduceDlg::CLManPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickEmployee(qryMain, QStringLiteral("CLMan"));
}

void TfrmReduceDlg::SHManPropertiesButtonClick() {
    if (qryMain.editing())
        lib::PickEmployee(qryMain, QStringLiteral("SHMan"));
}

TfrmAmScrapDlg::TfrmAmScrapDlg(QWidget* parent, db::Dataset& row, int mode)
    : TfrmAmScrapDlg(parent, row, mode, kScrapTexts) {}

// Lets the sales dialog supply its own texts. Both sets have a fixed kind, so cbKind stays null
// and FormShow skips the step that locks it.
TfrmAmScrapDlg::TfrmAmScrapDlg(QWidget* parent, db::Dataset& row, int mode, const AmDisposalTexts& texts)
    : TfrmReduceDlg(parent, row, mode, texts) {
    setObjectName(QStringLiteral("frmAmScrapDlg"));
}

TfrmAmForSalesDlg::TfrmAmForSalesDlg(QWidget* parent, db::Dataset& row, int mode)
    : TfrmAmScrapDlg(parent, row, mode, kSalesTexts) {
    // Runs after the base constructors, so this name replaces the two they set.
    setObjectName(QStringLiteral("frmAmForSalesDlg"));
}

}  // namespace torva::assets
