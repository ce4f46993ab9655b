#pragma once
// TfrmPubDate: the date pick dialog (选择日期). The user picks a day on a month calendar; OK or a
// double click gives the day as text in the caller's format, 取消 sets Cancelled.
#include "framework/forms/UBaseSDI.h"

#include <QDate>

class QCalendarWidget;

namespace torva::forms {

class TfrmPubDate : public TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmPubDate(QWidget* parent = nullptr);

    QCalendarWidget* mnDate = nullptr;

    QString DateFormat;
    QString ResultText;
    bool Cancelled = false;

    // Published handlers.
    void btnCancelClick() override;
    void btnOKClick() override;
    virtual void mnDateDblClick();
    virtual void FormShow();

    // A date as text in the date formats callers give: y, m and d runs, quoted literals. One or
    // two y give the two-digit year and three or more the four-digit one, so "yyyMM" gives yyyyMM;
    // m and d: one digit as needed, two digits, then short and long names.
    static QString FormatDate(const QDate& date, const QString& format);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::forms
