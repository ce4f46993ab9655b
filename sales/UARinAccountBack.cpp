/*
 * Sets up a browse-only list of payment documents with two caption pages beside it. The grid
 * columns come from a table of caption and field pairs, while the pages are built by
 * addCaptionsPage, whose returned views are kept in tvPayments and tvBills. The base form's edit
 * panel is hidden, so the screen offers no editors for a document.
 */
#include "sales/UARinAccountBack.h"

#include "framework/ui/gridview.h"
#include "sales/UARinAccountConfirm.h"
#include "sales/salespub.h"

#include <QTabWidget>

namespace torva::sales {

TfrmARinAccountBack::TfrmARinAccountBack(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmARinAccountBack"));
    setWindowTitle(QStringLiteral("缴款还原"));
    // The order here is the order on screen. The four columns with an empty field name, from 转入票号
    // to 汇款金额, are bound to nothing and show a heading only.
    const std::pair<const char16_t*, const char16_t*> columns[] = {{u"缴款单号", u"orechid"},
                                                                   {u"厂别", u"factid"},
                                                                   {u"缴款日期", u"ddate"},
                                                                   {u"客户", u"custid"},
                                                                   {u"合同单号", u"other2"},
                                                                   {u"收现金额", u"orech11"},
                                                                   {u"收票金额", u"orech12"},
                                                                   {u"转入票号", u""},
                                                                   {u"转入票据金额", u""},
                                                                   {u"转出票据金额", u""},
                                                                   {u"汇款金额", u""},
                                                                   {u"前期溢收", u"orech14"},
                                                                   {u"本期溢收(减项)", u"orech23"},
                                                                   {u"可冲账款", u"orech16"}};
    for (const auto& [caption, field] : columns)
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 90);
    gdtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlMain->hide();
    tvPayments =
        addCaptionsPage(pgc1, QStringLiteral("缴款资料"),
                        {QStringLiteral("单号"), QStringLiteral("合同单号"), QStringLiteral("日期"),
                         QStringLiteral("应收账款"), QStringLiteral("未冲金额"),
                         QStringLiteral("本次冲账金额"), QStringLiteral("厂别"), QStringLiteral("单别")});
    // The captions come from the function that TfrmARinAccountConfirm also uses, so a change there
    // alters this page too.
    tvBills = addCaptionsPage(pgc1, QStringLiteral("票据/现金明细"), paymentBillCaptions());
}

}  // namespace torva::sales
