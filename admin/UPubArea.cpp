/*
 * Configures a base tree form for areas: the constructor names the key, parent and label fields,
 * adds a name column beside the code, and binds two editors to the current record through dsMain.
 */
#include "admin/UPubArea.h"

#include "framework/ui/dbform.h"
#include "framework/ui/treeview.h"

#include <QFormLayout>

namespace torva::admin {

TfrmPubArea::TfrmPubArea(QWidget* parent) : forms::TfrmBaseTree(parent) {
    setObjectName(QStringLiteral("frmPubArea"));
    setWindowTitle(QStringLiteral("地区资料维护"));
    // A row whose PID equals another row's ID is placed below that row.
    SetTreeFields(QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("Areaid"));
    tvLeft->setDisplayCaption(QStringLiteral("地区代号"));
    tvLeft->addColumn(QStringLiteral("地区名称"), QStringLiteral("areaname"), 120);
    TreeEditable = true;

    auto* form = new QFormLayout(pnlMain);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("地区代号："), QStringLiteral("edtareaid"), &dsMain,
                                QStringLiteral("areaid"));
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("地区名称："), QStringLiteral("edtareaname"), &dsMain,
                                QStringLiteral("areaname"));
}

}  // namespace torva::admin
