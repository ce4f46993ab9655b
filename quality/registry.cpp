#include "quality/registry.h"

#include "framework/forms/formregistry.h"
#include "quality/UQMAntiFilter.h"
#include "quality/UQMAntiPress.h"
#include "quality/UQMBomAdjust.h"
#include "quality/UQMBomDesign.h"
#include "quality/UQMCertifier.h"
#include "quality/UQMDocs.h"
#include "quality/UQMQsCheck.h"
#include "quality/UQMStrengthJudge.h"
#include "quality/UQMantiFold.h"
#include "quality/UQMcement.h"
#include "quality/UQMcoalAsh.h"
#include "quality/UQMconcreteSample.h"
#include "quality/UQMcontainWaterRate.h"
#include "quality/UQMmaterialSample.h"
#include "quality/UQMpowder.h"
#include "quality/UQMsand.h"
#include "quality/UQMstht.h"
#include "quality/UQMstone.h"
#include "quality/UQMtestBom.h"
#include "quality/UQMtldCheck.h"
#include "quality/UQMwjj.h"
#include "quality/UQMwjjxm.h"
#include "quality/UQMworkCheck.h"

namespace torva::quality {

namespace {

template <class T>
void add(const char16_t* className) {
    forms::FormRegistry::instance().add(
        {QString::fromUtf16(className), {}, forms::FormStyle::Child, [](QWidget* parent) -> QWidget* {
             return forms::TfrmBase::create<T>(parent);
         }});
}

}  // namespace

void registerQuality() {
    add<TfrmQMmaterialSample>(u"TfrmQMmaterialSample");
    add<TfrmQMcement>(u"TfrmQMcement");
    add<TfrmQMcoalAsh>(u"TfrmQMcoalAsh");
    add<TfrmQMpowder>(u"TfrmQMpowder");
    add<TfrmQMsand>(u"TfrmQMsand");
    add<TfrmQMstone>(u"TfrmQMstone");
    add<TfrmQMwjj>(u"TfrmQMwjj");
    add<TfrmQMwjjxm>(u"TfrmQMwjjxm");
    add<TfrmQMcontainWaterRate>(u"TfrmQMcontainWaterRate");
    add<TfrmQMconcreteSample>(u"TfrmQMconcreteSample");
    add<TfrmQMAntiPress>(u"TfrmQMAntiPress");
    add<TfrmQMAntiFilter>(u"TfrmQMAntiFilter");
    add<TfrmQMantiFold>(u"TfrmQMantiFold");
    add<TfrmQMstht>(u"TfrmQMstht");
    add<TfrmQMtldCheck>(u"TfrmQMtldCheck");
    add<TfrmQMStrengthJudge>(u"TfrmQMStrengthJudge");
    add<TfrmQMQsCheck>(u"TfrmQMQsCheck");
    add<TfrmQMBomDesign>(u"TfrmQMBomDesign");
    add<TfrmQMBomAdjust>(u"TfrmQMBomAdjust");
    add<TfrmQMtestBom>(u"TfrmQMtestBom");
    add<TfrmQMworkCheck>(u"TfrmQMworkCheck");
    add<TfrmQMCertifier>(u"TfrmQMCertifier");
    add<TfrmQMDocs>(u"TfrmQMDocs");
}

}  // namespace torva::quality
