/*
 * Edits a list of short texts, each with a code, a description and a category, in a grid with
 * bound editors beside it. Loading and saving are left to the grid base; this class adds the
 * columns, the editors and, when the form is shown, the category names.
 */
#include "finance/UFIUsuallyDocket.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace torva::finance {

namespace {

constexpr char16_t kCategoriesSql[] = uR"(select code, codename from pub_BaseData where ctype = '摘要类别')";

}  // namespace

TfrmFIUsuallyDocket::TfrmFIUsuallyDocket(QWidget* parent) : forms::TfrmBaseGrid(parent), qryCtype(this) {
    setObjectName(QStringLiteral("frmFIUsuallyDocket"));
    setWindowTitle(QStringLiteral("常用摘要"));

    gdtv->addColumn(QStringLiteral("代码"), QStringLiteral("code"), 80);
    gdtv->addColumn(QStringLiteral("描述"), QStringLiteral("cdesc"), 240);
    gdtv->addColumn(QStringLiteral("类别"), QStringLiteral("ctype"), 90);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    dbedtCode = block.add<ui::DbEdit>(0, 0, QStringLiteral("代码"), QStringLiteral("code"), true);
    dbedtCode->keyField = true;
    dblcbCtype = block.add<ui::DbLookupCombo>(0, 1, QStringLiteral("类别"), QStringLiteral("ctype"));
    dbedtCdesc = block.add<ui::DbEdit>(1, 0, QStringLiteral("描述"), QStringLiteral("cdesc"), false, 2);
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();
}

void TfrmFIUsuallyDocket::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // The categories must be loaded before showLookupItems, which gives them to the combo and to
    // the grid's ctype column together, so both show a code under the same name.
    dm().OpenBizQuery(QString::fromUtf16(kCategoriesSql), qryCtype);
    ui::showLookupItems(qryCtype, dblcbCtype, gdtv, QStringLiteral("ctype"));
}

}  // namespace torva::finance
