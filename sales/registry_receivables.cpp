/*
 * Registers the receipt, invoice, statement and payment screens by class name, without passing
 * titles.
 */
#include "framework/forms/registerform.h"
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

// Each class is a template argument, so its header has to be included above before a line for it
// can be added here.
void registerReceivableScreens() {
    forms::addScreen<TfrmARrec>(u"TfrmARrec");
    forms::addScreen<TfrmARinvoice>(u"TfrmARinvoice");
    forms::addScreen<TfrmARinitReci>(u"TfrmARinitReci");
    forms::addScreen<TfrmARcheckBill>(u"TfrmARcheckBill");
    forms::addScreen<TfrmARinAccount>(u"TfrmARinAccount");
    forms::addScreen<TfrmARinAccountConfirm>(u"TfrmARinAccountConfirm");
    forms::addScreen<TfrmARinAccountBack>(u"TfrmARinAccountBack");
    forms::addScreen<TfrmARbackBill>(u"TfrmARbackBill");
}

}  // namespace torva::sales
