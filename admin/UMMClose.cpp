/*
 * Asks for a month and closes it through a stored procedure. The four-argument constructor builds
 * the whole window from the texts it is given, so a window derived from it can change the wording
 * and keep the process. A click on btnok takes the text of month(), asks monthClosed() and then
 * calls runPeriodProc(), stopping with a warning when no month is set or the month is already
 * closed. Factory, company and user are read from core::dm at that moment, so the login must be in
 * place by then.
 */
#include "admin/UMMClose.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/layouthelpers.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

using db::ParamDir;
using db::ParamType;

constexpr char16_t kPeriodSql[] =
    uR"(select closed from SYS_CloseAccount where factid = :factid and syscode = :syscode and cayymm = :cayymm)";

// Every caption closes this code: the login and the number service read the periods by month,
// and a second row of the same month under another code would make that read ambiguous.
const QString kSysCode = QStringLiteral("MMS");
const QString kNoMonth = QStringLiteral("请选择关帐年月！");
const QString kAlreadyClosed = QStringLiteral("该月已关帐，不可再关帐！");
const QString kClosed = QStringLiteral("关帐成功！");

}  // namespace

TfrmMMClose::TfrmMMClose(QWidget* parent)
    : TfrmMMClose(
          parent, QStringLiteral("原材料关帐作业"),
          QStringLiteral("系统提示：原物料系统关帐前请确保系统中的进料、退料、耗用、盘点作业都已经完成，"
                         "而且没有错误的数据，交给财务的进耗存财务报表没有错误，才能关帐，"
                         "关帐后的当月数据将会全部冻结，不允许用户再次修改！"),
          QStringLiteral("关帐年月：")) {
    // The object name is set here because the shared constructor leaves it to each window.
    setObjectName(QStringLiteral("frmMMClose"));
}

TfrmMMClose::TfrmMMClose(QWidget* parent, const QString& caption, const QString& notice,
                         const QString& monthLabel)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QWidget(this);
    form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    dtpMonth = new ui::DateEdit(fields);
    dtpMonth->setObjectName(QStringLiteral("dtpMonth"));
    // The editor shows year and month but still holds a full date; month() drops the day.
    dtpMonth->setDisplayFormat(QStringLiteral("yyyyMM"));
    form->addRow(monthLabel, dtpMonth);
    layout->addWidget(fields);
    lblNotice = new QLabel(notice, this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    lblNotice->setMinimumWidth(360);
    layout->addWidget(lblNotice);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnok = ui::addButton(buttons, QStringLiteral("确定"), QStringLiteral("btnok"));
    btnCancel = ui::addButton(buttons, QStringLiteral("撤销"), QStringLiteral("btnCancel"));
    connect(btnok, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btnokClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnCancelClick(); }); });
}

void TfrmMMClose::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    // Keeps FormShow to the first show event, so a later one does not put the current month back
    // over the user's choice.
    shown_ = true;
    forms::runHandler([this] { FormShow(); });
}

void TfrmMMClose::FormShow() {
    dtpMonth->setDate(QDate::currentDate());
}

QString TfrmMMClose::month() const {
    // 15 March 2024 gives 202403, and the day plays no part. An empty editor gives empty text,
    // which btnokClick refuses.
    return dtpMonth->isEmpty() ? QString() : dtpMonth->date().toString(QStringLiteral("yyyyMM"));
}

bool TfrmMMClose::monthClosed(const QString& sysCode, const QString& month) {
    core::Tdm& dm = *core::dm;
    const QVariant closed =
        dm.dbcon.scalar(QString::fromUtf16(kPeriodSql), {{QStringLiteral("factid"), dm.FactID},
                                                         {QStringLiteral("syscode"), sysCode},
                                                         {QStringLiteral("cayymm"), month}});
    // A null result turns into empty text and counts as open; trimming lets a 1 padded with spaces
    // count as closed.
    return closed.toString().trimmed() == QLatin1String("1");
}

bool TfrmMMClose::runPeriodProc(const QString& procedure, const QString& sysCode, const QString& month) {
    core::Tdm& dm = *core::dm;
    db::StoredProc proc(dm.dbcon, procedure);
    proc.addParam(QStringLiteral("@factid"), ParamType::Text, 6, ParamDir::Input, dm.FactID);
    proc.addParam(QStringLiteral("@sysCode"), ParamType::Text, 6, ParamDir::Input, sysCode);
    proc.addParam(QStringLiteral("@cayymm"), ParamType::Text, 6, ParamDir::Input, month);
    proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input, dm.CompID);
    proc.addParam(QStringLiteral("@updid"), ParamType::Text, 10, ParamDir::Input, dm.UserID);
    // Errors are shown inside this call, so on false btnokClick adds no message of its own.
    return dm.RunShowingErrors(proc);
}

void TfrmMMClose::btnokClick() {
    const QString chosen = month();
    if (chosen.isEmpty()) {
        ui::warning(kNoMonth);
        return;
    }
    // Asked first, so that a closed month gets its own message and the procedure is not run on it
    // again.
    if (monthClosed(kSysCode, chosen)) {
        ui::warning(kAlreadyClosed);
        return;
    }
    if (runPeriodProc(QStringLiteral("SYS_AccountClose"), kSysCode, chosen))
        ui::information(kClosed);
}

void TfrmMMClose::btnCancelClick() {
    reject();
}

}  // namespace torva::admin
