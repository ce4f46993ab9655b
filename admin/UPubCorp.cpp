/*
 * Edits the companies through the base form's grid and panel, and replaces a typed company
 * password with its hash before the row is posted. The constructor hooks the start of an edit or
 * insert to remember the password as it was read. qryMainBeforePost compares the field with that
 * copy to tell a new password from an untouched one, so both hooks must run before any post.
 */
#include "admin/UPubCorp.h"

#include "framework/core/Udm.h"
#include "framework/core/passwords.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QLineEdit>

namespace torva::admin {

namespace {

constexpr char16_t kServerTimeSql[] = uR"(select getdate() as dtime)";

}  // namespace

TfrmPubCorp::TfrmPubCorp(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubCorp"));
    setWindowTitle(QStringLiteral("公司信息"));
    // The password has no column here, so the stored hash does not appear in the list. The fields
    // missing from this table can be seen only in the panel.
    for (const auto& [caption, field] : {std::pair{u"公司代号", u"compid"},
                                         {u"简称", u"shortname"},
                                         {u"全称", u"longname"},
                                         {u"地址", u"addr"},
                                         {u"电话", u"tel"},
                                         {u"负责人", u"director"},
                                         {u"税务登记号", u"uninum"},
                                         {u"使用否", u"useing"}})
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field));

    auto* form = new QFormLayout(pnlMain);
    ui::DataSource* ds = &dsMain;
    edtCompID = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("代码："), QStringLiteral("edtcompid"), ds,
                                            QStringLiteral("compid"), true);
    // The limit is in the editor only; it keeps a typed code to two characters.
    edtCompID->setMaxLength(2);
    edtCompID->keyField = true;  // factories and every company-owned row refer to it
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("简称："), QStringLiteral("edtshortname"), ds,
                                QStringLiteral("shortname"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("全称："), QStringLiteral("edtlongname"), ds,
                                QStringLiteral("longname"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("营业地址："), QStringLiteral("edtaddr"), ds,
                                QStringLiteral("addr"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("发票地址："), QStringLiteral("edtinvaddr"), ds,
                                QStringLiteral("invaddr"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("电话："), QStringLiteral("edttel"), ds,
                                QStringLiteral("tel"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("传真："), QStringLiteral("edtfax"), ds,
                                QStringLiteral("fax"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("联系人："), QStringLiteral("edtcontack"), ds,
                                QStringLiteral("contack"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("联系电话："), QStringLiteral("edtcmotel"), ds,
                                QStringLiteral("cmotel"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("手   机："), QStringLiteral("edtcbbcall"), ds,
                                QStringLiteral("cbbcall"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("负责人："), QStringLiteral("edtdirector"), ds,
                                QStringLiteral("director"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("联系电话："), QStringLiteral("edtdmotel"), ds,
                                QStringLiteral("dmotel"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("手   机："), QStringLiteral("edtdbbcall"), ds,
                                QStringLiteral("dbbcall"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("税务登记号："), QStringLiteral("edtuninum"), ds,
                                QStringLiteral("uninum"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("代号："), QStringLiteral("edtgcustid"), ds,
                                QStringLiteral("gcustid"));
    edtPwd = ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("密码："), QStringLiteral("edtpwd"), ds,
                                         QStringLiteral("pwd"));
    // The editor is bound to pwd like any other, so for a saved row it holds the hash, shown as
    // dots. Leaving it alone therefore posts the same value again.
    edtPwd->setEchoMode(QLineEdit::Password);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("税率："), QStringLiteral("edttaxrad"), ds,
                                QStringLiteral("taxrad"));
    ui::addDbCheck(form, QStringLiteral("使用否："), QStringLiteral("chkuseing"), ds,
                   QStringLiteral("useing"));

    // This must be taken before the user can type. Once the field has changed, the value that was
    // read is no longer there to compare with.
    qryMain.beforeEdit.add([this](db::Dataset& d) { storedPwd_ = d.value(QStringLiteral("pwd")); });
    // A new row has no earlier password. Without this reset, the value remembered from the last
    // edited row would be compared with what is typed for the new company.
    qryMain.beforeInsert.add([this](db::Dataset&) { storedPwd_ = QVariant(); });
}

void TfrmPubCorp::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base method may leave the dataset without an open insert, and then the focus stays where
    // it is.
    if (qryMain.editing())
        edtCompID->setFocus();
}

// The company code is the row's key, so the login company is not stamped over it: only who
// changed the row and when.
void TfrmPubCorp::qryMainBeforePost() {
    // Field values are set only while an edit or insert is open.
    if (!qryMain.editing())
        return;
    // Three cases follow. An emptied editor clears the field, so no hash of an empty text is
    // stored. A value equal to storedPwd_ is posted as it stands; hashing it again would turn the
    // hash of "abc" into a hash of that hash, and "abc" would no longer match. Any other text is
    // hashed, unless it already has the form of an Argon2 hash.
    const db::Field pwd = qryMain.fieldByName(QStringLiteral("pwd"));
    const QString typed = pwd.asString();
    if (typed.isEmpty())
        pwd.clear();
    else if (pwd.value() != storedPwd_ && !typed.startsWith(QLatin1String("$argon2")))
        pwd.setValue(core::hashPassword(typed));  // a hash made by a save that then failed stays
    qryMain.setValue(QStringLiteral("updid"), dm().UserID);
    // The time comes from the database server, so rows changed on different workstations carry
    // times from one clock.
    qryMain.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
}

}  // namespace torva::admin
