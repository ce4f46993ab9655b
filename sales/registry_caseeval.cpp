#include "framework/forms/Ubase.h"
#include "framework/forms/registerform.h"
#include "sales/USDSEvaluateParm.h"
#include "sales/USdEvaluateCheck.h"
#include "sales/USdsCustTotalInfo.h"
#include "sales/registry.h"

namespace torva::sales {

void registerCaseEvaluationScreens() {
    forms::addScreen<TfrmSdsCustTotalInfo>(u"TfrmSdsCustTotalInfo", u"案件盈利评估");
    forms::addScreen<TfrmSdEvaluateCheck>(u"TfrmSdEvaluateCheck", u"案件承接评估");
    // The parameter editor is a dialog: the menu shows it modally.
    forms::addScreen<TfrmSDSEvaluateParm>(u"TfrmSDSEvaluateParm", {}, forms::FormStyle::Normal);
}

}  // namespace torva::sales
