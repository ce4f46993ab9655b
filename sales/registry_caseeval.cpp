#include "framework/forms/Ubase.h"
#include "framework/forms/formregistry.h"
#include "sales/USDSEvaluateParm.h"
#include "sales/USdEvaluateCheck.h"
#include "sales/USdsCustTotalInfo.h"
#include "sales/registry.h"

namespace torva::sales {

void registerCaseEvaluationScreens() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(
        {QStringLiteral("TfrmSdsCustTotalInfo"), QStringLiteral("案件盈利评估"), forms::FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<TfrmSdsCustTotalInfo>(parent); }});
    registry.add(
        {QStringLiteral("TfrmSdEvaluateCheck"), QStringLiteral("案件承接评估"), forms::FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<TfrmSdEvaluateCheck>(parent); }});
    // The parameter editor is a dialog: the menu shows it modally.
    registry.add({QStringLiteral("TfrmSDSEvaluateParm"),
                  {},
                  forms::FormStyle::Normal,
                  [](QWidget* parent) -> QWidget* { return new TfrmSDSEvaluateParm(parent); }});
}

}  // namespace torva::sales
