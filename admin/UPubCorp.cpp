#include "admin/UPubCorp.h"

#include "framework/core/Udm.h"
#include "framework/core/passwords.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>
#include <QLineEdit>

namespace torva::admin {

namespace {

constexpr char16_t kServerTimeSql[] = uR"(select getdate() as dtime)";

template <class Editor>
Editor* addField(QFormLayout* form, ui::DataSource* source, const QString& label, const QString& field,
                 bool required = false) {
    auto* editor = new Editor(form->parentWidget());
    editor->setObjectName(QStringLiteral("edt") + field);
    editor->bind(source, field);
    if (required)
        editor->setProperty("Tag", 1);
    form->addRow(label, editor);
    return editor;
}

}  // namespace

TfrmPubCorp::TfrmPubCorp(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmPubCorp"));
    setWindowTitle(QStringLiteral("公司信息"));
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
    edtCompID = addField<ui::DbEdit>(form, ds, QStringLiteral("代码："), QStringLiteral("compid"), true);
    edtCompID->setMaxLength(2);
    addField<ui::DbEdit>(form, ds, QStringLiteral("简称："), QStringLiteral("shortname"), true);
    addField<ui::DbEdit>(form, ds, QStringLiteral("全称："), QStringLiteral("longname"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("营业地址："), QStringLiteral("addr"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("发票地址："), QStringLiteral("invaddr"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("电话："), QStringLiteral("tel"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("传真："), QStringLiteral("fax"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("联系人："), QStringLiteral("contack"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("联系电话："), QStringLiteral("cmotel"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("手   机："), QStringLiteral("cbbcall"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("负责人："), QStringLiteral("director"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("联系电话："), QStringLiteral("dmotel"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("手   机："), QStringLiteral("dbbcall"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("税务登记号："), QStringLiteral("uninum"));
    addField<ui::DbEdit>(form, ds, QStringLiteral("代号："), QStringLiteral("gcustid"));
    edtPwd = addField<ui::DbEdit>(form, ds, QStringLiteral("密码："), QStringLiteral("pwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    addField<ui::DbEdit>(form, ds, QStringLiteral("税率："), QStringLiteral("taxrad"));
    auto* useing = new ui::DbCheckBox(QStringLiteral("使用否："), pnlMain);
    useing->setObjectName(QStringLiteral("chkuseing"));
    useing->bind(ds, QStringLiteral("useing"));
    form->addRow(useing);

    qryMain.beforeEdit.add([this](db::Dataset& d) { storedPwd_ = d.value(QStringLiteral("pwd")); });
    qryMain.beforeInsert.add([this](db::Dataset&) { storedPwd_ = QVariant(); });
}

void TfrmPubCorp::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.editing())
        edtCompID->setFocus();
}

// The company code is the row's key, so the login company is not stamped over it: only who
// changed the row and when.
void TfrmPubCorp::qryMainBeforePost() {
    if (!qryMain.editing())
        return;
    const db::Field pwd = qryMain.fieldByName(QStringLiteral("pwd"));
    const QString typed = pwd.asString();
    if (typed.isEmpty())
        pwd.clear();
    else if (pwd.value() != storedPwd_)
        pwd.setValue(core::hashPassword(typed));
    qryMain.setValue(QStringLiteral("updid"), dm().UserID);
    qryMain.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
}

}  // namespace torva::admin
