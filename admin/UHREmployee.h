#pragma once
// TfrmHREmployee (员工资料维护): the employees of each department (hr_employee by deptid), with
// their factory, dates, the flags that put them into the pickers of the other wings (driver,
// salesman, laboratory staff, repairman, operator, employed) and a JPEG photo. The departments
// themselves (pub_dept) are only listed here.
#include "framework/forms/UbaseGrid.h"

class QLabel;
class QPushButton;

namespace torva::ui {
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::admin {

class TfrmHREmployee : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmHREmployee(QWidget* parent = nullptr);

    QWidget* tsEdit = nullptr;  // 员工资料
    ui::GridTableView* gdtvEmployee = nullptr;
    ui::DbLookupCombo* cbbDeptID = nullptr;
    ui::DbLookupCombo* cbbFactID = nullptr;
    QLabel* imgPhoto = nullptr;
    QPushButton* btnPhotoLoad = nullptr;
    QPushButton* btnPhotoClear = nullptr;
    db::Dataset qryEmployee;
    ui::DataSource dsEmployee;
    db::Dataset qryFactLookup;
    db::Dataset qryRoster;  // RmdsEmployee of the grid reports: the employees of every listed department

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void gdtvEmployeeDblClick();
    void btnPhotoLoadClick();
    void btnPhotoClearClick();
    void qryEmployeeBeforePost();

    // The photo of a file: its bytes when they are a JPEG picture, else empty.
    static QByteArray readPhoto(const QString& path);

protected:
    void addReportDatasets(forms::GridReportSource& source) override;

private:
    void setEditing(bool editing);
    void showCompanyDepartments();
    void showPhoto();
};

}  // namespace torva::admin
