/*
 * Shows the departments in the base grid and the current department's employees in a second grid,
 * with an edit page bound to the same employee dataset. spdQueryClick opens both datasets and
 * links them by deptid and compid, so a move among the departments drives the employees and the
 * department lookup. Add, edit, save and cancel change the state of qryEmployee first and then
 * call setEditing, which reads that state to set up buttons and editors. The photo is held as
 * bytes in the photo field, and showPhoto redraws it on the dataset's signals.
 */
#include "admin/UHREmployee.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/platform/jpeg.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

constexpr char16_t kDepartmentsSql[] = uR"(select * from pub_dept order by compid, deptid)";
// A department is matched by code and company together. spdQueryClick gives both values at the
// first open, and its master link uses the same two names.
constexpr char16_t kEmployeesSql[] =
    uR"(select * from hr_employee where deptid = :deptid and compid = :compid order by empid)";
// The roster prints each department with its employees: the rows carry their department's row
// id (pub_dept.id), since a department code repeats across companies, and the flags as 是.
constexpr char16_t kRosterSql[] =
    uR"(select d.id as deptrow, e.empid, e.empname, e.sex, e.begdate, e.tel,
  case when e.onoff = '1' then '是' else '' end as onoff,
  case when e.driver = '1' then '是' else '' end as driver,
  case when e.isSaler = '1' then '是' else '' end as isSaler,
  case when e.testMan = '1' then '是' else '' end as testMan
from hr_employee e
join pub_dept d on d.compid = e.compid and d.deptid = e.deptid
order by d.compid, d.deptid, e.empid)";
constexpr char16_t kServerTimeSql[] = uR"(select getdate() as dtime)";

const char16_t kAskDelete[] = u"确定要删除当前记录吗？";
const char16_t kNotJpeg[] = u"请选择JPEG格式的图片！";
// This is 8,388,608 bytes; readPhoto refuses larger files and still takes one of exactly this
// size.
constexpr qint64 kMaxPhotoBytes = 8 * 1024 * 1024;

}  // namespace

TfrmHREmployee::TfrmHREmployee(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryEmployee(this),
      dsEmployee(&qryEmployee, this),
      qryFactLookup(this),
      qryRoster(this) {
    setObjectName(QStringLiteral("frmHREmployee"));
    setWindowTitle(QStringLiteral("员工资料维护"));
    // The screen works on its two pages; the base's edit panel stays hidden.
    pnlMain->hide();
    btnList->hide();
    gdtv->addColumn(QStringLiteral("部门代码"), QStringLiteral("deptid"));
    gdtv->addColumn(QStringLiteral("部门名称"), QStringLiteral("name"), 120);

    auto* split = new QSplitter(Qt::Horizontal, tsList);
    split->setObjectName(QStringLiteral("splList"));
    // The grid leaves the page's layout before the splitter takes it as a child; the splitter then
    // goes into that layout in its place, so the grid is not managed from two sides.
    tsList->layout()->removeWidget(gdMain);
    split->addWidget(gdMain);
    auto* grid = new ui::Grid(split);
    gdtvEmployee = grid->view();
    gdtvEmployee->setObjectName(QStringLiteral("gdtvEmployee"));
    gdtvEmployee->setDataset(&qryEmployee);
    gdtvEmployee->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [caption, field] : {std::pair{u"工号", u"empid"},
                                         {u"姓名", u"empname"},
                                         {u"性别", u"sex"},
                                         {u"入职日期", u"begdate"},
                                         {u"电话", u"tel"},
                                         {u"在职", u"onoff"},
                                         {u"司机", u"driver"},
                                         {u"业务员", u"isSaler"},
                                         {u"试验室人员", u"testMan"}})
        gdtvEmployee->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field));
    // Columns count from 0 in the order of the list above: empid 0, empname 1, sex 2, begdate 3. A
    // column put in before begdate moves this index.
    gdtvEmployee->column(3).displayFormat = QStringLiteral("yyyy-MM-dd");
    split->addWidget(grid);
    split->setStretchFactor(1, 3);
    tsList->layout()->addWidget(split);

    tsEdit = new QWidget(pgc1);
    tsEdit->setObjectName(QStringLiteral("tsEdit"));
    pgc1->addTab(tsEdit, QStringLiteral("员工资料"));
    auto* page = new QHBoxLayout(tsEdit);
    auto* fields = new QWidget(tsEdit);
    fields->setMaximumWidth(560);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    page->addWidget(fields, 0, Qt::AlignTop);
    ui::DataSource* ds = &dsEmployee;
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("工号"), QStringLiteral("edtempid"), ds,
                                QStringLiteral("empid"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("姓名"), QStringLiteral("edtempname"), ds,
                                QStringLiteral("empname"), true);
    ui::addDbEditor<ui::DbDateEdit>(form, QStringLiteral("入职日期"), QStringLiteral("edtbegdate"), ds,
                                    QStringLiteral("begdate"), true);
    ui::addDbEditor<ui::DbDateEdit>(form, QStringLiteral("离职日期"), QStringLiteral("edtenddate"), ds,
                                    QStringLiteral("enddate"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("电话"), QStringLiteral("edttel"), ds,
                                QStringLiteral("tel"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("Email"), QStringLiteral("edtemail"), ds,
                                QStringLiteral("email"));
    ui::addDbEditor<ui::DbComboBox>(form, QStringLiteral("性别"), QStringLiteral("cbbsex"), ds,
                                    QStringLiteral("sex"), true)
        ->addItems({QStringLiteral("男"), QStringLiteral("女")});
    cbbDeptID = ui::addDbEditor<ui::DbLookupCombo>(
        form, QStringLiteral("所属部门"), QStringLiteral("cbbdeptid"), ds, QStringLiteral("deptid"), true);
    qryMain.afterScroll.add([this](db::Dataset&) { showCompanyDepartments(); });
    cbbFactID = ui::addDbEditor<ui::DbLookupCombo>(
        form, QStringLiteral("所属厂别"), QStringLiteral("cbbfactid"), ds, QStringLiteral("factid"), true);
    auto* flags = new QGridLayout();
    form->addRow(flags);
    // Three checks to a row: at / 3 is the row and at % 3 the column, so vfman, the fifth flag
    // with at = 4, lands in row 1, column 1. Its object name becomes chkvfman.
    int at = 0;
    for (const auto& [text, field] : {std::pair{u"司机", u"driver"},
                                      {u"在职", u"onoff"},
                                      {u"系统操作者", u"isUser"},
                                      {u"业务员", u"isSaler"},
                                      {u"维修人员", u"vfman"},
                                      {u"试验室人员", u"testMan"}}) {
        const QString name = QString::fromUtf16(field);
        flags->addWidget(
            ui::boundCheck(fields, QString::fromUtf16(text), ds, name, QStringLiteral("chk") + name), at / 3,
            at % 3);
        ++at;
    }

    auto* photo = new QVBoxLayout();
    page->addLayout(photo);
    imgPhoto = new QLabel(tsEdit);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(160, 200);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setScaledContents(true);  // the picture is stretched to the frame
    photo->addWidget(imgPhoto);
    auto* photoButtons = new QHBoxLayout();
    photo->addLayout(photoButtons);
    btnPhotoLoad = new QPushButton(QStringLiteral("载入照片"), tsEdit);
    btnPhotoLoad->setObjectName(QStringLiteral("btnPhotoLoad"));
    btnPhotoClear = new QPushButton(QStringLiteral("清除照片"), tsEdit);
    btnPhotoClear->setObjectName(QStringLiteral("btnPhotoClear"));
    photoButtons->addWidget(btnPhotoLoad);
    photoButtons->addWidget(btnPhotoClear);
    photo->addStretch();
    page->addStretch();

    connect(btnPhotoLoad, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnPhotoLoadClick(); }); });
    connect(btnPhotoClear, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { btnPhotoClearClick(); }); });
    connect(gdtvEmployee, &ui::GridTableView::cellDoubleClicked, this,
            [this] { forms::runHandler([this] { gdtvEmployeeDblClick(); }); });
    // The photo label is not a bound editor, so it is redrawn by hand. showPhoto reads the current
    // row anew on each call, so it does not matter which of these signals comes first or how many
    // come.
    for (auto signal : {&db::Dataset::reset, &db::Dataset::stateChanged})
        connect(&qryEmployee, signal, this, [this] { showPhoto(); });
    connect(&qryEmployee, &db::Dataset::currentChanged, this, [this] { showPhoto(); });
    connect(&qryEmployee, &db::Dataset::rowChanged, this, [this] { showPhoto(); });
    // Hooked to the dataset rather than to the save button, so a post started elsewhere is stamped
    // too.
    qryEmployee.beforePost.add([this](db::Dataset&) { qryEmployeeBeforePost(); });
    dsEmployee.setAutoEdit(false);
    btnPhotoLoad->setEnabled(false);
    btnPhotoClear->setEnabled(false);
}

// Callers put qryEmployee into or out of edit before this call. Called ahead of append or edit, it
// would still see a browsing dataset and leave auto-edit off for the row about to be typed in.
void TfrmHREmployee::setEditing(bool editing) {
    if (editing)
        SetEditButtons();
    else
        SetBrowseButtons();
    dsMain.setAutoEdit(false);  // the departments are only listed here
    // Typing edits only an employee being added or changed, never adds one to an empty list.
    dsEmployee.setAutoEdit(editing && qryEmployee.editing());
    btnPhotoLoad->setEnabled(editing);
    btnPhotoClear->setEnabled(editing);
}

void TfrmHREmployee::spdQueryClick() {
    // The old link is taken off before the departments are reopened, so that their new current row
    // does not drive the employees while the two queries are being rebuilt.
    qryEmployee.setMaster(nullptr, {});
    dm().OpenBizQuery(QString::fromUtf16(kDepartmentsSql), qryMain);
    lib::LoadFactories(qryFactLookup);
    ui::showLookupItems(qryFactLookup, cbbFactID, nullptr, {});
    if (!qryMain.active())
        return;
    showCompanyDepartments();
    const bool none = qryMain.isEmpty();
    // With no department both parameters are null, and in SQL a comparison with null matches no
    // row, so the employees open as an empty list instead of staying closed.
    dm().OpenBizQuery(
        QString::fromUtf16(kEmployeesSql), qryEmployee,
        {{QStringLiteral("deptid"), none ? QVariant() : qryMain.value(QStringLiteral("deptid"))},
         {QStringLiteral("compid"), none ? QVariant() : qryMain.value(QStringLiteral("compid"))}});
    // Linked after the open, which already used the current department's values; from here on a
    // move in the department grid selects the employees.
    qryEmployee.setMaster(&qryMain, {{QStringLiteral("deptid"), QStringLiteral("deptid")},
                                     {QStringLiteral("compid"), QStringLiteral("compid")}});
    setEditing(false);
}

// The grid reports print the departments listed with their employees under each (RmdsEmployee,
// linked by deptrow to the department's id); read when a report runs, so it shows what is stored.
void TfrmHREmployee::addReportDatasets(forms::GridReportSource& source) {
    // The inner join leaves out employees whose company and department code match no department,
    // and a department without employees adds no rows. A flag other than 1, null included, prints
    // as empty text.
    dm().OpenBizQuery(QString::fromUtf16(kRosterSql), qryRoster);
    source.datasets.emplace_back(QStringLiteral("RmdsEmployee"), &qryRoster);
    source.columns.emplace_back(QStringLiteral("RmdsEmployee"), gdtvEmployee);
}

// The department lookup offers the departments of the current department's company, which is
// the company of the employees shown (the list holds every company's departments).
void TfrmHREmployee::showCompanyDepartments() {
    if (!qryMain.active() || qryMain.isEmpty()) {
        cbbDeptID->setItems({});
        return;
    }
    const int compid = qryMain.fieldIndex(QStringLiteral("compid"));
    const int deptid = qryMain.fieldIndex(QStringLiteral("deptid"));
    const int name = qryMain.fieldIndex(QStringLiteral("name"));
    const QString company = qryMain.currentCell(compid).toString();
    std::vector<std::pair<QVariant, QString>> items;
    // Rows are read by index and the current row stays put; scrolling here would fire afterScroll,
    // which calls this method again. With companies 01, 01, 02 and the first row current, the
    // lookup gets the first two departments.
    for (int row = 0; row < qryMain.recordCount(); ++row)
        if (qryMain.cell(row, compid).toString() == company)
            items.emplace_back(qryMain.cell(row, deptid), qryMain.cell(row, name).toString());
    cbbDeptID->setItems(items);
}

// A new employee belongs to the department it is added to, and so to that department's company.
void TfrmHREmployee::spdAddClick() {
    pgc1->setCurrentWidget(tsEdit);
    if (qryEmployee.active()) {
        const bool none = qryMain.isEmpty();
        qryEmployee.append();
        qryEmployee.setValue(QStringLiteral("deptid"),
                             none ? QVariant() : qryMain.value(QStringLiteral("deptid")));
        qryEmployee.setValue(QStringLiteral("compid"),
                             none ? dm().CompID : qryMain.value(QStringLiteral("compid")));
    }
    setEditing(true);
}

void TfrmHREmployee::spdEditClick() {
    if (qryEmployee.active() && !qryEmployee.isEmpty())
        qryEmployee.edit();
    setEditing(true);
    pgc1->setCurrentWidget(tsEdit);
}

void TfrmHREmployee::spdDeleteClick() {
    if (!qryEmployee.active() || qryEmployee.isEmpty())
        return;
    if (ui::question(QString::fromUtf16(kAskDelete), ui::mbYes | ui::mbNo) == ui::mbYes)
        qryEmployee.remove();
}

void TfrmHREmployee::spdSaveClick() {
    // CheckRequired returns its reason as text, empty when there is nothing to refuse. A refusal
    // returns before setEditing, so the row stays in edit and what was typed is kept.
    const QString refusal = CheckRequired();
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    if (qryEmployee.editing())
        qryEmployee.post();  // a refused or failed post keeps the row being edited
    setEditing(false);
}

void TfrmHREmployee::spdCancelClick() {
    if (qryEmployee.active())
        qryEmployee.cancel();
    setEditing(false);
}

void TfrmHREmployee::gdtvEmployeeDblClick() {
    pgc1->setCurrentWidget(tsEdit);
}

// The decode is a test: the file's own bytes are returned, not a re-encoded picture. A file that
// is too large, cannot be opened or does not decode gives the same empty result, so the caller has
// one message for all three.
QByteArray TfrmHREmployee::readPhoto(const QString& path) {
    QFile file(path);
    // The size is asked before opening, so a large file is not read into memory.
    if (file.size() > kMaxPhotoBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return platform::decodeJpeg(bytes).isNull() ? QByteArray() : bytes;
}

void TfrmHREmployee::btnPhotoLoadClick() {
    // setEditing(true) enables the button even when no row is in edit, as after a click on edit
    // with an empty list; there is then no row to hold a photo.
    if (!qryEmployee.editing())
        return;
    // The filter narrows the list by name, while readPhoto decides by content, so a file named
    // .jpg with another format inside is refused.
    QFileDialog dialog(this, QStringLiteral("选择照片"), QString(),
                       QStringLiteral("JPEG图片 (*.jpg *.jpeg)"));
    dialog.setObjectName(QStringLiteral("dlgPhoto"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QByteArray bytes = readPhoto(dialog.selectedFiles().front());
    if (bytes.isEmpty()) {
        ui::warning(QString::fromUtf16(kNotJpeg));
        return;
    }
    // Kept in the row being edited; it is stored with the row's save.
    qryEmployee.setValue(QStringLiteral("photo"), bytes);
}

void TfrmHREmployee::btnPhotoClearClick() {
    if (qryEmployee.editing())
        qryEmployee.setValue(QStringLiteral("photo"), QVariant());
}

void TfrmHREmployee::showPhoto() {
    QImage picture;
    // A row in edit is accepted even if the dataset counts as empty, so a first employee being
    // added can show a photo. A photo that is missing or does not decode clears the label.
    if (qryEmployee.active() && (qryEmployee.editing() || !qryEmployee.isEmpty()))
        picture = platform::decodeJpeg(qryEmployee.fieldByName(QStringLiteral("photo")).asBytes());
    if (picture.isNull())
        imgPhoto->clear();
    else
        imgPhoto->setPixmap(QPixmap::fromImage(picture));
}

void TfrmHREmployee::qryEmployeeBeforePost() {
    // The company set by spdAddClick is kept; the login's company fills in when there is none.
    // User and time, by contrast, are overwritten at each post.
    if (qryEmployee.value(QStringLiteral("compid")).isNull())
        qryEmployee.setValue(QStringLiteral("compid"), dm().CompID);
    qryEmployee.setValue(QStringLiteral("updid"), dm().UserID);
    // The time comes from the database server, so rows saved from different workstations can be
    // compared whatever their own clocks say.
    qryEmployee.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
}

}  // namespace torva::admin
