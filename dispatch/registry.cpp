/*
 * Ties each dispatch screen class to the name it is registered under, in one function that runs
 * through the list once. Including every screen's header here keeps the registry itself free of
 * knowledge about the single screens.
 */
#include "dispatch/registry.h"

#include "dispatch/UPMShipConfirm.h"
#include "dispatch/UPMShipLost.h"
#include "dispatch/UPMShipPlan.h"
#include "dispatch/UPMback.h"
#include "dispatch/UPMplanCar.h"
#include "dispatch/UPMship.h"
#include "dispatch/UPmBanCheBang.h"
#include "dispatch/UPmPreShipList.h"
#include "dispatch/UPmShipGoods.h"
#include "dispatch/UPmshipLeader.h"
#include "dispatch/USDSsaleConfirm.h"
#include "dispatch/USdImportData.h"
#include "dispatch/USdImportDataFTP.h"
#include "dispatch/USdImportParm.h"
#include "dispatch/USdImportParmSys.h"
#include "dispatch/UShipGoodsLeader.h"
#include "framework/forms/registerform.h"

namespace torva::dispatch {

// Each name repeats its class name as a plain string. The compiler does not compare the two, so a
// renamed class needs its string changed by hand.
void registerDispatch() {
    // The four import screens pass an empty second argument and name their form style; the entries
    // after them leave the style to the default.
    forms::addScreen<TfrmSdImportParmSys>(u"TfrmSdImportParmSys", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmSdImportParm>(u"TfrmSdImportParm", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmSdImportData>(u"TfrmSdImportData", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmSdImportDataFTP>(u"TfrmSdImportDataFTP", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmPMShipPlan>(u"TfrmPMShipPlan", u"生产任务单");
    forms::addScreen<TfrmPMship>(u"TfrmPMship", u"调度出货作业");
    forms::addScreen<TfrmPMback>(u"TfrmPMback", u"剩退料处理作业");
    forms::addScreen<TfrmPMShipConfirm>(u"TfrmPMShipConfirm", u"出货确认作业");
    forms::addScreen<TfrmSDSsaleConfirm>(u"TfrmSDSsaleConfirm", u"销货确认作业");
    forms::addScreen<TfrmPMShipLost>(u"TfrmPMShipLost", u"销货折溢");
    forms::addScreen<TfrmPmBanCheBang>(u"TfrmPmBanCheBang", u"搅拌车过磅作业");
    // This screen has the same title as TfrmPMship above, so only the registered name tells the
    // two apart.
    forms::addScreen<TfrmPmShipGoods>(u"TfrmPmShipGoods", u"调度出货作业");
    // The dispatch board is a plain window in the main window's area, not a base form.
    forms::addScreen<TfrmShipGoodsLeader>(u"TfrmShipGoodsLeader");
    forms::addScreen<TfrmPmshipLeader>(u"TfrmPmshipLeader", u"总调发货中心");
    forms::addScreen<TfrmPmPreShipList>(u"TfrmPmPreShipList", u"预计排货表");
    forms::addScreen<TfrmPMplanCar>(u"TfrmPMplanCar", u"车辆排班作业");
}

}  // namespace torva::dispatch
