#pragma once
// TfrmMMClose (原材料关帐作业): the month close, a small modal window: the user picks a month and
// "确定" closes it for the login factory in SYS_CloseAccount through SYS_AccountClose, under the
// subsystem code "MMS" which the login and the number service read by month. The receivables'
// close (TfrmARClose) and the re-open (TfrmSysAntiClose) are the same window with their own
// captions and notices.
#include <QDialog>

class QFormLayout;
class QLabel;
class QPushButton;

namespace torva::ui {
class DateEdit;
}

namespace torva::admin {

class TfrmMMClose : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMMClose(QWidget* parent = nullptr);

    QLabel* lblNotice = nullptr;
    ui::DateEdit* dtpMonth = nullptr;  // shows yyyyMM
    QPushButton *btnok = nullptr, *btnCancel = nullptr;

    virtual void FormShow();
    virtual void btnokClick();
    virtual void btnCancelClick();

protected:
    TfrmMMClose(QWidget* parent, const QString& caption, const QString& notice, const QString& monthLabel);
    void showEvent(QShowEvent* event) override;
    // The chosen month as yyyyMM; empty when none is chosen.
    QString month() const;
    // Whether the login factory's row of the subsystem and month is closed.
    bool monthClosed(const QString& sysCode, const QString& month);
    // Runs SYS_AccountClose or SYS_AccountReopen for the login factory; a failure shows
    // "产生异常:" and the server's message and gives false.
    bool runPeriodProc(const QString& procedure, const QString& sysCode, const QString& month);
    QFormLayout* form = nullptr;

private:
    bool shown_ = false;
};

}  // namespace torva::admin
