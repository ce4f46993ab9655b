#include "stores/registry.h"

#include "framework/forms/formregistry.h"
#include "stores/UDMmatClass.h"
#include "stores/UDmBaseReport.h"
#include "stores/UDmBatchNumber.h"
#include "stores/UDmBiBieSheZhi.h"
#include "stores/UDmCaiGouDan.h"
#include "stores/UDmCaiGouEdit.h"
#include "stores/UDmCaiGouYiDong.h"
#include "stores/UDmDefinAdjustReason.h"
#include "stores/UDmDiaoBoDan.h"
#include "stores/UDmGeneralData.h"
#include "stores/UDmGuanZhang.h"
#include "stores/UDmJiaoHuoFangShi.h"
#include "stores/UDmJiaoYiFangShi.h"
#include "stores/UDmJinHuoDan.h"
#include "stores/UDmMatStoreQty.h"
#include "stores/UDmMatTree.h"
#include "stores/UDmPanDianZuoYe.h"
#include "stores/UDmPurParm.h"
#include "stores/UDmQiZhangZuoYe.h"
#include "stores/UDmQingGouXuQiuFenXi.h"
#include "stores/UDmQingGouZhuoYe.h"
#include "stores/UDmTBaoFeiDan.h"
#include "stores/UDmTCunHuoTiaoJian.h"
#include "stores/UDmTCunHuoTiaoZeng.h"
#include "stores/UDmTLingLiaoDan.h"
#include "stores/UDmTTuiLiaoDan.h"
#include "stores/UDmTiaoZhengDan.h"
#include "stores/UDmXunJiaDan.h"
#include "stores/UDmsWarehouse.h"

namespace torva::stores {

namespace {

template <class T>
void add(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

}  // namespace

void registerStores() {
    add<TfrmDMmatClass>(u"TfrmDMmatClass");
    add<TfrmMatTree>(u"TfrmMatTree");
    add<TfrmDmsWarehouse>(u"TfrmDmsWarehouse");
    add<TfrmDmGeneralData>(u"TfrmDmGeneralData");
    add<TfrmDmJiaoYiFangShi>(u"TfrmDmJiaoYiFangShi");
    add<TfrmDmJiaoHuoFangShi>(u"TfrmDmJiaoHuoFangShi");
    add<TfrmDmBiBieSheZhi>(u"TfrmDmBiBieSheZhi");
    add<TfrmDmBatchNumber>(u"TfrmDmBatchNumber");
    add<TfrmDmMatStoreQty>(u"TfrmDmMatStoreQty");
    add<TfrmDmDefinAdjustReason>(u"TfrmDmDefinAdjustReason");
    add<TfrmDmTiaoZhengDan>(u"TfrmDmTiaoZhengDan");
    add<TfrmDmDiaoBoDan>(u"TfrmDmDiaoBoDan");
    add<TfrmDmTLingLiaoDan>(u"TfrmDmTLingLiaoDan");
    add<TfrmDmTTuiLiaoDan>(u"TfrmDmTTuiLiaoDan");
    add<TfrmDmTBaoFeiDan>(u"TfrmDmTBaoFeiDan");
    add<TfrmDmTCunHuoTiaoZeng>(u"TfrmDmTCunHuoTiaoZeng");
    add<TfrmDmTCunHuoTiaoJian>(u"TfrmDmTCunHuoTiaoJian");
    add<TfrmDmsQingGou>(u"TfrmDmsQingGou");
    add<TfrmDmQingGouXuQiuFenXi>(u"TfrmDmQingGouXuQiuFenXi");
    add<TfrmDmPanDianZuoYe>(u"TfrmDmPanDianZuoYe");
    add<TfrmDmGuanZhang>(u"TfrmDmGuanZhang");
    add<TfrmDmQiZhangZuoYe>(u"TfrmDmQiZhangZuoYe");
    add<TfrmDmXunJiaDan>(u"TfrmDmXunJiaDan");
    add<TfrmDmCaiGouDan>(u"TfrmDmCaiGouDan");
    add<TfrmDmCaiGouYiDong>(u"TfrmDmCaiGouYiDong");
    add<TfrmDmCaiGouEdit>(u"TfrmDmCaiGouEdit");
    add<TfrmDmJinHuoDan>(u"TfrmDmJinHuoDan");
    add<TfrmDmBaseReport>(u"TfrmDmBaseReport");
    // The parameter editor is a dialog: the menu shows it modally.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmDmPurParm"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmDmPurParm(parent);
         }});
}

}  // namespace torva::stores
