#include "framework/forms/formregistry.h"
#include "sales/UCRMcust.h"
#include "sales/UCrmContacter.h"
#include "sales/UCrmPotential.h"
#include "sales/UCrmVisitList.h"
#include "sales/registry.h"

namespace torva::sales {

namespace {

template <class Screen>
void addScreen(const QString& className) {
    forms::FormRegistry::instance().add(
        {className, {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<Screen>(parent);
         }});
}

}  // namespace

void registerCustomerScreens() {
    addScreen<TfrmCRMcust>(QStringLiteral("TfrmCRMcust"));
    addScreen<TfrmCrmContacter>(QStringLiteral("TfrmCrmContacter"));
    addScreen<TfrmCrmPotential>(QStringLiteral("TfrmCrmPotential"));
    addScreen<TfrmCrmVisitList>(QStringLiteral("TfrmCrmVisitList"));
}

}  // namespace torva::sales
