/*
 * Enters the two contract screens in the form registry, each under its class name with a Chinese
 * title.
 */
#include "framework/forms/registerform.h"
#include "sales/USDorder.h"
#include "sales/USDorder_nowbuy.h"
#include "sales/registry.h"

namespace torva::sales {

void registerContractScreens() {
    forms::addScreen<TfrmSDorder>(u"TfrmSDorder", u"签约合同管理");
    forms::addScreen<TfrmSDorder_nowbuy>(u"TfrmSDorder_nowbuy", u"现买单合同");
}

}  // namespace torva::sales
