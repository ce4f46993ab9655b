#include "framework/ui/dateedit.h"

namespace torva::ui {

namespace {
// The lowest date stands for "no date" and shows as blank.
const QDate kEmpty(1900, 1, 1);
}  // namespace

DateEdit::DateEdit(QWidget* parent) : QDateTimeEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
}

bool DateEdit::isEmpty() const {
    return date() == kEmpty;
}

void DateEdit::clear() {
    setDateTime(QDateTime(kEmpty, QTime(0, 0)));
}

void DateEdit::setValue(const QDateTime& value) {
    if (value.isValid())
        setDateTime(value);
    else
        clear();
}

QDateTime DateEdit::value() const {
    return isEmpty() ? QDateTime() : dateTime();
}

}  // namespace torva::ui
