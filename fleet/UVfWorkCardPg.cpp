/*
 * Turns the work-card screen into one where only the assessment of the lines is typed, directly in
 * the grid. The inherited constructor runs first and builds the columns that are changed here; a
 * pending line is saved by the inherited postLine.
 */
#include "fleet/UVfWorkCardPg.h"

#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/gridview.h"

#include <QToolButton>

namespace torva::fleet {

TfrmVfWorkCardPg::TfrmVfWorkCardPg(QWidget* parent) : TfrmVfWorkCard(parent) {
    setObjectName(QStringLiteral("frmVfWorkCardPg"));
    setWindowTitle(QStringLiteral("工时卡评估"));
    // Only the assessment is typed, straight into the grid.
    for (int c = 0; c < gdtvDetail->columnCount(); ++c) {
        const bool assessment = c >= kFirstAssessmentColumn;
        // Columns 1 to 15 stay visible and 16 to 19 join them; the line number in column 0 stays
        // hidden.
        gdtvDetail->column(c).visible = gdtvDetail->column(c).visible || assessment;
        if (!assessment)
            gdtvDetail->column(c).readOnly = true;
    }
    gdtvDetail->column(kFirstAssessmentColumn + 1).readOnly = true;  // the assessor's name
    gdtvDetail->applyColumns();
    gdtvDetail->setAutoEdit(true);
    spdDDelete->setVisible(false);
}

void TfrmVfWorkCardPg::spdDeleteClick() {
    if (!hasCard())
        return;
    // Posted first, so no pending line is left for spdQueryClick to post after the procedure has
    // run.
    postLine();
    lib::ConfirmExecProc(QStringLiteral("PVf_WorkCardPGDelete"), QStringLiteral("@gskbh"),
                         qryMain.value(QStringLiteral("gkbh")).toString().trimmed());
    spdQueryClick();
}

// The grid starts editing by itself, so the inherited edit, save and cancel clicks do nothing
// here.
void TfrmVfWorkCardPg::spdDEditClick() {}

void TfrmVfWorkCardPg::spdDSaveClick() {}

void TfrmVfWorkCardPg::spdDCancelClick() {}

}  // namespace torva::fleet
