/*
 * Enters the stores screen classes in the form registry, each under a text key, so that a screen
 * can be found by name and created without the caller knowing its type. All the work is one run of
 * addScreen calls; nothing registers itself, so these keys exist only after registerStores has
 * run. The class goes in as template argument, which is why the headers are included here.
 */
#include "stores/registry.h"

#include "framework/forms/registerform.h"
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

// The compiler checks the template argument but not the text beside it: a misspelt key still
// builds, and a lookup by the class name then misses the screen. A new screen needs its include
// and one line here. TfrmDmJinHuoZhuanDan has no line, since whoever shows it must first set its
// Vendor and ReceiptNo.
void registerStores() {
    // The capitals of DMmat differ from the Dm of the later names; the key copies the class
    // exactly.
    forms::addScreen<TfrmDMmatClass>(u"TfrmDMmatClass");
    forms::addScreen<TfrmMatTree>(u"TfrmMatTree");
    forms::addScreen<TfrmDmsWarehouse>(u"TfrmDmsWarehouse");
    forms::addScreen<TfrmDmGeneralData>(u"TfrmDmGeneralData");
    forms::addScreen<TfrmDmJiaoYiFangShi>(u"TfrmDmJiaoYiFangShi");
    forms::addScreen<TfrmDmJiaoHuoFangShi>(u"TfrmDmJiaoHuoFangShi");
    forms::addScreen<TfrmDmBiBieSheZhi>(u"TfrmDmBiBieSheZhi");
    forms::addScreen<TfrmDmBatchNumber>(u"TfrmDmBatchNumber");
    forms::addScreen<TfrmDmMatStoreQty>(u"TfrmDmMatStoreQty");
    forms::addScreen<TfrmDmDefinAdjustReason>(u"TfrmDmDefinAdjustReason");
    forms::addScreen<TfrmDmTiaoZhengDan>(u"TfrmDmTiaoZhengDan");
    forms::addScreen<TfrmDmDiaoBoDan>(u"TfrmDmDiaoBoDan");
    forms::addScreen<TfrmDmTLingLiaoDan>(u"TfrmDmTLingLiaoDan");
    forms::addScreen<TfrmDmTTuiLiaoDan>(u"TfrmDmTTuiLiaoDan");
    forms::addScreen<TfrmDmTBaoFeiDan>(u"TfrmDmTBaoFeiDan");
    forms::addScreen<TfrmDmTCunHuoTiaoZeng>(u"TfrmDmTCunHuoTiaoZeng");
    forms::addScreen<TfrmDmTCunHuoTiaoJian>(u"TfrmDmTCunHuoTiaoJian");
    // No header above is named after this class, so search for the class name, not for a file.
    forms::addScreen<TfrmDmsQingGou>(u"TfrmDmsQingGou");
    forms::addScreen<TfrmDmQingGouXuQiuFenXi>(u"TfrmDmQingGouXuQiuFenXi");
    forms::addScreen<TfrmDmPanDianZuoYe>(u"TfrmDmPanDianZuoYe");
    forms::addScreen<TfrmDmGuanZhang>(u"TfrmDmGuanZhang");
    forms::addScreen<TfrmDmQiZhangZuoYe>(u"TfrmDmQiZhangZuoYe");
    forms::addScreen<TfrmDmXunJiaDan>(u"TfrmDmXunJiaDan");
    forms::addScreen<TfrmDmCaiGouDan>(u"TfrmDmCaiGouDan");
    forms::addScreen<TfrmDmCaiGouYiDong>(u"TfrmDmCaiGouYiDong");
    forms::addScreen<TfrmDmCaiGouEdit>(u"TfrmDmCaiGouEdit");
    forms::addScreen<TfrmDmJinHuoDan>(u"TfrmDmJinHuoDan");
    forms::addScreen<TfrmDmBaseReport>(u"TfrmDmBaseReport");
    // The parameter editor is a dialog: the menu shows it modally.
    forms::addScreen<TfrmDmPurParm>(u"TfrmDmPurParm", {}, forms::FormStyle::Normal);
}

}  // namespace torva::stores
