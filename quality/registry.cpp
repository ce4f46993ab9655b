/*
 * Ties the screens of the quality wing to the text keys under which the form registry knows them.
 * registerQuality makes one addScreen call per screen, with the class as template argument and its
 * name as a UTF-16 string. The template needs the full class, so each screen listed has its header
 * included here. TfrmQMconcreteBase, from which TfrmQMworkCheck derives, has no entry of its own.
 */
#include "quality/registry.h"

#include "framework/forms/registerform.h"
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

// The compiler does not compare the string with the template argument: a line pairing one class
// with another's name still builds and registers the wrong key. When a class is renamed, change
// both by hand, and add the include together with the call.
void registerQuality() {
    forms::addScreen<TfrmQMmaterialSample>(u"TfrmQMmaterialSample");
    forms::addScreen<TfrmQMcement>(u"TfrmQMcement");
    forms::addScreen<TfrmQMcoalAsh>(u"TfrmQMcoalAsh");
    forms::addScreen<TfrmQMpowder>(u"TfrmQMpowder");
    forms::addScreen<TfrmQMsand>(u"TfrmQMsand");
    forms::addScreen<TfrmQMstone>(u"TfrmQMstone");
    forms::addScreen<TfrmQMwjj>(u"TfrmQMwjj");
    forms::addScreen<TfrmQMwjjxm>(u"TfrmQMwjjxm");
    forms::addScreen<TfrmQMcontainWaterRate>(u"TfrmQMcontainWaterRate");
    forms::addScreen<TfrmQMconcreteSample>(u"TfrmQMconcreteSample");
    forms::addScreen<TfrmQMAntiPress>(u"TfrmQMAntiPress");
    forms::addScreen<TfrmQMAntiFilter>(u"TfrmQMAntiFilter");
    forms::addScreen<TfrmQMantiFold>(u"TfrmQMantiFold");
    forms::addScreen<TfrmQMstht>(u"TfrmQMstht");
    forms::addScreen<TfrmQMtldCheck>(u"TfrmQMtldCheck");
    forms::addScreen<TfrmQMStrengthJudge>(u"TfrmQMStrengthJudge");
    forms::addScreen<TfrmQMQsCheck>(u"TfrmQMQsCheck");
    forms::addScreen<TfrmQMBomDesign>(u"TfrmQMBomDesign");
    forms::addScreen<TfrmQMBomAdjust>(u"TfrmQMBomAdjust");
    forms::addScreen<TfrmQMtestBom>(u"TfrmQMtestBom");
    forms::addScreen<TfrmQMworkCheck>(u"TfrmQMworkCheck");
    forms::addScreen<TfrmQMCertifier>(u"TfrmQMCertifier");
    forms::addScreen<TfrmQMDocs>(u"TfrmQMDocs");
}

}  // namespace torva::quality
