/*
 * Lays out the payment write-off form in its constructor: a two-column list, a block of editors
 * bound to dsMain, and two pages with line captions. The editors name the fields of the current
 * document, so moving through the list changes what they show. FormShow later gives the customer
 * and contract lookups their items, which needs both to exist already.
 */
#include "sales/UARinAccount.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

TfrmARinAccount::TfrmARinAccount(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmARinAccount"));
    setWindowTitle(QStringLiteral("缴款冲账"));
    gdtv->addColumn(QStringLiteral("日期"), QStringLiteral("ddate"), 80).displayFormat =
        QStringLiteral("yyyy/MM/dd");
    gdtv->addColumn(QStringLiteral("单号"), QStringLiteral("orechid"), 110);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("单号"), QStringLiteral("orechid"))->keepReadOnly = true;
    lcbCustid = block.add<ui::DbLookupCombo>(0, 1, QStringLiteral("客户代码"), QStringLiteral("custid"));
    block.add<ui::DbDateEdit>(1, 0, QStringLiteral("销货起止日期"), QStringLiteral("ddate1"));
    block.add<ui::DbDateEdit>(1, 1, QStringLiteral("至"), QStringLiteral("ddate2"));
    block.add<ui::DbDateEdit>(2, 0, QStringLiteral("日期"), QStringLiteral("ddate"));
    lcbOther2 = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("合同单号"), QStringLiteral("other2"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("缴款人"), QStringLiteral("empid"))->keepReadOnly = true;
    const std::pair<const char16_t*, const char16_t*> amounts[] = {
        {u"收现金额", u"orech11"}, {u"收票金额", u"orech12"}, {u"前期溢收", u"orech14"},
        {u"坏账金额", u"orech15"}, {u"可冲金额", u"orech16"}, {u"冲账余额", u"orech17"},
        {u"本期溢收", u"orech23"}};
    // Slots are counted across two columns: row is at / 2, column is at % 2. Slot 7 is row 3,
    // column 1, just right of the payer at row 3, column 0. The seven amounts fill slots 7 to 13,
    // the last in row 6, column 1.
    int at = 7;
    for (const auto& [caption, field] : amounts) {
        block.add<ui::DbEdit>(at / 2, at % 2, QString::fromUtf16(caption), QString::fromUtf16(field));
        ++at;
    }
    // Now at is 14, so the check box opens row 7; the status takes slot 15 beside it, and the memo
    // gets row 8 to itself. Another amount in the table above shifts these along.
    block.addCheck(at / 2, at % 2, QStringLiteral("缴款确认否"), QStringLiteral("orecchk"))->checkedValue =
        QStringLiteral("Y");
    ++at;
    lcbTxchk = block.add<ui::DbLookupCombo>(at / 2, at % 2, QStringLiteral("状态"), QStringLiteral("txchk"));
    lcbTxchk->setItems(
        {{QStringLiteral("N"), QStringLiteral("正常")}, {QStringLiteral("Y"), QStringLiteral("还原")}});
    block.add<ui::DbEdit>(at / 2 + 1, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    // Reaches the date editors that exist at this point, so one added further down would need its
    // format set separately.
    for (ui::DbDateEdit* date : editors->findChildren<ui::DbDateEdit*>())
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    panel->addWidget(editors);

    pgcLines = new QTabWidget(pnlMain);
    pgcLines->setObjectName(QStringLiteral("pgcLines"));
    const QStringList lineCaptions{QStringLiteral("序号"), QStringLiteral("合同代号"),
                                   QStringLiteral("合同金额"), QStringLiteral("冲账金额")};
    addCaptionsPage(pgcLines, QStringLiteral("缴款资料"), lineCaptions);
    addCaptionsPage(pgcLines, QStringLiteral("现金/票据"), lineCaptions);
    panel->addWidget(pgcLines, 1);
}

// The lookup for the status is not passed on, because the constructor already gave it its two
// fixed items.
void TfrmARinAccount::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    showCustomerItems(dm(), {lcbCustid, lcbOther2});
}

}  // namespace torva::sales
