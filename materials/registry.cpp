/*
 * Enters the raw-material screens in the form registry, tying each class to a text name and a
 * caption through forms::addScreen. The class is a template argument, so its header has to be
 * included above; a new screen needs both the include and a line in the function.
 */
#include "materials/registry.h"

#include "framework/forms/registerform.h"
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

// The name in quotes repeats the class name by hand, and the compiler does not compare the two: a
// misspelt name still builds. After renaming a class, its text here has to be looked at as well.
void registerMaterials() {
    forms::addScreen<TfrmMMmaterial>(u"TfrmMMmaterial", u"原料设定");
    forms::addScreen<TfrmMMDepotSet>(u"TfrmMMDepotSet", u"库别资料设定");
    forms::addScreen<TfrmMMBeginAccount>(u"TfrmMMBeginAccount", u"库别期初作业");
    forms::addScreen<TfrmMMPoundSet>(u"TfrmMMPoundSet", u"地磅资料设定");
    forms::addScreen<TfrmMMBanJiSPC>(u"TfrmMMBanJiSPC", u"拌机规格设置");
    forms::addScreen<TfrmMMbuyApply>(u"TfrmMMbuyApply", u"采购单");
    forms::addScreen<TfrmMMbuyConfirm>(u"TfrmMMbuyConfirm", u"采购审核");
    forms::addScreen<TfrmMMbuyClose>(u"TfrmMMbuyClose", u"采购结案");
    forms::addScreen<TfrmMMimpPond>(u"TfrmMMimpPond", u"磅房进货作业");
    forms::addScreen<TfrmMMinBoat>(u"TfrmMMinBoat", u"船运进货作业");
    forms::addScreen<TfrmMMinConfirm>(u"TfrmMMinConfirm", u"进货确认作业");
    forms::addScreen<TfrmMMsywt>(u"TfrmMMsywt", u"原材试验委托单");
    forms::addScreen<TfrmMMback>(u"TfrmMMback", u"退料作业");
    forms::addScreen<TfrmMMchangeStk>(u"TfrmMMchangeStk", u"调拨换库作业");
    forms::addScreen<TfrmMMStockChk>(u"TfrmMMStockChk", u"盘点作业");
    forms::addScreen<TfrmMMmrp>(u"TfrmMMmrp", u"物料需求计划");
    forms::addScreen<TfrmMMmatCalc>(u"TfrmMMmatCalc", u"原材费用结算作业");
    // The caption is the same text the screen sets as its window title in its constructor; the two
    // are separate literals, so a change to one does not reach the other.
    forms::addScreen<TfrmMMyearlist>(u"TfrmMMyearlist", u"原料年度结存表");
    forms::addScreen<TfrmMMused>(u"TfrmMMused", u"耗用作业");
}

}  // namespace torva::materials
