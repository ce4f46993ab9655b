#include "admin/UDBbackUp.h"
#include "admin/UPubAuditSet.h"
#include "admin/URolePermissions.h"
#include "admin/USysDownList.h"
#include "admin/USysMenu.h"
#include "admin/USysUser.h"
#include "admin/USysUserMenu.h"
#include "admin/registry.h"
#include "framework/forms/registerform.h"

namespace torva::admin {

void registerRightsScreens() {
    forms::addScreen<TfrmSysMenu>(u"TfrmSysMenu");
    forms::addScreen<TfrmSysUser>(u"TfrmSysUser");
    forms::addScreen<TfrmRolePermissions>(u"TfrmRolePermissions");
    forms::addScreen<TfrmSysDownList>(u"TfrmSysDownList");
    forms::addScreen<TfrmPubAuditSet>(u"TfrmPubAuditSet");
    // The level-flag dialog runs modally; the backup window is a plain window of its own.
    forms::addScreen<TfrmSysUserMenu>(u"TfrmSysUserMenu", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmDBbackUp>(u"TfrmDBbackUp", {}, forms::FormStyle::Normal);
}

}  // namespace torva::admin
