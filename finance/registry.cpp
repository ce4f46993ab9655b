#include "finance/registry.h"

#include "finance/UFIAccountItems.h"
#include "finance/UFIActStart.h"
#include "finance/UFICheckItem.h"
#include "finance/UFIUsuallyDocket.h"
#include "finance/UFIVoucher.h"
#include "finance/UFIVoucherNumber.h"
#include "framework/forms/formregistry.h"

namespace torva::finance {

namespace {

template <class Screen>
void addScreen(const QString& className) {
    forms::FormRegistry::instance().add(
        {className, {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<Screen>(parent);
         }});
}

}  // namespace

void registerFinance() {
    addScreen<TfrmFIAccountItems>(QStringLiteral("TfrmFIAccountItems"));
    addScreen<TfrmFICheckItem>(QStringLiteral("TfrmFICheckItem"));
    addScreen<TfrmFIVoucherNumber>(QStringLiteral("TfrmFIVoucherNumber"));
    addScreen<TfrmFIUsuallyDocket>(QStringLiteral("TfrmFIUsuallyDocket"));
    addScreen<TfrmFIvoucher>(QStringLiteral("TfrmFIvoucher"));
    addScreen<TfrmFIActStart>(QStringLiteral("TfrmFIActStart"));
}

}  // namespace torva::finance
