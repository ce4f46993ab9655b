#include "framework/forms/formregistry.h"
#include "sales/USDorder.h"
#include "sales/USDorder_nowbuy.h"
#include "sales/registry.h"

namespace torva::sales {

namespace {

template <class Screen>
forms::FormClass screen(const char* className, const char16_t* caption) {
    return {QString::fromLatin1(className), QString::fromUtf16(caption), forms::FormStyle::Child,
            [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<Screen>(parent); }};
}

}  // namespace

void registerContractScreens() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(screen<TfrmSDorder>("TfrmSDorder", u"签约合同管理"));
    registry.add(screen<TfrmSDorder_nowbuy>("TfrmSDorder_nowbuy", u"现买单合同"));
}

}  // namespace torva::sales
