/*
 * Sets up the payment confirmation screen: a period in the query row, a browse-only grid of
 * documents and a page of bill captions. It also supplies paymentBillCaptions, which
 * TfrmARinAccountBack calls for its own page of the same name. The constructor only builds and
 * binds the widgets; no statement is run in it.
 */
#include "sales/UARinAccountConfirm.h"

#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "sales/salespub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace torva::sales {

// The position in the list is the position of the column on the page, for both screens that use
// it.
QStringList paymentBillCaptions() {
    return {QStringLiteral("票据/现金号码"), QStringLiteral("合同"),
            QStringLiteral("合同金额"),      QStringLiteral("合同未缴款金额"),
            QStringLiteral("本次冲缴金额"),  QStringLiteral("本次未缴款金额"),
            QStringLiteral("备注")};
}

TfrmARinAccountConfirm::TfrmARinAccountConfirm(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmARinAccountConfirm"));
    setWindowTitle(QStringLiteral("缴款确认"));
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    // Gives dtpBegin and dtpEnd their editors, so it has to precede the loop that inserts them at
    // positions 0 to 3.
    makeQueryDates(pnlQry, dtpBegin, dtpEnd);
    int at = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{new QLabel(QStringLiteral("缴款起始日期"), pnlQry), dtpBegin,
                                         new QLabel(QStringLiteral("至"), pnlQry), dtpEnd})
        query->insertWidget(at++, w);

    const std::pair<const char16_t*, const char16_t*> columns[] = {{u"确认", u"orecchk"},
                                                                   {u"缴款单号", u"orechid"},
                                                                   {u"厂别", u"factid"},
                                                                   {u"缴款日期", u"ddate"},
                                                                   {u"客户", u"custid"},
                                                                   {u"合同单号", u"other2"},
                                                                   {u"收现金额", u"orech11"},
                                                                   {u"收票金额", u"orech12"},
                                                                   {u"前期溢收", u"orech14"},
                                                                   {u"坏账金额", u"orech15"},
                                                                   {u"本期溢收（减项）", u"orech23"}};
    for (const auto& [caption, field] : columns)
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 90);
    // The grid takes no typing, which includes the 确认 column: it shows orecchk but does not change
    // it through a cell editor.
    gdtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlMain->hide();
    tvBills = addCaptionsPage(pgc1, QStringLiteral("票据/现金明细"), paymentBillCaptions());
}

}  // namespace torva::sales
