#include "admin/UPubBom.h"
#include "admin/UPubCar.h"
#include "admin/UPubCard.h"
#include "admin/registry.h"
#include "framework/forms/formregistry.h"

namespace torva::admin {

namespace {

template <class T>
void addScreen(const QString& className) {
    forms::FormRegistry::instance().add(
        {className, {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

}  // namespace

void registerVehicleScreens() {
    addScreen<TfrmPubCar>(QStringLiteral("TfrmPubCar"));
    addScreen<TfrmPubCard>(QStringLiteral("TfrmPubCard"));
    addScreen<TfrmPubBom>(QStringLiteral("TfrmPubBom"));
}

}  // namespace torva::admin
