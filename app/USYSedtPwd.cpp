/*
 * Replaces the logged-in user's stored password hash in SYS_users from a small dialog. The
 * constructor builds the form and wires the two buttons; confirming runs changePassword, which
 * compares the two new entries, checks the old password against the stored hash, writes the new
 * hash and closes the dialog as accepted. A refused step warns and leaves the dialog open with its
 * fields as typed. Both statements take the user id from the data module, so a login must have
 * come first.
 */
#include "app/USYSedtPwd.h"
#include "framework/ui/layouthelpers.h"

#include "framework/core/Udm.h"
#include "framework/core/passwords.h"
#include "framework/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::app {

namespace {

using ui::addButton;

QLineEdit* addPasswordEdit(QFormLayout* form, const QString& label, const QString& name) {
    return ui::addEdit(form, label, name, {}, true);
}

constexpr char16_t kStoredSql[] = uR"(select Password from SYS_users where userid = :userid)";

constexpr char16_t kUpdateSql[] = uR"(update SYS_users set Password = :hash where userid = :userid)";

}  // namespace

TfrmSYSedtPwd::TfrmSYSedtPwd(core::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmSYSedtPwd"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto* layout = new QVBoxLayout(this);
    auto* formHost = new QWidget(this);
    auto* form = new QFormLayout(formHost);
    lblEmpid = new QLabel(dm_.UserID, formHost);
    lblEmpid->setObjectName(QStringLiteral("lblEmpid"));
    form->addRow(QStringLiteral("用户工号："), lblEmpid);
    edtoldpsd = addPasswordEdit(form, QStringLiteral("原密码："), QStringLiteral("edtoldpsd"));
    edtnewpsd1 = addPasswordEdit(form, QStringLiteral("新密码："), QStringLiteral("edtnewpsd1"));
    edtnewpsd2 = addPasswordEdit(form, QStringLiteral("确认新密码："), QStringLiteral("edtnewpsd2"));
    layout->addWidget(formHost);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btn1 = addButton(buttons, QStringLiteral("确定"), QStringLiteral("btn1"));
    btn2 = addButton(buttons, QStringLiteral("取消"), QStringLiteral("btn2"));
    connect(btn1, &QPushButton::clicked, this, &TfrmSYSedtPwd::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TfrmSYSedtPwd::btn2Click);
    // A minimum of 300 by 0 can raise the width but not the height: a hint of 240 x 180 becomes
    // 300 x 180.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// Exceptions must not leave a slot called by Qt, so both kinds end here. DbError is caught apart
// for its details() text.
void TfrmSYSedtPwd::btn1Click() {
    try {
        changePassword();
    } catch (const db::DbError& e) {
        // The dialog stays open for another try; the developer's log gets the cause.
        qWarning("%s", qUtf8Printable(e.details()));
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void TfrmSYSedtPwd::changePassword() {
    const QString fresh = edtnewpsd1->text().trimmed();
    // Compared before the database is asked, and after trimming: "abc " and "abc" agree, and the
    // hash is then made from "abc".
    if (fresh != edtnewpsd2->text().trimmed()) {
        ui::warning(QStringLiteral("前后两次新密码输入不同！"));
        return;
    }
    const db::ResultSet stored =
        dm_.conSys.select(QString::fromUtf16(kStoredSql), {{QStringLiteral("userid"), dm_.UserID}});
    // The test for no rows must stand first, because front() on an empty list is undefined. A
    // missing user gives the same message as a wrong old password.
    if (stored.rows.empty() ||
        !core::checkPassword(stored.rows.front().front().toString(), edtoldpsd->text().trimmed()).ok) {
        ui::warning(QStringLiteral("原密码不正确！"));
        return;
    }
    // If the update throws, the success message and accept() are both skipped.
    dm_.conSys.exec(QString::fromUtf16(kUpdateSql), {{QStringLiteral("hash"), core::hashPassword(fresh)},
                                                     {QStringLiteral("userid"), dm_.UserID}});
    ui::information(QStringLiteral("密码修改成功！"));
    accept();
}

void TfrmSYSedtPwd::btn2Click() {
    reject();
}

}  // namespace torva::app
