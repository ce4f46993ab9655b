#pragma once
// A date editor that can also be empty, as the query panels and data editors need.
#include <QDateTimeEdit>

namespace torva::ui {

class DateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    bool isEmpty() const;
    void clear() override;
    void setValue(const QDateTime& value);
    // Invalid when empty.
    QDateTime value() const;
};

}  // namespace torva::ui
