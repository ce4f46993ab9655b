/*
 * Adds the numbering, period, closing and account set screens to the form registry under their
 * class names.
 */
#include "admin/UARClose.h"
#include "admin/UMMClose.h"
#include "admin/USYSBillIDsetup.h"
#include "admin/USYSyyyymm.h"
#include "admin/USysAccount.h"
#include "admin/USysAntiClose.h"
#include "admin/registry.h"
#include "framework/forms/registerform.h"

namespace torva::admin {

void registerPeriodScreens() {
    forms::addScreen<TfrmSYSBillIDsetup>(u"TfrmSYSBillIDsetup");
    forms::addScreen<TfrmSYSyyyymm>(u"TfrmSYSyyyymm");
    // From here on the style is given as Normal; the two screens above take addScreen's default,
    // so a new entry has to choose between them.
    forms::addScreen<TfrmMMClose>(u"TfrmMMClose", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmARClose>(u"TfrmARClose", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmSysAntiClose>(u"TfrmSysAntiClose", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmSysAccount>(u"TfrmSysAccount", {}, forms::FormStyle::Normal);
}

}  // namespace torva::admin
