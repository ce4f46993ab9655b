/*
 * Builds the connection form in code, fills it from the data module's link values whenever it is
 * shown, and acts on its three buttons. Testing opens a temporary connection from the edits and
 * leaves the module's own connections alone. Accepting only writes the configuration, so whoever
 * ran the dialog has to check Confirmed and then call ReadSettings before the module uses the new
 * values.
 */
#include "framework/core/UDBlink.h"
#include "framework/ui/layouthelpers.h"

#include "framework/core/Udm.h"
#include "framework/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::core {

namespace {

using ui::addButton;

QLineEdit* addEdit(QFormLayout* form, const QString& label, const QString& name) {
    return ui::addEdit(form, label, name);
}

}  // namespace

// The module is kept by reference and must outlive the dialog. The widgets belong to their Qt
// parents and need no deletion here.
TfrmDBlink::TfrmDBlink(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmDBlink"));
    setWindowTitle(QStringLiteral("数据链接设置"));
    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(QStringLiteral("为了正常使用系统，必须在第一次启动时设定数据库的链接："), this);
    notice->setStyleSheet(QStringLiteral("color: red"));
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto* formHost = new QWidget(this);
    auto* form = new QFormLayout(formHost);
    edtIP = addEdit(form, QStringLiteral("服务器："), QStringLiteral("edtIP"));
    edtsys = addEdit(form, QStringLiteral("系统数据库："), QStringLiteral("edtsys"));
    edtBIZ = addEdit(form, QStringLiteral("业务数据库："), QStringLiteral("edtBIZ"));
    edtUserid = addEdit(form, QStringLiteral("用户名："), QStringLiteral("edtUserid"));
    edtPwd = addEdit(form, QStringLiteral("密码："), QStringLiteral("edtPwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    layout->addWidget(formHost);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnTest = addButton(buttons, QStringLiteral("测试链接"), QStringLiteral("btnTest"));
    btnOK = addButton(buttons, QStringLiteral("确定"), QStringLiteral("btnOK"));
    btnCancel = addButton(buttons, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(btnTest, &QPushButton::clicked, this, &TfrmDBlink::btnTestClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDBlink::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDBlink::btnCancelClick);
    // Taken last, when the layout holds all its widgets, so the hint covers them. The width is at
    // least 420; the 0 leaves the height to the hint.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void TfrmDBlink::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Text typed but not accepted in an earlier showing is overwritten. Only the two database names
// have fallbacks; an unset server, login or password shows as empty.
void TfrmDBlink::FormShow() {
    edtIP->setText(dm_.LinkIP);
    edtsys->setText(dm_.LinkSysDB.isEmpty() ? QStringLiteral("REZOZO") : dm_.LinkSysDB);
    edtBIZ->setText(dm_.LinkBizDB.isEmpty() ? QStringLiteral("ZIVIR") : dm_.LinkBizDB);
    edtUserid->setText(dm_.LinkUser);
    edtPwd->setText(dm_.LinkPassword);
}

void TfrmDBlink::btnTestClick() {
    // Only the system database is tried; the business name is not tested.
    db::ConnectionSettings settings =
        dm_.linkSettings(edtIP->text(), edtsys->text(), edtsys->text(), edtUserid->text(), edtPwd->text());
    settings.withOther = false;
    bool ok = false;
    // The probe lives only inside this block, so it is gone before the result message appears. A
    // DbError merely counts as failure; its text is not shown.
    try {
        db::Connection probe(db::Database::System);
        probe.open(settings);
        ok = probe.isOpen();
    } catch (const db::DbError&) {
        ok = false;
    }
    if (ok)
        ui::information(QStringLiteral("测试连接成功!"));
    else
        ui::warning(QStringLiteral("测试连接失败，请重新设置!"));
}

// Only the password is checked, and the trimming serves the check alone: three spaces are refused,
// while " a " is written with its spaces. A refusal leaves the dialog open and writes nothing.
void TfrmDBlink::btnOKClick() {
    if (edtPwd->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("密码不能为空!"));
        return;
    }
    dm_.WriteLinkSettings(edtIP->text(), edtsys->text(), edtBIZ->text(), edtUserid->text(), edtPwd->text());
    Confirmed = true;
    accept();
}

// Escape or the window's close button does not pass through here; Confirmed then keeps its value,
// false on a new dialog.
void TfrmDBlink::btnCancelClick() {
    Confirmed = false;
    reject();
}

}  // namespace torva::core
