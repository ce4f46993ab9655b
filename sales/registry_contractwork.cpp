/*
 * Adds the screens for changing, closing, blocking and forecasting contracts to the form registry,
 * with their titles.
 */
#include "framework/forms/registerform.h"
#include "sales/USDOrdForbid.h"
#include "sales/USDOrderPayPrediction.h"
#include "sales/USDordShipPlan.h"
#include "sales/USDorderClosed.h"
#include "sales/USDorder_Change.h"
#include "sales/USDorder_ChangeQry.h"
#include "sales/registry.h"

namespace torva::sales {

void registerContractWorkScreens() {
    // The string is plain text that the compiler does not compare with the class beside it, so
    // renaming a class leaves its string unchanged.
    forms::addScreen<TfrmSDorder_Change>(u"TfrmSDorder_Change", u"合同变更管理");
    forms::addScreen<TfrmSDorder_ChangeQry>(u"TfrmSDorder_ChangeQry", u"合同异动资料维护");
    forms::addScreen<TfrmSDorderClosed>(u"TfrmSDorderClosed", u"合同结案");
    forms::addScreen<TfrmSDOrdForbid>(u"TfrmSDOrdForbid", u"合同禁排/解禁排作业");
    forms::addScreen<TfrmSDordShipPlan>(u"TfrmSDordShipPlan", u"合同按年月预估出货");
    forms::addScreen<TfrmSDOrderPayPrediction>(u"TfrmSDOrderPayPrediction", u"案件付款预估");
}

}  // namespace torva::sales
