/*
 * Registers the customer evaluation, sign-off and complaint screens with their titles.
 */
#include "framework/forms/registerform.h"
#include "sales/UCrmCustComplain.h"
#include "sales/UCrmEvaluate.h"
#include "sales/UCrmReEvaluate.h"
#include "sales/UCrmSignFlow.h"
#include "sales/registry.h"

namespace torva::sales {

void registerEvaluationScreens() {
    forms::addScreen<TfrmCrmReEvaluate>(u"TfrmCrmReEvaluate", u"评分参数设置");
    forms::addScreen<TfrmCrmEvaluate>(u"TfrmCrmEvaluate", u"客户初评表");
    // This class has no header named after it in the include list; its declaration comes in
    // through one of those above.
    forms::addScreen<TfrmCrmCustEndEvaluate>(u"TfrmCrmCustEndEvaluate", u"客户结评表");
    forms::addScreen<TfrmCrmSignFlow>(u"TfrmCrmSignFlow", u"客诉签核设置");
    forms::addScreen<TfrmCrmCustComplain>(u"TfrmCrmCustComplain", u"客户投诉");
}

}  // namespace torva::sales
