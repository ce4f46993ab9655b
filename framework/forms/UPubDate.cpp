/*
 * Lets the user pick a day and turns it into text. The caller sets DateFormat before the dialog
 * runs; the first show selects today, and confirming a day stores ResultText before the base
 * handler closes the dialog. Cancelling sets Cancelled and leaves ResultText as it was. FormatDate
 * is static and works without a dialog.
 */
#include "framework/forms/UPubDate.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

// The calendar and the month and day names speak the program's language, whatever the desktop's.
const QLocale kChinese(QLocale::Chinese, QLocale::China);

}  // namespace

TfrmPubDate::TfrmPubDate(QWidget* parent) : TfrmBaseSDI(parent) {
    setObjectName(QStringLiteral("frmPubDate"));
    setWindowTitle(QStringLiteral("选择日期"));
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    mnDate = new QCalendarWidget(pnlClient);
    mnDate->setObjectName(QStringLiteral("mnDate"));
    mnDate->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    mnDate->setGridVisible(true);
    mnDate->setLocale(kChinese);
    layout->addWidget(mnDate);
    // Qt emits activated for Enter in the calendar as well as for a double click, so both confirm
    // the day.
    connect(mnDate, &QCalendarWidget::activated, this, [this] { runHandler([this] { mnDateDblClick(); }); });
}

void TfrmPubDate::showEvent(QShowEvent* event) {
    TfrmBaseSDI::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    runHandler([this] { FormShow(); });
}

void TfrmPubDate::FormShow() {
    mnDate->setSelectedDate(QDate::currentDate());
}

void TfrmPubDate::btnOKClick() {
    ResultText = FormatDate(mnDate->selectedDate(), DateFormat);
    TfrmBaseSDI::btnOKClick();
}

void TfrmPubDate::mnDateDblClick() {
    btnOKClick();
}

void TfrmPubDate::btnCancelClick() {
    Cancelled = true;
    TfrmBaseSDI::btnCancelClick();
}

// Each turn of the loop takes one quoted literal, one plain character or one run of a letter. For
// 5 March 2024, "yyyy-mm-d" gives "2024", "-", "03", "-" and "5". An m means the month wherever it
// stands.
QString TfrmPubDate::FormatDate(const QDate& date, const QString& format) {
    const QLocale& locale = kChinese;
    QString out;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal ends at the next mark of the same kind, or at the end of the format when
            // there is none. The other kind of mark inside it is copied as text, and two marks in
            // a row add nothing.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(format).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        if (lower != QLatin1Char('y') && lower != QLatin1Char('m') && lower != QLatin1Char('d')) {
            out += c;
            ++i;
            continue;
        }
        // Case is ignored while counting, so "Mm" is one run of two.
        qsizetype run = 1;
        while (i + run < n && format[i + run].toLower() == lower) ++run;
        i += run;
        auto number = [](int value, int width) {
            return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        };
        if (lower == QLatin1Char('y')) {
            // The year 2005 gives 2005 % 100 = 5, padded to "05", for a run of one or two.
            out += run <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
        } else if (lower == QLatin1Char('m')) {
            out += run == 1   ? QString::number(date.month())
                   : run == 2 ? number(date.month(), 2)
                   : run == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                              : locale.monthName(date.month(), QLocale::LongFormat);
        } else {
            out += run == 1   ? QString::number(date.day())
                   : run == 2 ? number(date.day(), 2)
                   : run == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                              : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        }
    }
    return out;
}

}  // namespace torva::forms
