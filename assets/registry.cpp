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
#include "framework/forms/formregistry.h"

namespace torva::assets {

namespace {

template <class T>
void add(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

}  // namespace

void registerAssets() {
    add<TfrmAmAdd>(u"TfrmAmAdd");
    add<TfrmAmList>(u"TfrmAmList");
    add<TfrmAmFaIdRule>(u"TfrmAmFaIdRule");
    add<TfrmAmFaClass>(u"TfrmAmFaClass");
    add<TfrmAmDispatcher>(u"TfrmAmDispatcher");
    add<TfrmAMdb>(u"TfrmAMdb");
    add<TfrmAmCheck>(u"TfrmAmCheck");
    add<TfrmAmReduce>(u"TfrmAmReduce");
    add<TfrmAmScrap>(u"TfrmAmScrap");
    add<TfrmAmForSales>(u"TfrmAmForSales");
    add<TfrmAmCalcDepreciation>(u"TfrmAmCalcDepreciation");
    add<TfrmAmCardList>(u"TfrmAmCardList");
}

}  // namespace torva::assets
