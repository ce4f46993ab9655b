/*
 * Shows the users in a grid beside an edit panel, where a person is chosen from the employee list
 * instead of being typed in. The picker writes into the row of qryMain that is being edited, and
 * the panel's bound editors display the result. The password takes a separate path: it is typed
 * into an unbound editor, hashed in qryMainBeforePost and cleared whenever the row is left,
 * cancelled or posted. The role list is loaded when the form is shown.
 */
#include "admin/USysUser.h"

#include "framework/core/Udm.h"
#include "framework/core/passwords.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace torva::admin {

namespace {

// The role numbers as the text SYS_users.roleid holds.
constexpr char16_t kRolesSql[] =
    uR"(select cast(RoleID as varchar(10)) as roleid, Description from SYS_Roles order by RoleID)";
// Only employees whose onoff is '1' are offered.
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, sex, tel, email from HR_employee where onoff = '1')";
// The highest ID plus one; an empty table gives 0 + 1, so the first user gets 1.
constexpr char16_t kNextIdSql[] = uR"(select coalesce(max(ID), 0) + 1 from SYS_users)";
constexpr char16_t kRequired[] = u"红色部分为必输项，不能为空";
constexpr int kUserIdWidth = 10;  // SYS_users.userid

}  // namespace

TfrmSysUser::TfrmSysUser(QWidget* parent) : forms::TfrmBaseTree(parent), qrySYSRoles(this) {
    setObjectName(QStringLiteral("frmSysUser"));
    setWindowTitle(QStringLiteral("用户管理"));
    SetTreeFields(QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("Username"));
    // Users are listed in the grid built below, so the base form's left-hand pages are not needed.
    pgcLeft->hide();

    auto* layout = new QHBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(pnlMain);
    gdtvUsers = grid->view();
    gdtvUsers->setObjectName(QStringLiteral("gdtvUsers"));
    gdtvUsers->setDataset(&qryMain);
    // Double clicks and keys do not open cells for editing; changes are made in the panel, beside
    // the password editor.
    gdtvUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [caption, field] : {std::pair{u"工号", u"userid"},
                                         {u"姓名", u"Username"},
                                         {u"性别", u"Sex"},
                                         {u"电话", u"Phone"},
                                         {u"电子信箱", u"Email"}})
        gdtvUsers->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
    layout->addWidget(grid, 1);

    auto* panel = new QWidget(pnlMain);
    panel->setObjectName(QStringLiteral("pnlEdit"));
    auto* form = new QFormLayout(panel);
    edtUserid =
        ui::boundEditor<ui::DbEdit>(panel, &dsMain, QStringLiteral("userid"), QStringLiteral("edtUserid"));
    // The number is filled by the employee picker behind btnUserid and cannot be typed.
    edtUserid->setReadOnly(true);
    edtUserid->keepReadOnly = true;
    btnUserid = new QToolButton(panel);
    btnUserid->setObjectName(QStringLiteral("btnUserid"));
    btnUserid->setText(QStringLiteral("..."));
    auto* userRow = new QHBoxLayout();
    userRow->addWidget(edtUserid, 1);
    userRow->addWidget(btnUserid);
    form->addRow(QStringLiteral("工     号："), userRow);
    // A plain line edit, not bound to the dataset, so the stored hash is not displayed and the
    // typed text does not reach the row unhashed.
    edtPassword = new QLineEdit(panel);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("密     码："), edtPassword);
    edtUserName =
        ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("姓    名："), QStringLiteral("edtUserName"),
                                    &dsMain, QStringLiteral("Username"));
    edtSex = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("性    别："), QStringLiteral("edtSex"),
                                         &dsMain, QStringLiteral("Sex"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("电    话："), QStringLiteral("edtPhone"), &dsMain,
                                QStringLiteral("Phone"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral(" 电子信箱："), QStringLiteral("edtEmail"), &dsMain,
                                QStringLiteral("Email"));
    edtRoleID = ui::addDbEditor<ui::DbLookupCombo>(
        form, QStringLiteral("所属角色： "), QStringLiteral("edtRoleID"), &dsMain, QStringLiteral("roleid"));
    edtDeptID = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("部     门："), QStringLiteral("edtDeptID"),
                                            &dsMain, QStringLiteral("deptid"));
    // These three are taken from the employee record. Phone and Email are filled from it too but
    // stay open for correction.
    for (ui::DbEdit* e : {edtUserName, edtSex, edtDeptID}) {
        e->setReadOnly(true);
        e->keepReadOnly = true;
    }
    layout->addWidget(panel);

    connect(btnUserid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnUseridPropertiesButtonClick(); }); });
    // A typed password belongs to the row it was typed for.
    qryMain.afterScroll.add([this](db::Dataset&) { edtPassword->clear(); });
    // Cancelling can leave the same row current, so clearing on scroll alone would not be enough.
    qryMain.afterCancel.add([this](db::Dataset&) { edtPassword->clear(); });
    // Text left here after a post would be hashed and stored again by the next edit of the same
    // user.
    qryMain.afterPost.add([this](db::Dataset&) { edtPassword->clear(); });
}

void TfrmSysUser::FormShow() {
    forms::TfrmBaseTree::FormShow();
    // Roles are read at each showing, so roles added in the meantime appear. The statement casts
    // RoleID to text because the combo matches it against the text in roleid.
    dm().OpenSysQuery(QString::fromUtf16(kRolesSql), qrySYSRoles);
    ui::showLookupItems(qrySYSRoles, edtRoleID, nullptr, QStringLiteral("roleid"));
}

void TfrmSysUser::spdAddClick() {
    forms::TfrmBaseTree::spdAddClick();
    // If the base class did not start a new row, the focus stays where it was.
    if (qryMain.editing())
        btnUserid->setFocus();
}

void TfrmSysUser::btnUseridPropertiesButtonClick() {
    // The picker writes into the current row, so it opens only while that row is being edited.
    if (!qryMain.editing())
        return;
    // The lookup settings are members of the shared data module and may still hold values from
    // another form. They are therefore assigned before ShowLookup, including the parameters, which
    // are emptied because this statement has none.
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kEmployeesSql);
    d.LookupParams = {};
    d.LookupSourceFields = QStringLiteral("empid;empname;deptid");
    d.LookupCaptions = QStringLiteral("工号;姓名;部门编号");
    // The six targets stand in the order of the six columns of kEmployeesSql, so empid faces
    // userid and tel faces Phone. A change to one list needs the same change in the other.
    d.LookupTargetFields = QStringLiteral("userid;Username;deptid;Sex;Phone;Email");
    d.LookupSearchField = QStringLiteral("empname");
    d.LookupTitle = QStringLiteral("姓名");
    d.ShowLookup(qryMain);
    edtPassword->setFocus();
}

// A new user needs a password: an empty stored one would log in with nothing typed. An empty
// edit keeps the stored hash of an existing user.
void TfrmSysUser::qryMainBeforePost() {
    forms::TfrmBaseTree::qryMainBeforePost();
    if (!qryMain.editing())
        return;
    const QString typed = edtPassword->text();
    const bool inserting = qryMain.state() == db::Dataset::State::Insert;
    const bool noUser = qryMain.fieldByName(QStringLiteral("userid")).asString().trimmed().isEmpty();
    // Both editors are coloured before anything is thrown, so a user lacking number and password
    // sees both at once. The empty style removes the red again on the next try.
    edtUserid->setStyleSheet(noUser ? QStringLiteral("background-color: red;") : QString());
    edtPassword->setStyleSheet(inserting && typed.isEmpty() ? QStringLiteral("background-color: red;")
                                                            : QString());
    // A new user with a number but no password is refused with one red field, while an existing
    // user with an empty password editor passes. The exception ends the method before a value is
    // set.
    if (noUser || (inserting && typed.isEmpty()))
        throw db::RefusedError(QString::fromUtf16(kRequired));
    // Blanks at the ends do not count: 10 characters pass and 11 are refused.
    if (qryMain.fieldByName(QStringLiteral("userid")).asString().trimmed().size() > kUserIdWidth)
        throw db::RefusedError(QStringLiteral("员工工号超过%1位，不能作为用户编号！").arg(kUserIdWidth));
    if (!typed.isEmpty())
        qryMain.setValue(QStringLiteral("Password"), core::hashPassword(typed));
    // An existing user keeps the ID. A new one gets it last, after the checks, so a refused post
    // does not ask for a number.
    if (qryMain.fieldByName(QStringLiteral("ID")).isNull())
        qryMain.setValue(QStringLiteral("ID"), dm().conSys.scalar(QString::fromUtf16(kNextIdSql)));
}

}  // namespace torva::admin
