/*
 * Maintains the alert items of Wn_Yjxmbm on top of the base grid form, which supplies qryMain,
 * dsMain, the query panel and the grid. The constructor adds two search fields, the grid's columns
 * and an editor block bound to dsMain, so the editors follow the same data as the form. FormCreate
 * then loads the categories for the combo, and spdQueryClick builds the statement from the search
 * fields and opens qryMain with it.
 */
#include "admin/UWnYjxmBm.h"

#include "framework/core/Udm.h"
#include "framework/lib/UAmPub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// The condition that is true for every row lets each later part start with and, whichever of them
// are used.
constexpr char16_t kItemsSql[] = uR"(select * from Wn_Yjxmbm where 1 = 1)";
constexpr char16_t kCodeCondition[] = uR"( and xmbm = :xmbm)";
constexpr char16_t kNameCondition[] = uR"( and xmmc like :xmmc)";
constexpr char16_t kOrder[] = uR"( order by xmbm)";

}  // namespace

TfrmWnYjxmBm::TfrmWnYjxmBm(QWidget* parent) : forms::TfrmBaseGrid(parent), qryLbbm(this) {
    setObjectName(QStringLiteral("frmWnYjxmBm"));
    setWindowTitle(QStringLiteral("预警项目编码"));

    // The cast is unchecked and relies on the base form giving pnlQry a horizontal box layout; if
    // that layout changes, this line must change with it.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtXmbm = new QLineEdit(pnlQry);
    edtXmbm->setObjectName(QStringLiteral("edtXmbm"));
    edtXmmc = new QLineEdit(pnlQry);
    edtXmmc->setObjectName(QStringLiteral("edtXmmc"));
    int at = 0;
    // The casts give the list one element type, without which the loop would not compile.
    // Inserting at 0, 1, 2 and 3 puts the search fields, in this order, before what the base form
    // has already placed there.
    for (QWidget* w : {static_cast<QWidget*>(new QLabel(QStringLiteral("项目编码"), pnlQry)),
                       static_cast<QWidget*>(edtXmbm),
                       static_cast<QWidget*>(new QLabel(QStringLiteral("项目名称"), pnlQry)),
                       static_cast<QWidget*>(edtXmmc)})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"类别编码", u"lbbm", 80},
                      {u"项目编码", u"xmbm", 80},
                      {u"项目名称", u"xmmc", 140},
                      {u"项目意义", u"xmyy", 160},
                      {u"关键字段名称", u"KeyFieldName", 90},
                      {u"排序方法", u"OrderField", 90},
                      {u"是否可见", u"sfkj", 60},
                      {u"是否强制订购", u"sfqz", 80},
                      {u"是否可以发送短信", u"sfdx", 100}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    // Every editor added through block is bound to a field of dsMain by the field name given, so a
    // renamed column must be changed here as well as in the grid's columns.
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    dblcbLbbm = block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("类别编码"), QStringLiteral("lbbm"), true);
    dbedtXmbm = block.add<ui::DbEdit>(0, 1, QStringLiteral("项目编码"), QStringLiteral("xmbm"), true);
    dbedtXmbm->keyField = true;
    dbedtXmmc = block.add<ui::DbEdit>(1, 0, QStringLiteral("项目名称"), QStringLiteral("xmmc"), true, 2);
    dbedtXmyy = block.add<ui::DbEdit>(2, 0, QStringLiteral("项目意义"), QStringLiteral("xmyy"), false, 2);
    dbmmoJslj = block.add<ui::DbMemo>(3, 0, QStringLiteral("计算逻辑描述"), QStringLiteral("jslj"), false, 2);
    dbmmoTsql = block.add<ui::DbMemo>(4, 0, QStringLiteral("预警信息输出SQL(查询语句)"),
                                      QStringLiteral("tsql"), false, 2);
    dbedtKeyFieldName =
        block.add<ui::DbEdit>(5, 0, QStringLiteral("关键字段名称"), QStringLiteral("KeyFieldName"));
    dbedtOrderField = block.add<ui::DbEdit>(5, 1, QStringLiteral("排序方法"), QStringLiteral("OrderField"));
    dbchkSfkj = block.addCheck(6, 0, QStringLiteral("允许订购"), QStringLiteral("sfkj"));
    dbchkSfqz = block.addCheck(6, 1, QStringLiteral("是否强制订购"), QStringLiteral("sfqz"));
    dbchkSfdx = block.addCheck(7, 0, QStringLiteral("是否可以发送短信"), QStringLiteral("sfdx"));
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();
}

void TfrmWnYjxmBm::FormCreate() {
    // The base part runs first, so the form is set up before the category list is added.
    forms::TfrmBaseGrid::FormCreate();
    // Fills qryLbbm with the pick list of this name, which the next call hands to the combo; the
    // order of the two cannot be swapped.
    lib::LoadGenQuery(qryLbbm, QStringLiteral("预警项目类别"));
    ui::showLookupItems(qryLbbm, dblcbLbbm, nullptr, {});
}

// A code is compared whole, a name as contained.
void TfrmWnYjxmBm::spdQueryClick() {
    // With both fields blank the whole table is listed. Code A01 with name 库存 gives where 1 = 1
    // and xmbm = :xmbm and xmmc like :xmmc, bound to A01 and %库存%. The typed text goes in as
    // parameters only, so a quote in a name does not break the statement.
    QString sql = QString::fromUtf16(kItemsSql);
    db::Params params;
    if (const QString code = edtXmbm->text().trimmed(); !code.isEmpty()) {
        sql += QString::fromUtf16(kCodeCondition);
        params.set(QStringLiteral("xmbm"), code);
    }
    if (const QString name = edtXmmc->text().trimmed(); !name.isEmpty()) {
        sql += QString::fromUtf16(kNameCondition);
        params.set(QStringLiteral("xmmc"), QString(QLatin1Char('%') + name + QLatin1Char('%')));
    }
    // The order clause is joined last because the conditions have to stand before it.
    dm().OpenBizQuery(sql + QString::fromUtf16(kOrder), qryMain, params);
    // If the query did not open there is nothing to browse, and the buttons keep their state.
    if (qryMain.active())
        SetBrowseButtons();
    // Set again after each query, opened or not, so that typing in an editor does not by itself
    // put a row into edit.
    dsMain.setAutoEdit(false);
}

}  // namespace torva::admin
