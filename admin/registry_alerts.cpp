#include "admin/UWnDispacherUserItem.h"
#include "admin/UWnItemPower.h"
#include "admin/UWnShowWarningInfo.h"
#include "admin/UWnYjxmBm.h"
#include "admin/UWnYjxmlb.h"
#include "admin/registry.h"
#include "admin/uAbout.h"
#include "framework/forms/registerform.h"

namespace torva::admin {

void registerAlertScreens() {
    forms::addScreen<TfrmWnYjxmlb>(u"TfrmWnYjxmlb");
    forms::addScreen<TfrmWnYjxmBm>(u"TfrmWnYjxmBm");
    forms::addScreen<TfrmWnShowWarningInfo>(u"TfrmWnShowWarningInfo");
    // The permission and assignment dialogs run modally.
    forms::addScreen<TfrmWnItemPower>(u"TfrmWnItemPower", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmWnDispacherUserItem>(u"TfrmWnDispacherUserItem", {}, forms::FormStyle::Normal);
    // The about box is a plain window shown modally.
    forms::addScreen<TfrmAbout>(u"TfrmAbout", {}, forms::FormStyle::Normal);
}

}  // namespace torva::admin
