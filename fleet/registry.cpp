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
#include "framework/forms/formregistry.h"

namespace torva::fleet {

namespace {

template <class T>
void add(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

}  // namespace

void registerFleet() {
    add<TfrmVfSheBeiBaoXiuDan>(u"TfrmVfSheBeiBaoXiuDan");
    add<TfrmVfWeiXiuXiangMu>(u"TfrmVfWeiXiuXiangMu");
    add<TfrmVfWeiXiuLeiBei>(u"TfrmVfWeiXiuLeiBei");
    add<TfrmVfSheBeiWeiXiuDan>(u"TfrmVfSheBeiWeiXiuDan");
    add<TfrmVfGongWuWeiXiu>(u"TfrmVfGongWuWeiXiu");
    add<TfrmVfSheBeiWaiXiuDan>(u"TfrmVfSheBeiWaiXiuDan");
    add<TfrmVfWorkCard>(u"TfrmVfWorkCard");
    add<TfrmVfWorkCardPg>(u"TfrmVfWorkCardPg");
    add<TfrmVfFixGroup>(u"TfrmVfFixGroup");
    add<TfrmVfSbbyyb>(u"TfrmVfSbbyyb");
    // From the menu the history is a dialog, which the menu shows and frees.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmVfSheBeiWeiXiuJiLu"),
         {},
         forms::FormStyle::Normal,
         [](QWidget* parent) -> QWidget* { return new TfrmVfSheBeiWeiXiuJiLu(parent); }});
    add<TfrmVfCheLiangLiChengSheZhi>(u"TfrmVfCheLiangLiChengSheZhi");
    add<TfrmVfYhgl>(u"TfrmVfYhgl");
    add<TfrmVfYhglCheck>(u"TfrmVfYhglCheck");
    // The fuel prices are a dialog: the menu shows it modally.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmVfYhglPrice"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmVfYhglPrice(parent);
         }});
    add<TfrmVfYhglBiaoZhun>(u"TfrmVfYhglBiaoZhun");
    add<TfrmVfYhglMoney>(u"TfrmVfYhglMoney");
    // From the menu the cancel dialog is shown by the menu and freed when closed.
    forms::FormRegistry::instance().add(
        {QStringLiteral("TfrmVfYhglCancel"), {}, forms::FormStyle::Normal, [](QWidget* parent) -> QWidget* {
             return new TfrmVfYhglCancel(parent);
         }});
}

}  // namespace torva::fleet
