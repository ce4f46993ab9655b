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
#include "framework/forms/formregistry.h"

namespace torva::dispatch {

namespace {

// The exchange screens are dialogs: the menu shows them modally.
template <class T>
forms::FormClass dialog(const char* className) {
    return {QString::fromLatin1(className), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
                return new T(parent);
            }};
}

template <class Screen>
forms::FormClass screen(const char* className, const char16_t* caption) {
    return {QString::fromLatin1(className), QString::fromUtf16(caption), forms::FormStyle::Child,
            [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<Screen>(parent); }};
}

}  // namespace

void registerDispatch() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(dialog<TfrmSdImportParmSys>("TfrmSdImportParmSys"));
    registry.add(dialog<TfrmSdImportParm>("TfrmSdImportParm"));
    registry.add(dialog<TfrmSdImportData>("TfrmSdImportData"));
    registry.add(dialog<TfrmSdImportDataFTP>("TfrmSdImportDataFTP"));
    registry.add(screen<TfrmPMShipPlan>("TfrmPMShipPlan", u"生产任务单"));
    registry.add(screen<TfrmPMship>("TfrmPMship", u"调度出货作业"));
    registry.add(screen<TfrmPMback>("TfrmPMback", u"剩退料处理作业"));
    registry.add(screen<TfrmPMShipConfirm>("TfrmPMShipConfirm", u"出货确认作业"));
    registry.add(screen<TfrmSDSsaleConfirm>("TfrmSDSsaleConfirm", u"销货确认作业"));
    registry.add(screen<TfrmPMShipLost>("TfrmPMShipLost", u"销货折溢"));
    registry.add(screen<TfrmPmBanCheBang>("TfrmPmBanCheBang", u"搅拌车过磅作业"));
    registry.add(screen<TfrmPmShipGoods>("TfrmPmShipGoods", u"调度出货作业"));
    // The dispatch board is a plain window in the main window's area, not a base form.
    registry.add(
        {QStringLiteral("TfrmShipGoodsLeader"), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return new TfrmShipGoodsLeader(parent);
         }});
    registry.add(screen<TfrmPmshipLeader>("TfrmPmshipLeader", u"总调发货中心"));
    registry.add(screen<TfrmPmPreShipList>("TfrmPmPreShipList", u"预计排货表"));
    registry.add(screen<TfrmPMplanCar>("TfrmPMplanCar", u"车辆排班作业"));
}

}  // namespace torva::dispatch
