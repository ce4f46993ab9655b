#include "admin/UDBbackUp.h"
#include "admin/UPubAuditSet.h"
#include "admin/URolePermissions.h"
#include "admin/USysDownList.h"
#include "admin/USysMenu.h"
#include "admin/USysUser.h"
#include "admin/USysUserMenu.h"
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

void registerRightsScreens() {
    add<TfrmSysMenu>(u"TfrmSysMenu");
    add<TfrmSysUser>(u"TfrmSysUser");
    add<TfrmRolePermissions>(u"TfrmRolePermissions");
    add<TfrmSysDownList>(u"TfrmSysDownList");
    add<TfrmPubAuditSet>(u"TfrmPubAuditSet");
    // The level-flag dialog runs modally; the backup window is a plain window of its own.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmSysUserMenu"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmSysUserMenu(parent);
         }});
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmDBbackUp"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmDBbackUp(parent);
         }});
}

}  // namespace torva::admin
