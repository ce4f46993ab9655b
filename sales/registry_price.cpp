/*
 * Registers the quotation, surcharge and monthly sales plan screens, pairing each class name with
 * the title passed for it.
 */
#include "framework/forms/registerform.h"
#include "sales/USDDir_Price_Mon.h"
#include "sales/USDPriceSet.h"
#include "sales/USalePlan.h"
#include "sales/registry.h"

namespace torva::sales {

void registerPriceScreens() {
    forms::addScreen<TfrmSDDir_Price_Mon>(u"TfrmSDDir_Price_Mon", u"报价单");
    forms::addScreen<TfrmSDPriceSet>(u"TfrmSDPriceSet", u"加价信息设置");
    forms::addScreen<TfrmSalePlan>(u"TfrmSalePlan", u"每月销售计划");
}

}  // namespace torva::sales
