#pragma once
// TfrmQMconcreteBase: what the concrete specimen screens share. The records of one day in the
// screen's table (by its date field, newest first) with the day in the query panel, today when
// shown; the employed staff of the login user's department in the people lists; and for the test
// screens the pick of a registered specimen group (QS_HNTQYJL) of the record's sampling date,
// whose data is copied into the test.
#include "framework/forms/UbaseGrid.h"
#include "framework/ui/dbform.h"

#include <vector>

class QToolButton;
class QVBoxLayout;

namespace torva::ui {
class DateEdit;
}

namespace torva::quality {

class TfrmQMconcreteBase : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    // table: the screen's table; dateField: the date its query selects by (empty: the menu node's
    // query, without the day); dateCaption: the query panel's caption of that date.
    TfrmQMconcreteBase(QWidget* parent, QString table, QString dateField, const QString& dateCaption);

    ui::DateEdit* bdate = nullptr;  // the day of the query; none on the menu node's query
    db::Dataset qryEmployee;        // employed staff of the login user's department
    bool AllStaff = false;          // the mix screens list the employed staff of every department

    void FormShow() override;
    void spdQueryClick() override;

protected:
    // The query date, today when it is empty, at midnight.
    QDateTime queryDay() const;
    // The edit panel's editors, placed in rows of pairsPerRow label-editor pairs.
    ui::EditorGrid editors(int pairsPerRow);
    // People lists filled with the staff when it is opened.
    void addPeople(std::initializer_list<ui::DbLookupCombo*> people);
    // The specimen group pick (lkpDemoNOPropertiesButtonClick): while the record is edited, the
    // groups of its sampling date QYRQ; the size SKCC is copied when withSize.
    void pickSpecimen(bool withSize);
    // A record's number from the numbering rule of the screen's caption; nothing without a rule.
    QVariant newNumber(const QDateTime& day);
    // The screen's own lists, read again after the query.
    virtual void afterQuery() {}

    // Opens the staff and fills the people lists with it.
    void openStaff();

    QVBoxLayout* panel = nullptr;

private:
    QString table_, dateField_;
    std::vector<ui::DbLookupCombo*> people_;
};

}  // namespace torva::quality
