/*
 * Sets up a slump spot-check list whose columns come from addSpotCheckColumns, called with the
 * caption for the measured value.
 */
#include "quality/UQMtldCheck.h"

#include "quality/UQMstht.h"

namespace torva::quality {

TfrmQMtldCheck::TfrmQMtldCheck(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmQMtldCheck"));
    setWindowTitle(QStringLiteral("混凝土坍落度抽检"));
    addSpotCheckColumns(*this, QStringLiteral("坍落度"));
}

}  // namespace torva::quality
