/*
 * Shows one account type at a time as a tree with an edit panel beside it, both fed by the single
 * dataset qryMain. Changing the page or querying goes through LoadAccounts, which derives
 * AccountType from the page index and reads that type's accounts for the login company. Adding
 * relies on the AccountType left by that load to file the new account under the page shown.
 * Deleting first asks the database whether the account is still in use and only then passes on to
 * the base form.
 */
#include "finance/UFIAccountItems.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/treeview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::finance {

namespace {

constexpr char16_t kAccountsSql[] =
    uR"(select * from FI_AccountItems where compid = :compid and typeid = :typeid order by acid)";
// Counting direct children is enough, since deeper accounts hang below one of them.
constexpr char16_t kInUseSql[] =
    uR"(select count(*) from FI_AccountItems a where a.compid = :compid and a.UPID = :acid)";
// A voucher rule can name an account in any of six columns, so all six are compared.
constexpr char16_t kRuleUseSql[] =
    uR"(select count(*) from FI_VoucherNumber v where v.compid = :compid
and (v.DebitY = :acid or v.DebitN = :acid or v.LenderY = :acid or v.LenderN = :acid
  or v.VoucherY = :acid or v.VoucherN = :acid))";

constexpr char16_t kInUse[] = u"该科目有下级科目或已被引用，不能删除！";

// The eight flags of an account with the captions of their check boxes.
constexpr std::pair<const char16_t*, const char16_t*> kFlags[] = {
    {u"CashFlag", u"现金类科目"},   {u"BankFlag", u"银行类科目"},  {u"CashEque", u"现金等价物"},
    {u"ForeignCheck", u"外币核算"}, {u"NumberCheck", u"数量核算"}, {u"InvoiceCheck", u"票据核算"},
    {u"HelpCheck", u"辅助核算"},    {u"CAGCheck", u"往来核算"}};

}  // namespace

TfrmFIAccountItems::TfrmFIAccountItems(QWidget* parent) : forms::TfrmBase(parent) {
    setObjectName(QStringLiteral("frmFIAccountItems"));
    setWindowTitle(QStringLiteral("会计科目"));
    btnList->show();
    connect(btnList, &QToolButton::clicked, this, [this] { forms::runHandler([this] { btnListClick(); }); });

    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(pnlClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The page order fixes the type: the first page is type 1, the fifth type 5. The pages stay
    // empty, as one tree below serves them all.
    for (const char16_t* page : {u"资产", u"负债", u"权益", u"成本", u"损益"})
        PageControl1->addTab(new QWidget(PageControl1), QString::fromUtf16(page));
    // Limits the tab widget to its tab bar, so the empty pages take no room from the tree.
    PageControl1->setMaximumHeight(PageControl1->tabBar()->sizeHint().height());
    client->addWidget(PageControl1);

    splMain = new QSplitter(Qt::Horizontal, pnlClient);
    splMain->setObjectName(QStringLiteral("splMain"));
    client->addWidget(splMain, 1);
    tvAccounts = new ui::DbTreeView(splMain);
    tvAccounts->setObjectName(QStringLiteral("tvAccounts"));
    tvAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // acid identifies a node and UPID names its parent's acid, which is how the flat rows become a
    // tree.
    tvAccounts->setDataset(&qryMain, QStringLiteral("acid"), QStringLiteral("UPID"), QStringLiteral("acid"));
    tvAccounts->setDisplayCaption(QStringLiteral("科目编码"));
    tvAccounts->addColumn(QStringLiteral("科目名称"), QStringLiteral("acname"), 160);
    splMain->addWidget(tvAccounts);

    pnlEdit = new QWidget(splMain);
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    auto* grid = new QGridLayout(pnlEdit);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    dbedtAcid = block.add<ui::DbEdit>(0, 0, QStringLiteral("科目编码"), QStringLiteral("acid"));
    dbedtAcid->keyField = true;
    dbedtUPID = block.add<ui::DbEdit>(0, 1, QStringLiteral("上级科目"), QStringLiteral("UPID"));
    dbedtAcname = block.add<ui::DbEdit>(1, 0, QStringLiteral("科目名称"), QStringLiteral("acname"));
    dbedtZjdm = block.add<ui::DbEdit>(1, 1, QStringLiteral("助记代码"), QStringLiteral("zjdm"));
    dbedtUnitID = block.add<ui::DbEdit>(2, 0, QStringLiteral("单位"), QStringLiteral("UnitID"));
    dblcbOrientation =
        block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("方向"), QStringLiteral("Orientation"));
    dblcbOrientation->setItems(
        {{QStringLiteral("0"), QStringLiteral("借")}, {QStringLiteral("1"), QStringLiteral("贷")}});
    int row = 3;
    int pair = 0;
    // Fills two columns: pair flips between 0 and 1, and row moves on after each second box. Eight
    // flags starting at row 3 take rows 3 to 6 and leave row at 7.
    for (const auto& [field, caption] : kFlags) {
        block.addCheck(row, pair, QString::fromUtf16(caption), QString::fromUtf16(field));
        pair = 1 - pair;
        row += pair == 0 ? 1 : 0;
    }
    // Twenty editors, two to a row, bound to cls01 to cls20 with the number padded to two digits.
    // From row 7, cls01 sits at row 7 on the left and cls20 at row 7 + 19 / 2 = 16 on the right,
    // so the memo goes to row 17.
    for (int i = 1; i <= 20; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        block.add<ui::DbEdit>(row + (i - 1) / 2, (i - 1) % 2, QStringLiteral("分类") + number,
                              QStringLiteral("cls") + number);
    }
    row += 10;
    dbmmoRemark = block.add<ui::DbMemo>(row, 0, QStringLiteral("备注"), QStringLiteral("Remark"), false, 2);
    block.stretchEditorColumns();
    grid->setRowStretch(row + 1, 1);
    splMain->addWidget(pnlEdit);
    splMain->setStretchFactor(1, 1);

    // Connected last, because adding the first tab already changes the current page and would
    // start a load before the form is built.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { forms::runHandler([this] { PageControl1Change(); }); });
}

void TfrmFIAccountItems::LoadAccounts() {
    const int page = PageControl1->currentIndex();
    // Page index 2 gives type 3. The bounds turn the index -1 of a tab widget without a current
    // page into type 1.
    AccountType = QString::number(qBound(1, page + 1, 5));
    dm().OpenBizQuery(QString::fromUtf16(kAccountsSql), qryMain,
                      {{QStringLiteral("compid"), dm().CompID}, {QStringLiteral("typeid"), AccountType}});
    tvAccounts->expandAll();
    // The buttons are set only when the query has opened.
    if (qryMain.active())
        SetBrowseButtons();
}

// Writes into the current row, so qryMain must already be in insert or edit state.
void TfrmFIAccountItems::ClearFlags() {
    for (const auto& [field, caption] : kFlags)
        qryMain.setValue(QString::fromUtf16(field), QStringLiteral("0"));
}

void TfrmFIAccountItems::spdQueryClick() {
    LoadAccounts();
}

void TfrmFIAccountItems::PageControl1Change() {
    LoadAccounts();
}

void TfrmFIAccountItems::spdAddClick() {
    if (!qryMain.active())
        return;
    forms::TfrmBase::spdAddClick();
    // The base form starts the insert. If it did not, setting the defaults below would touch an
    // existing account or fail.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("acName"), QStringLiteral("NewItem"));
    ClearFlags();
    qryMain.setValue(QStringLiteral("Level"), 0);
    // Without the type of the shown page, the new account would be missing from this page at the
    // next load.
    qryMain.setValue(QStringLiteral("typeid"), AccountType);
}

// The tree shows an account under its parent only: a parent deleted would leave its sub-accounts
// out of sight, and a rule naming a deleted account would name nothing.
void TfrmFIAccountItems::spdDeleteClick() {
    // The checks apply to a stored account at rest; in other states the base form decides alone.
    if (qryMain.active() && !qryMain.isEmpty() && qryMain.state() == db::Dataset::State::Browse) {
        const db::Params params{{QStringLiteral("compid"), dm().CompID},
                                {QStringLiteral("acid"), qryMain.value(QStringLiteral("acid"))}};
        // Either count above zero refuses: account 1001 with one sub-account gives 1, and the
        // rules are then not queried. The throw leaves before the base form can delete anything.
        if (dm().dbcon.scalar(QString::fromUtf16(kInUseSql), params).toInt() > 0 ||
            dm().dbcon.scalar(QString::fromUtf16(kRuleUseSql), params).toInt() > 0)
            throw db::RefusedError(QString::fromUtf16(kInUse));
    }
    forms::TfrmBase::spdDeleteClick();
}

void TfrmFIAccountItems::btnListClick() {
    // Hiding the panel leaves the whole splitter to the tree; the next click brings it back.
    pnlEdit->setVisible(!pnlEdit->isVisible());
}

}  // namespace torva::finance
