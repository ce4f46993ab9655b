#include "admin/UARClose.h"
#include "admin/UMMClose.h"
#include "admin/USYSBillIDsetup.h"
#include "admin/USYSyyyymm.h"
#include "admin/USysAccount.h"
#include "admin/USysAntiClose.h"
#include "admin/registry.h"
#include "framework/forms/formregistry.h"

namespace torva::admin {

namespace {

template <class T>
void addScreen(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

// The plain windows are shown modally by whoever opens them.
template <class T>
void addWindow(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new T(parent);
         }});
}

}  // namespace

void registerPeriodScreens() {
    addScreen<TfrmSYSBillIDsetup>(u"TfrmSYSBillIDsetup");
    addScreen<TfrmSYSyyyymm>(u"TfrmSYSyyyymm");
    addWindow<TfrmMMClose>(u"TfrmMMClose");
    addWindow<TfrmARClose>(u"TfrmARClose");
    addWindow<TfrmSysAntiClose>(u"TfrmSysAntiClose");
    addWindow<TfrmSysAccount>(u"TfrmSysAccount");
}

}  // namespace torva::admin
