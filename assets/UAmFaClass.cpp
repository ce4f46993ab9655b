/*
 * Shows the asset classes as a tree linked through idno and pid, with editors for the current row.
 * Its own rules sit in the hook that runs before a row is posted: after the base hook, a new row
 * gets its id, then the walk up the stored parents either yields clsLevel or refuses the row.
 */
#include "assets/UAmFaClass.h"

#include "framework/core/Udm.h"
#include "framework/db/dberror.h"
#include "framework/ui/dbform.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>

namespace torva::assets {

namespace {

constexpr char16_t kParentSql[] = uR"(select pid from Am_FaClass where idno = :idno)";
// The cast makes the maximum numeric: of the ids 9 and 10, text order would pick 9 and give out 10
// a second time. With no classes stored, coalesce turns the null maximum into 0 and the first id
// is 1.
constexpr char16_t kNextIdSql[] = uR"(select coalesce(max(cast(idno as integer)), 0) + 1 from Am_FaClass)";

}  // namespace

TfrmAmFaClass::TfrmAmFaClass(QWidget* parent) : forms::TfrmBaseTree(parent) {
    setObjectName(QStringLiteral("frmAmFaClass"));
    setWindowTitle(QStringLiteral("资产类别设置"));
    SetTreeFields(QStringLiteral("idno"), QStringLiteral("pid"), QStringLiteral("clsNO"));
    tvLeft->setDisplayCaption(QStringLiteral("类别编号"));
    tvLeft->addColumn(QStringLiteral("类别名称"), QStringLiteral("clsName"), 140);

    auto* form = new QFormLayout(pnlMain);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("类别编号："), QStringLiteral("edtclsNO"), &dsMain,
                                QStringLiteral("clsNO"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("类别名称："), QStringLiteral("edtclsName"), &dsMain,
                                QStringLiteral("clsName"));
    ui::addDbCheck(form, QStringLiteral("是否起用"), QStringLiteral("chkenable"), &dsMain,
                   QStringLiteral("enable"));
}

// The level is the depth below the roots: the parent's chain counted on the stored classes. A new
// class gets the next whole number as its id.
void TfrmAmFaClass::qryMainBeforePost() {
    forms::TfrmBaseTree::qryMainBeforePost();
    if (qryMain.state() == db::Dataset::State::Insert &&
        qryMain.value(QStringLiteral("idno")).toString().trimmed().isEmpty())
        qryMain.setValue(
            QStringLiteral("idno"),
            QString::number(core::dm->dbcon.scalar(QString::fromUtf16(kNextIdSql)).toLongLong()));
    int level = 0;
    QString parent = qryMain.value(QStringLiteral("pid")).toString().trimmed();
    // A class with a blank pid keeps level 0, its child ends at 1 and its grandchild at 2; one
    // step deeper reaches 3 and is refused below. The cap also ends the walk when the stored pids
    // form a loop.
    while (!parent.isEmpty() && level < 3) {
        ++level;
        parent = core::dm->dbcon.scalar(QString::fromUtf16(kParentSql), {{QStringLiteral("idno"), parent}})
                     .toString()
                     .trimmed();
    }
    if (level >= 3) {
        qryMain.cancel();
        throw db::RefusedError(QStringLiteral("物料类别层级最多只能设3级！"));
    }
    qryMain.setValue(QStringLiteral("clsLevel"), QString::number(level));
}

}  // namespace torva::assets
