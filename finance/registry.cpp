/*
 * Enters the six finance screens in the form registry, each under a string spelled like its class;
 * a further screen needs its header and its own addScreen line here.
 */
#include "finance/registry.h"

#include "finance/UFIAccountItems.h"
#include "finance/UFIActStart.h"
#include "finance/UFICheckItem.h"
#include "finance/UFIUsuallyDocket.h"
#include "finance/UFIVoucher.h"
#include "finance/UFIVoucherNumber.h"
#include "framework/forms/registerform.h"

namespace torva::finance {

void registerFinance() {
    forms::addScreen<TfrmFIAccountItems>(u"TfrmFIAccountItems");
    forms::addScreen<TfrmFICheckItem>(u"TfrmFICheckItem");
    forms::addScreen<TfrmFIVoucherNumber>(u"TfrmFIVoucherNumber");
    forms::addScreen<TfrmFIUsuallyDocket>(u"TfrmFIUsuallyDocket");
    forms::addScreen<TfrmFIvoucher>(u"TfrmFIvoucher");
    forms::addScreen<TfrmFIActStart>(u"TfrmFIActStart");
}

}  // namespace torva::finance
