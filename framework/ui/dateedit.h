#pragma once
// A date editor that can also be empty, as the query panels and data editors need.
#include <QDateTimeEdit>

namespace torva::ui {

// Besides typing into its parts, the editor takes a date typed as its eight digits (20261220), as
// the program's masked date boxes do: digits typed into an empty editor, over its whole text or
// from its start make a new entry, shown as typed; the eighth digit of a real date takes it, and
// an impossible date, a key other than a digit or Backspace, or leaving the editor before the
// eighth digit puts back the date it had. An empty editor's calendar opens on today.
class DateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    bool isEmpty() const;
    void clear() override;
    void setValue(const QDateTime& value);
    // Invalid when empty.
    QDateTime value() const;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool takeDigit(QKeyEvent* event);
    bool takes(const QDate& date) const;  // a real day within the editor's range
    void endEntry();                      // puts back the date the entry began on
    void redisplay();
    void calendarOnToday();
    QString typed_;  // the digits of an entry under way
    QDateTime before_;
};

}  // namespace torva::ui
