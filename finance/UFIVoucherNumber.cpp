/*
 * Edits voucher words in a grid with bound editors, where a category and six account rules are
 * chosen from lists. The rules come from one table, kRules, which drives the grid columns, the
 * combos and, through accountRules, the filling of the lists when the form is shown. Adding and
 * deleting are overridden to do nothing.
 */
#include "finance/UFIVoucherNumber.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace torva::finance {

namespace {

constexpr char16_t kModesSql[] = uR"(select code,codename from pub_BaseData where ctype = '凭证模式')";
constexpr char16_t kAccountsSql[] =
    uR"(select acid, acname from FI_AccountItems where compid = :compid order by acid)";

// Each pair is the field, then its caption. Order and number matter to the layout, as the
// constructor places the combos by their position here.
constexpr std::pair<const char16_t*, const char16_t*> kRules[] = {
    {u"DebitY", u"借方必有"},  {u"DebitN", u"借方必无"},   {u"LenderY", u"贷方必有"},
    {u"LenderN", u"贷方必无"}, {u"VoucherY", u"凭证必有"}, {u"VoucherN", u"凭证必无"}};

}  // namespace

TfrmFIVoucherNumber::TfrmFIVoucherNumber(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryVMode(this), qryAccounts(this) {
    setObjectName(QStringLiteral("frmFIVoucherNumber"));
    setWindowTitle(QStringLiteral("凭证字号"));

    gdtv->addColumn(QStringLiteral("凭证类别"), QStringLiteral("VMode"), 90);
    gdtv->addColumn(QStringLiteral("代号"), QStringLiteral("VID"), 50);
    gdtv->addColumn(QStringLiteral("描述"), QStringLiteral("VDesc"), 90);
    gdtv->addColumn(QStringLiteral("凭证字"), QStringLiteral("VCode"), 60);
    for (const auto& [field, caption] : kRules)
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
    gdtv->addColumn(QStringLiteral("状态"), QStringLiteral("State"), 60);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    dbedtVID = block.add<ui::DbEdit>(0, 0, QStringLiteral("代号"), QStringLiteral("VID"));
    dbedtVDesc = block.add<ui::DbEdit>(0, 1, QStringLiteral("描述"), QStringLiteral("VDesc"));
    dbedtVCode = block.add<ui::DbEdit>(1, 0, QStringLiteral("凭证字"), QStringLiteral("VCode"));
    dblcbVMode = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("凭证类别"), QStringLiteral("VMode"));
    int at = 0;
    for (const auto& [field, caption] : kRules) {
        accountRules.emplace_back(
            QString::fromUtf16(field),
            block.add<ui::DbLookupCombo>(2 + at / 2, at % 2, QString::fromUtf16(caption),
                                         QString::fromUtf16(field)));
        ++at;
    }
    dbedtState = block.add<ui::DbEdit>(5, 0, QStringLiteral("状态"), QStringLiteral("State"));
    // Shown for reference only; VCode, the category and the rules remain editable.
    for (ui::DbEdit* shown : {dbedtVID, dbedtVDesc, dbedtState}) {
        shown->keepReadOnly = true;
        shown->setReadOnly(true);
    }
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();
}

void TfrmFIVoucherNumber::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dm().OpenBizQuery(QString::fromUtf16(kModesSql), qryVMode);
    ui::showLookupItems(qryVMode, dblcbVMode, gdtv, QStringLiteral("VMode"));
    dm().OpenBizQuery(QString::fromUtf16(kAccountsSql), qryAccounts,
                      {{QStringLiteral("compid"), dm().CompID}});
    // The six rules share one account list, queried once for the login company, and each passes
    // its own field so that its grid column shows the account names too.
    for (const auto& [field, editor] : accountRules) ui::showLookupItems(qryAccounts, editor, gdtv, field);
}

// The voucher words are given: none is added or deleted here.
void TfrmFIVoucherNumber::spdAddClick() {}

void TfrmFIVoucherNumber::spdDeleteClick() {}

}  // namespace torva::finance
