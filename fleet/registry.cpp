#include "fleet/registry.h"

#include "fleet/UVfCheLiangLiChengSheZhi.h"
#include "fleet/UVfFixGroup.h"
#include "fleet/UVfGongWuWeiXiu.h"
#include "fleet/UVfSbbyyb.h"
#include "fleet/UVfSheBeiBaoXiuDan.h"
#include "fleet/UVfSheBeiWaiXiuDan.h"
#include "fleet/UVfSheBeiWeiXiuDan.h"
#include "fleet/UVfSheBeiWeiXiuJiLu.h"
#include "fleet/UVfWeiXiuLeiBei.h"
#include "fleet/UVfWeiXiuXiangMu.h"
#include "fleet/UVfWorkCard.h"
#include "fleet/UVfWorkCardPg.h"
#include "fleet/UVfYhgl.h"
#include "fleet/UVfYhglBiaoZhun.h"
#include "fleet/UVfYhglCancel.h"
#include "fleet/UVfYhglCheck.h"
#include "fleet/UVfYhglMoney.h"
#include "fleet/UVfYhglPrice.h"
#include "framework/forms/registerform.h"

namespace torva::fleet {

void registerFleet() {
    forms::addScreen<TfrmVfSheBeiBaoXiuDan>(u"TfrmVfSheBeiBaoXiuDan");
    forms::addScreen<TfrmVfWeiXiuXiangMu>(u"TfrmVfWeiXiuXiangMu");
    forms::addScreen<TfrmVfWeiXiuLeiBei>(u"TfrmVfWeiXiuLeiBei");
    forms::addScreen<TfrmVfSheBeiWeiXiuDan>(u"TfrmVfSheBeiWeiXiuDan");
    forms::addScreen<TfrmVfGongWuWeiXiu>(u"TfrmVfGongWuWeiXiu");
    forms::addScreen<TfrmVfSheBeiWaiXiuDan>(u"TfrmVfSheBeiWaiXiuDan");
    forms::addScreen<TfrmVfWorkCard>(u"TfrmVfWorkCard");
    forms::addScreen<TfrmVfWorkCardPg>(u"TfrmVfWorkCardPg");
    forms::addScreen<TfrmVfFixGroup>(u"TfrmVfFixGroup");
    forms::addScreen<TfrmVfSbbyyb>(u"TfrmVfSbbyyb");
    // From the menu the history is a dialog, which the menu shows and frees.
    forms::addScreen<TfrmVfSheBeiWeiXiuJiLu>(u"TfrmVfSheBeiWeiXiuJiLu", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmVfCheLiangLiChengSheZhi>(u"TfrmVfCheLiangLiChengSheZhi");
    forms::addScreen<TfrmVfYhgl>(u"TfrmVfYhgl");
    forms::addScreen<TfrmVfYhglCheck>(u"TfrmVfYhglCheck");
    // The fuel prices are a dialog: the menu shows it modally.
    forms::addScreen<TfrmVfYhglPrice>(u"TfrmVfYhglPrice", {}, forms::FormStyle::Normal);
    forms::addScreen<TfrmVfYhglBiaoZhun>(u"TfrmVfYhglBiaoZhun");
    forms::addScreen<TfrmVfYhglMoney>(u"TfrmVfYhglMoney");
    // From the menu the cancel dialog is shown by the menu and freed when closed.
    forms::addScreen<TfrmVfYhglCancel>(u"TfrmVfYhglCancel", {}, forms::FormStyle::Normal);
}

}  // namespace torva::fleet
