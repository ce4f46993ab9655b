/*
 * Builds a form whose grid and editor block both work on the base form's main dataset, so the row
 * picked in the grid is the one the editors show. The constructor lays out the query boxes, grid
 * columns and bound editors; FormCreate then loads the number format list into a dataset of its
 * own and hands it to the combo and the grid. A query click assembles the select from the filled
 * boxes and opens it into qryMain.
 */
#include "admin/UWnYjxmlb.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// The always-true condition lets each optional filter be appended as " and ..." whether or not
// another one precedes it; the leading spaces keep the joined pieces apart.
constexpr char16_t kCategoriesSql[] = uR"(select * from Wn_Yjxmlb where 1 = 1)";
constexpr char16_t kCodeCondition[] = uR"( and lbbm = :lbbm)";
constexpr char16_t kNameCondition[] = uR"( and lbmc like :lbmc)";
constexpr char16_t kOrder[] = uR"( order by lbbm)";

}  // namespace

TfrmWnYjxmlb::TfrmWnYjxmlb(QWidget* parent) : forms::TfrmBaseGrid(parent), qryBhgs(this) {
    setObjectName(QStringLiteral("frmWnYjxmlb"));
    setWindowTitle(QStringLiteral("预警项目类别设置"));

    // Assumes the base form gave pnlQry a QHBoxLayout; the cast is unchecked, so a different
    // layout there would break this form.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtLbbm = new QLineEdit(pnlQry);
    edtLbbm->setObjectName(QStringLiteral("edtLbbm"));
    edtLbmc = new QLineEdit(pnlQry);
    edtLbmc->setObjectName(QStringLiteral("edtLbmc"));
    // Counting up from 0 puts the four widgets in this order ahead of whatever the layout already
    // holds.
    int at = 0;
    for (QWidget* w : {static_cast<QWidget*>(new QLabel(QStringLiteral("类别编码"), pnlQry)),
                       static_cast<QWidget*>(edtLbbm),
                       static_cast<QWidget*>(new QLabel(QStringLiteral("类别名称"), pnlQry)),
                       static_cast<QWidget*>(edtLbmc)})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"项目类别编码", u"lbbm", 90},
                      {u"类别名称", u"lbmc", 140},
                      {u"关键字前缀", u"gjzqz", 80},
                      {u"流水号位数", u"lshw", 70},
                      {u"编号格式", u"bhgs", 110},
                      {u"备注信息", u"bzxx", 200}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("dbedt"));
    dbedtLbbm = block.add<ui::DbEdit>(0, 0, QStringLiteral("项目类别编码"), QStringLiteral("lbbm"), true);
    dbedtLbbm->keyField = true;
    dbedtLbmc = block.add<ui::DbEdit>(0, 1, QStringLiteral("类别名称"), QStringLiteral("lbmc"), true);
    dbedtGjzqz = block.add<ui::DbEdit>(1, 0, QStringLiteral("关键字前缀"), QStringLiteral("gjzqz"));
    dbcbbLshw = block.add<ui::DbComboBox>(1, 1, QStringLiteral("流水号位数"), QStringLiteral("lshw"));
    dbcbbLshw->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    dblcbBhgs = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("项目编号格式"), QStringLiteral("bhgs"));
    dbedtBzxx = block.add<ui::DbEdit>(3, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();
}

void TfrmWnYjxmlb::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    // The list has to be loaded before it is handed on, and the combo and grid columns it goes to
    // already exist from the constructor.
    lib::LoadBaseData(qryBhgs, QStringLiteral("预警关键字编号格式"));
    ui::showLookupItems(qryBhgs, dblcbBhgs, gdtv, QStringLiteral("bhgs"));
}

// A code is compared whole, a name as contained.
void TfrmWnYjxmlb::spdQueryClick() {
    // Code "01" and name "A" give "... where 1 = 1 and lbbm = :lbbm and lbmc like :lbmc order by
    // lbbm" with lbmc bound as "%A%"; two blank boxes list the whole table.
    QString sql = QString::fromUtf16(kCategoriesSql);
    db::Params params;
    if (const QString code = edtLbbm->text().trimmed(); !code.isEmpty()) {
        sql += QString::fromUtf16(kCodeCondition);
        params.set(QStringLiteral("lbbm"), code);
    }
    if (const QString name = edtLbmc->text().trimmed(); !name.isEmpty()) {
        sql += QString::fromUtf16(kNameCondition);
        params.set(QStringLiteral("lbmc"), QString(QLatin1Char('%') + name + QLatin1Char('%')));
    }
    dm().OpenBizQuery(sql + QString::fromUtf16(kOrder), qryMain, params);
    // The buttons change only when the dataset really opened, while auto edit is switched off
    // either way.
    if (qryMain.active())
        SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

}  // namespace torva::admin
