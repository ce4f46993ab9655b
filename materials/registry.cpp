#include "materials/registry.h"

#include "framework/forms/formregistry.h"
#include "materials/UMMBanJiSPC.h"
#include "materials/UMMBeginAccount.h"
#include "materials/UMMDepotSet.h"
#include "materials/UMMPoundSet.h"
#include "materials/UMMStockChk.h"
#include "materials/UMMback.h"
#include "materials/UMMbuyApply.h"
#include "materials/UMMbuyClose.h"
#include "materials/UMMbuyConfirm.h"
#include "materials/UMMchangeStk.h"
#include "materials/UMMimpPond.h"
#include "materials/UMMinBoat.h"
#include "materials/UMMinConfirm.h"
#include "materials/UMMmatCalc.h"
#include "materials/UMMmaterial.h"
#include "materials/UMMmrp.h"
#include "materials/UMMsywt.h"
#include "materials/UMMused.h"
#include "materials/UMMyearlist.h"

namespace torva::materials {

namespace {

template <class T>
forms::FormClass screen(const char* className, const char16_t* caption) {
    return {QString::fromLatin1(className), QString::fromUtf16(caption), forms::FormStyle::Child,
            [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<T>(parent); }};
}

}  // namespace

void registerMaterials() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(screen<TfrmMMmaterial>("TfrmMMmaterial", u"原料设定"));
    registry.add(screen<TfrmMMDepotSet>("TfrmMMDepotSet", u"库别资料设定"));
    registry.add(screen<TfrmMMBeginAccount>("TfrmMMBeginAccount", u"库别期初作业"));
    registry.add(screen<TfrmMMPoundSet>("TfrmMMPoundSet", u"地磅资料设定"));
    registry.add(screen<TfrmMMBanJiSPC>("TfrmMMBanJiSPC", u"拌机规格设置"));
    registry.add(screen<TfrmMMbuyApply>("TfrmMMbuyApply", u"采购单"));
    registry.add(screen<TfrmMMbuyConfirm>("TfrmMMbuyConfirm", u"采购审核"));
    registry.add(screen<TfrmMMbuyClose>("TfrmMMbuyClose", u"采购结案"));
    registry.add(screen<TfrmMMimpPond>("TfrmMMimpPond", u"磅房进货作业"));
    registry.add(screen<TfrmMMinBoat>("TfrmMMinBoat", u"船运进货作业"));
    registry.add(screen<TfrmMMinConfirm>("TfrmMMinConfirm", u"进货确认作业"));
    registry.add(screen<TfrmMMsywt>("TfrmMMsywt", u"原材试验委托单"));
    registry.add(screen<TfrmMMback>("TfrmMMback", u"退料作业"));
    registry.add(screen<TfrmMMchangeStk>("TfrmMMchangeStk", u"调拨换库作业"));
    registry.add(screen<TfrmMMStockChk>("TfrmMMStockChk", u"盘点作业"));
    registry.add(screen<TfrmMMmrp>("TfrmMMmrp", u"物料需求计划"));
    registry.add(screen<TfrmMMmatCalc>("TfrmMMmatCalc", u"原材费用结算作业"));
    registry.add(screen<TfrmMMyearlist>("TfrmMMyearlist", u"原料年度结存表"));
    registry.add(screen<TfrmMMused>("TfrmMMused", u"耗用作业"));
}

}  // namespace torva::materials
