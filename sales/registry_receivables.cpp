#include "framework/forms/formregistry.h"
#include "sales/UARbackBill.h"
#include "sales/UARcheckBill.h"
#include "sales/UARinAccount.h"
#include "sales/UARinAccountBack.h"
#include "sales/UARinAccountConfirm.h"
#include "sales/UARinitReci.h"
#include "sales/UARinvoice.h"
#include "sales/UARrec.h"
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

void registerReceivableScreens() {
    addScreen<TfrmARrec>(QStringLiteral("TfrmARrec"));
    addScreen<TfrmARinvoice>(QStringLiteral("TfrmARinvoice"));
    addScreen<TfrmARinitReci>(QStringLiteral("TfrmARinitReci"));
    addScreen<TfrmARcheckBill>(QStringLiteral("TfrmARcheckBill"));
    addScreen<TfrmARinAccount>(QStringLiteral("TfrmARinAccount"));
    addScreen<TfrmARinAccountConfirm>(QStringLiteral("TfrmARinAccountConfirm"));
    addScreen<TfrmARinAccountBack>(QStringLiteral("TfrmARinAccountBack"));
    addScreen<TfrmARbackBill>(QStringLiteral("TfrmARbackBill"));
}

}  // namespace torva::sales
