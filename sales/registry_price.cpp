#include "framework/forms/formregistry.h"
#include "sales/USDDir_Price_Mon.h"
#include "sales/USDPriceSet.h"
#include "sales/USalePlan.h"
#include "sales/registry.h"

namespace torva::sales {

namespace {

template <class T>
forms::FormClass screen(const char* className, const char16_t* caption) {
    return {QString::fromLatin1(className), QString::fromUtf16(caption), forms::FormStyle::Child,
            [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<T>(parent); }};
}

}  // namespace

void registerPriceScreens() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(screen<TfrmSDDir_Price_Mon>("TfrmSDDir_Price_Mon", u"报价单"));
    registry.add(screen<TfrmSDPriceSet>("TfrmSDPriceSet", u"加价信息设置"));
    registry.add(screen<TfrmSalePlan>("TfrmSalePlan", u"每月销售计划"));
}

}  // namespace torva::sales
