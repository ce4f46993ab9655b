/*
 * Builds a browse-only grid whose seven columns have captions but empty field names, and hides the
 * edit panel that the base form would show below it.
 */
#include "sales/UARbackBill.h"

#include "framework/ui/gridview.h"

namespace torva::sales {

TfrmARbackBill::TfrmARbackBill(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmARbackBill"));
    setWindowTitle(QStringLiteral("退票作业"));
    for (const char16_t* caption :
         {u"全选", u"票据号码", u"托收银行", u"票面金额", u"客户", u"票据类别", u"预估兑现日"})
        gdtv->addColumn(QString::fromUtf16(caption), QString(), 90);
    gdtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlMain->hide();
}

}  // namespace torva::sales
