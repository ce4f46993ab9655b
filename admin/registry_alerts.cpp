#include "admin/UWnDispacherUserItem.h"
#include "admin/UWnItemPower.h"
#include "admin/UWnShowWarningInfo.h"
#include "admin/UWnYjxmBm.h"
#include "admin/UWnYjxmlb.h"
#include "admin/registry.h"
#include "admin/uAbout.h"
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

void registerAlertScreens() {
    add<TfrmWnYjxmlb>(u"TfrmWnYjxmlb");
    add<TfrmWnYjxmBm>(u"TfrmWnYjxmBm");
    add<TfrmWnShowWarningInfo>(u"TfrmWnShowWarningInfo");
    // The permission and assignment dialogs run modally.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmWnItemPower"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmWnItemPower(parent);
         }});
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmWnDispacherUserItem"),
         {},
         forms::FormStyle::Normal,
         [](QWidget* parent) -> QWidget* { return new TfrmWnDispacherUserItem(parent); }});
    // The about box is a plain window shown modally.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmAbout"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmAbout(parent);
         }});
}

}  // namespace torva::admin
