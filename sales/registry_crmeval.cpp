#include "framework/forms/formregistry.h"
#include "sales/UCrmCustComplain.h"
#include "sales/UCrmEvaluate.h"
#include "sales/UCrmReEvaluate.h"
#include "sales/UCrmSignFlow.h"
#include "sales/registry.h"

namespace torva::sales {

namespace {

template <class Screen>
forms::FormClass screen(const char* className, const char16_t* caption) {
    return {QString::fromLatin1(className), QString::fromUtf16(caption), forms::FormStyle::Child,
            [](QWidget* parent) -> QWidget* { return forms::TfrmBase::create<Screen>(parent); }};
}

}  // namespace

void registerEvaluationScreens() {
    auto& registry = forms::FormRegistry::instance();
    registry.add(screen<TfrmCrmReEvaluate>("TfrmCrmReEvaluate", u"评分参数设置"));
    registry.add(screen<TfrmCrmEvaluate>("TfrmCrmEvaluate", u"客户初评表"));
    registry.add(screen<TfrmCrmCustEndEvaluate>("TfrmCrmCustEndEvaluate", u"客户结评表"));
    registry.add(screen<TfrmCrmSignFlow>("TfrmCrmSignFlow", u"客诉签核设置"));
    registry.add(screen<TfrmCrmCustComplain>("TfrmCrmCustComplain", u"客户投诉"));
}

}  // namespace torva::sales
