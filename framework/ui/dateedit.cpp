#include "framework/ui/dateedit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace torva::ui {

namespace {
// The lowest date stands for "no date" and shows as blank.
const QDate kEmpty(1900, 1, 1);
constexpr int kDigits = 8;

bool onlyDigits(const QString& text) {
    if (text.isEmpty() || text.size() > kDigits)
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

QDate dateOfDigits(const QString& text) {
    return text.size() == kDigits ? QDate::fromString(text, QStringLiteral("yyyyMMdd")) : QDate();
}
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

// Digits alone are an entry under way, or a date once there are eight of a real day.
QValidator::State DateEdit::validate(QString& input, int& pos) const {
    if (!onlyDigits(input))
        return QDateTimeEdit::validate(input, pos);
    return takes(dateOfDigits(input)) ? QValidator::Acceptable : QValidator::Intermediate;
}

bool DateEdit::takes(const QDate& date) const {
    return date.isValid() && date > kEmpty && date >= minimumDate() && date <= maximumDate();
}

QDateTime DateEdit::dateTimeFromText(const QString& text) const {
    const QDate date = onlyDigits(text) ? dateOfDigits(text) : QDate();
    return date.isValid() ? QDateTime(date, time()) : QDateTimeEdit::dateTimeFromText(text);
}

bool DateEdit::takeDigit(QKeyEvent* event) {
    const QString text = event->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!digit || isReadOnly())
        return false;
    QLineEdit* edit = lineEdit();
    const bool fromStart =
        edit->hasSelectedText() ? edit->selectionStart() == 0 : edit->cursorPosition() == 0;
    if (typed_.isEmpty() && !isEmpty() && !fromStart)
        return false;  // typing into a part of the date
    if (typed_.isEmpty())
        before_ = dateTime();
    typed_ += text;
    edit->setText(typed_);
    if (typed_.size() == kDigits) {
        const QDate typed = dateOfDigits(typed_);
        if (!takes(typed)) {
            endEntry();
            return true;
        }
        typed_.clear();
        setDate(typed);
        redisplay();
    }
    return true;
}

void DateEdit::endEntry() {
    typed_.clear();
    setDateTime(before_);
    redisplay();
}

// The value did not change, so the editor would keep showing what was typed.
void DateEdit::redisplay() {
    lineEdit()->setText(isEmpty() ? specialValueText() : textFromDateTime(dateTime()));
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    if (takeDigit(event)) {
        event->accept();
        return;
    }
    if (!typed_.isEmpty()) {
        if (event->key() == Qt::Key_Backspace) {
            typed_.chop(1);
            if (typed_.isEmpty())
                endEntry();
            else
                lineEdit()->setText(typed_);
            event->accept();
            return;
        }
        endEntry();
    }
    QDateTimeEdit::keyPressEvent(event);
    calendarOnToday();
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    if (!typed_.isEmpty())
        endEntry();
    QDateTimeEdit::mousePressEvent(event);
    calendarOnToday();
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    if (!typed_.isEmpty())
        endEntry();
    QDateTimeEdit::focusOutEvent(event);
}

// The calendar follows the editor's date, which for an empty editor is the lowest one; today is
// where a user picks from. Its signals are held so the editor stays empty until a day is chosen.
void DateEdit::calendarOnToday() {
    if (!isEmpty())
        return;
    auto* calendar = findChild<QCalendarWidget*>();
    if (!calendar || !calendar->isVisible())
        return;
    const QSignalBlocker hold(calendar);
    calendar->setSelectedDate(QDate::currentDate());
}

}  // namespace torva::ui
