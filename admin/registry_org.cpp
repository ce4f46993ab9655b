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
#include "framework/forms/formregistry.h"

namespace torva::admin {

namespace {

template <class T>
void add(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

}  // namespace

void registerOrgScreens() {
    add<TfrmPubCorp>(u"TfrmPubCorp");
    add<TfrmPubFact>(u"TfrmPubFact");
    add<TfrmPubDept>(u"TfrmPubDept");
    add<TfrmPubDepartment>(u"TfrmPubDepartment");
    add<TfrmPubArea>(u"TfrmPubArea");
    add<TfrmPubUnit>(u"TfrmPubUnit");
    add<TfrmPubStrength>(u"TfrmPubStrength");
    add<TfrmHRDuty>(u"TfrmHRDuty");
    add<TfrmHREmployee>(u"TfrmHREmployee");
    add<TfrmScmSuppler>(u"TfrmScmSuppler");
}

}  // namespace torva::admin
