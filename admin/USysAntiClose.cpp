/*
 * Turns the month-close dialog into one that reopens a month: it passes its own texts to the base,
 * adds the subsystem row and replaces the OK step. The month list, the closed check and the
 * procedure call come from the base.
 */
#include "admin/USysAntiClose.h"

#include "admin/USYSyyyymm.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>

namespace torva::admin {

namespace {

const QString kNoMonth = QStringLiteral("请选择反关帐年月！");
const QString kAsk = QStringLiteral("确定要反关帐吗？");
const QString kNotClosed = QStringLiteral("该月未关帐，不能反关帐！");
const QString kReopened = QStringLiteral("反关帐成功！");

}  // namespace

TfrmSysAntiClose::TfrmSysAntiClose(QWidget* parent)
    : TfrmMMClose(parent, QStringLiteral("系统反关账"),
                  QStringLiteral("系统提示：系统反关帐是很慎重的行为，不管是哪个子系统反关帐，必须要取得其他"
                                 "系统部门负责人的确认后方可进行，"
                                 "原关账产生的相关汇总数据也可能产生回滚，与已经上报的报表可能产生误差，"
                                 "相关作业在修改完毕后，系统需要重新关账方可进行下一期别的作业！"),
                  QStringLiteral("反关帐年月：")) {
    setObjectName(QStringLiteral("frmSysAntiClose"));
    cbbSysCode = new QComboBox(form->parentWidget());
    cbbSysCode->setObjectName(QStringLiteral("cbbSysCode"));
    cbbSysCode->addItems(TfrmSYSyyyymm::subsystemCodes());
    // The first code in the list is SDS, so MMS is selected explicitly. The box is disabled, but
    // btnokClick still reads the subsystem from it.
    cbbSysCode->setCurrentText(QStringLiteral("MMS"));
    cbbSysCode->setEnabled(false);
    form->addRow(QStringLiteral("反关帐系统："), cbbSysCode);
}

void TfrmSysAntiClose::btnokClick() {
    const QString chosen = month();
    if (chosen.isEmpty()) {
        ui::warning(kNoMonth);
        return;
    }
    if (ui::question(kAsk, ui::mbYes | ui::mbNo) != ui::mbYes)
        return;
    const QString sysCode = cbbSysCode->currentText();
    // Checked after the question, so a month reopened elsewhere while it was on screen is noticed.
    if (!monthClosed(sysCode, chosen)) {
        ui::warning(kNotClosed);
        return;
    }
    if (runPeriodProc(QStringLiteral("SYS_AccountReopen"), sysCode, chosen))
        ui::information(kReopened);
}

}  // namespace torva::admin
