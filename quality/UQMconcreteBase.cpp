/*
 * Reads one day's records of a screen's table, fills the people lists with staff and hands
 * specimen groups to the shared lookup. The constructor fixes one of two modes: with a date field
 * it builds a day editor that the query reads, without one the editor stays null and the base
 * form's own query runs. A query opens the records, then the staff if they are not open yet, then
 * calls the derived screen's hook and refreshes the buttons. Derived screens register their people
 * lists before the first query, because opening the staff is what fills them.
 */
#include "quality/UQMconcreteBase.h"

#include "framework/core/Udm.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::quality {

namespace {

// Table and field names cannot be bound as parameters, so arg() writes them into the text; the day
// limits are bound.
constexpr char16_t kDaySql[] = uR"(select * from %1 where %2 >= :bdate and %2 < :eafter order by %2 desc)";
constexpr char16_t kStaffSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
constexpr char16_t kAllStaffSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' order by empid)";
// The shown columns first: 取样编号;试块编号;任务单编号;工程名称.
constexpr char16_t kSpecimensSql[] =
    uR"(select DemoNO, skbh, rwdbh, gcmc, wtdw, gcbw, qddj, phbbh, SKCC from QS_HNTQYJL
where QYRQ >= :bdate and QYRQ < :eafter order by DemoNO desc)";

// The range is half open: 5 March gives 5 March 00:00 up to, but not including, 6 March 00:00, so
// a record of 23:59 still counts.
db::Params dayParams(const QDate& day) {
    return {{QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
            {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}};
}

}  // namespace

TfrmQMconcreteBase::TfrmQMconcreteBase(QWidget* parent, QString table, QString dateField,
                                       const QString& dateCaption)
    : forms::TfrmBaseGrid(parent),
      qryEmployee(this),
      table_(std::move(table)),
      dateField_(std::move(dateField)) {
    panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    // A null bdate marks the mode without a day; FormShow, queryDay and spdQueryClick test it
    // before use.
    if (dateField_.isEmpty())
        return;
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    bdate = new ui::DateEdit(pnlQry);
    bdate->setObjectName(QStringLiteral("bdate"));
    bdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    query->insertWidget(0, new QLabel(dateCaption, pnlQry));
    query->insertWidget(1, bdate);
}

ui::EditorGrid TfrmQMconcreteBase::editors(int pairsPerRow) {
    auto* box = new QWidget(pnlMain);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    // Another call adds a further box below the earlier ones.
    panel->addWidget(box);
    ui::EditorGrid block(grid, &dsMain, pairsPerRow);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return block;
}

void TfrmQMconcreteBase::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    if (bdate)
        bdate->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

QDateTime TfrmQMconcreteBase::queryDay() const {
    return QDateTime(!bdate || bdate->isEmpty() ? QDate::currentDate() : bdate->value().date(), QTime(0, 0));
}

void TfrmQMconcreteBase::addPeople(std::initializer_list<ui::DbLookupCombo*> people) {
    people_.insert(people_.end(), people.begin(), people.end());
}

void TfrmQMconcreteBase::openStaff() {
    if (AllStaff)
        dm().OpenBizQuery(QString::fromUtf16(kAllStaffSql), qryEmployee);
    else
        dm().OpenBizQuery(QString::fromUtf16(kStaffSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
    for (ui::DbLookupCombo* combo : people_) ui::showLookupItems(qryEmployee, combo, nullptr, QString());
}

void TfrmQMconcreteBase::spdQueryClick() {
    if (!bdate) {
        forms::TfrmBaseGrid::spdQueryClick();
    } else {
        // With no day entered, the records already shown stay as they are.
        if (bdate->isEmpty())
            return;
        dm().OpenBizQuery(QString::fromUtf16(kDaySql).arg(table_, dateField_), qryMain,
                          dayParams(bdate->value().date()));
    }
    if (!qryMain.active())
        return;
    // The staff is read once per form, so AllStaff has to be set before the first query.
    if (!qryEmployee.active())
        openStaff();
    afterQuery();
    SetBrowseButtons();
}

QVariant TfrmQMconcreteBase::newNumber(const QDateTime& day) {
    const QString number = dm().NewBillNo(windowTitle().trimmed(), dm().FactID, day);
    // Without a number the field gets null, not an empty text.
    return number.isEmpty() ? QVariant() : QVariant(number);
}

void TfrmQMconcreteBase::pickSpecimen(bool withSize) {
    if (!qryMain.editing())
        return;
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kSpecimensSql);
    // The day comes from the record being edited, not from the query panel.
    d.LookupParams = dayParams(qryMain.value(QStringLiteral("QYRQ")).toDateTime().date());
    QString fields = QStringLiteral("DemoNO;skbh;rwdbh;gcmc;wtdw;gcbw;qddj;phbbh");
    if (withSize)
        fields += QStringLiteral(";SKCC");
    // Source and target names pair up by position, so SKCC is appended to both lists or to
    // neither.
    d.LookupSourceFields = fields;
    d.LookupTargetFields = QStringLiteral("DemoNO;SKBH;RWDBH;GCMC;WTDW;GCBW;QDDJ;PHBBH") +
                           (withSize ? QStringLiteral(";SKCC") : QString());
    d.LookupCaptions = QStringLiteral("取样编号;试块编号;任务单编号;工程名称");
    d.LookupSearchField = QStringLiteral("DemoNO");
    d.LookupTitle = QStringLiteral("取样编号");
    d.ShowLookup(qryMain);
}

}  // namespace torva::quality
