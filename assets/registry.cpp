/*
 * Enters the screens of the assets wing in the form registry, one addScreen call per class, each
 * under a text key spelled like the class itself. The class is passed as a template argument, so
 * the header declaring it must be included here. A new screen needs its own line in
 * registerAssets.
 */
#include "assets/registry.h"

#include "assets/UAmAdd.h"
#include "assets/UAmCalcDepreciation.h"
#include "assets/UAmCardList.h"
#include "assets/UAmCheck.h"
#include "assets/UAmDb.h"
#include "assets/UAmDispatcher.h"
#include "assets/UAmFaClass.h"
#include "assets/UAmFaIdRule.h"
#include "assets/UAmReduce.h"
#include "framework/forms/registerform.h"

namespace torva::assets {

void registerAssets() {
    forms::addScreen<TfrmAmAdd>(u"TfrmAmAdd");
    forms::addScreen<TfrmAmList>(u"TfrmAmList");
    forms::addScreen<TfrmAmFaIdRule>(u"TfrmAmFaIdRule");
    forms::addScreen<TfrmAmFaClass>(u"TfrmAmFaClass");
    forms::addScreen<TfrmAmDispatcher>(u"TfrmAmDispatcher");
    forms::addScreen<TfrmAMdb>(u"TfrmAMdb");
    forms::addScreen<TfrmAmCheck>(u"TfrmAmCheck");
    forms::addScreen<TfrmAmReduce>(u"TfrmAmReduce");
    forms::addScreen<TfrmAmScrap>(u"TfrmAmScrap");
    forms::addScreen<TfrmAmForSales>(u"TfrmAmForSales");
    forms::addScreen<TfrmAmCalcDepreciation>(u"TfrmAmCalcDepreciation");
    forms::addScreen<TfrmAmCardList>(u"TfrmAmCardList");
}

}  // namespace torva::assets
