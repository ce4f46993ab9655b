/*
 * Adds the job post's columns and editors to the base grid screen and leaves the rest of the work
 * to TfrmBaseGrid. FormCreate and spdAddClick both run the base version first and then add their
 * part: the categories for the gwlb lookups, and the starting value of a new post.
 */
#include "admin/UHRDuty.h"

#include "framework/lib/UAmPub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QFormLayout>

namespace torva::admin {

namespace {

const QString kCategoryList = QStringLiteral("岗位分类设置");

}  // namespace

TfrmHRDuty::TfrmHRDuty(QWidget* parent) : forms::TfrmBaseGrid(parent), qryGwlb(this) {
    setObjectName(QStringLiteral("frmHRDuty"));
    setWindowTitle(QStringLiteral("岗位设置"));
    gdtv->addColumn(QStringLiteral("岗位编号"), QStringLiteral("gwbh"));
    gdtv->addColumn(QStringLiteral("岗位名称"), QStringLiteral("gwmc"), 120);
    gdtv->addColumn(QStringLiteral("岗位分类"), QStringLiteral("gwlb")).editor = ui::EditorKind::LookupCombo;
    gdtv->addColumn(QStringLiteral("允许使用"), QStringLiteral("sfsy"));

    auto* form = new QFormLayout(pnlMain);
    // The post's key: a post without a number is refused.
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("岗位编号"), QStringLiteral("edtgwbh"), &dsMain,
                                QStringLiteral("gwbh"), true);
    ui::addDbEditor<ui::DbEdit>(form, QStringLiteral("岗位名称"), QStringLiteral("edtgwmc"), &dsMain,
                                QStringLiteral("gwmc"));
    cbbGwlb = ui::addDbEditor<ui::DbLookupCombo>(form, QStringLiteral("岗位分类"), QStringLiteral("cbbgwlb"),
                                                 &dsMain, QStringLiteral("gwlb"));
    ui::addDbCheck(form, QStringLiteral("允许使用"), QStringLiteral("chksfsy"), &dsMain,
                   QStringLiteral("sfsy"));
    ui::addDbEditor<ui::DbMemo>(form, QStringLiteral("备注信息"), QStringLiteral("edtbzxx"), &dsMain,
                                QStringLiteral("bzxx"))
        ->setMaximumHeight(80);
}

void TfrmHRDuty::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    lib::LoadGenQuery(qryGwlb, kCategoryList);
    // One loaded list serves both the combo on the panel and the gwlb column of the grid, so the
    // two show the same categories.
    ui::showLookupItems(qryGwlb, cbbGwlb, gdtv, QStringLiteral("gwlb"));
}

void TfrmHRDuty::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // A new post starts as allowed for use. The test skips this when the base's add has left no
    // row in edit.
    if (qryMain.editing())
        qryMain.setValue(QStringLiteral("sfsy"), QStringLiteral("1"));
}

}  // namespace torva::admin
