/*
 * Adds ten master data screens to the form registry, each under a string equal to its class name
 * and with addScreen's default style.
 */
#include "admin/UHRDuty.h"
#include "admin/UHREmployee.h"
#include "admin/UPubArea.h"
#include "admin/UPubCorp.h"
#include "admin/UPubDepartment.h"
#include "admin/UPubDept.h"
#include "admin/UPubFact.h"
#include "admin/UPubStrength.h"
#include "admin/UPubUnit.h"
#include "admin/UScmSuppler.h"
#include "admin/registry.h"
#include "framework/forms/registerform.h"

namespace torva::admin {

void registerOrgScreens() {
    forms::addScreen<TfrmPubCorp>(u"TfrmPubCorp");
    forms::addScreen<TfrmPubFact>(u"TfrmPubFact");
    // TfrmPubDept and TfrmPubDepartment are separate classes with headers of their own, so neither
    // line repeats the other.
    forms::addScreen<TfrmPubDept>(u"TfrmPubDept");
    forms::addScreen<TfrmPubDepartment>(u"TfrmPubDepartment");
    forms::addScreen<TfrmPubArea>(u"TfrmPubArea");
    forms::addScreen<TfrmPubUnit>(u"TfrmPubUnit");
    forms::addScreen<TfrmPubStrength>(u"TfrmPubStrength");
    forms::addScreen<TfrmHRDuty>(u"TfrmHRDuty");
    forms::addScreen<TfrmHREmployee>(u"TfrmHREmployee");
    forms::addScreen<TfrmScmSuppler>(u"TfrmScmSuppler");
}

}  // namespace torva::admin
