#include "framework/forms/formregistry.h"
#include "sales/USDOrdForbid.h"
#include "sales/USDOrderPayPrediction.h"
#include "sales/USDordShipPlan.h"
#include "sales/USDorderClosed.h"
#include "sales/USDorder_Change.h"
#include "sales/USDorder_ChangeQry.h"
#include "sales/registry.h"

namespace torva::sales {

namespace {

template <class Screen>
forms::FormClass screen(const char* className, const char16_t* caption) {
    return {QString::fromLatin1(className), QString::fromUtf16(caption), forms::FormStyle::Child,
            [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<Screen>(parent); }};
}

}  // namespace

void registerContractWorkScreens() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(screen<TfrmSDorder_Change>("TfrmSDorder_Change", u"合同变更管理"));
    registry.add(screen<TfrmSDorder_ChangeQry>("TfrmSDorder_ChangeQry", u"合同异动资料维护"));
    registry.add(screen<TfrmSDorderClosed>("TfrmSDorderClosed", u"合同结案"));
    registry.add(screen<TfrmSDOrdForbid>("TfrmSDOrdForbid", u"合同禁排/解禁排作业"));
    registry.add(screen<TfrmSDordShipPlan>("TfrmSDordShipPlan", u"合同按年月预估出货"));
    registry.add(screen<TfrmSDOrderPayPrediction>("TfrmSDOrderPayPrediction", u"案件付款预估"));
}

}  // namespace torva::sales
