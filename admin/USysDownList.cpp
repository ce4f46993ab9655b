/*
 * Feeds the grid columns and the bound editors from one table of captions and field names, so a
 * field added there turns up in both, and completes each changed row in qryMainBeforePost on its
 * way to the database.
 */
#include "admin/USysDownList.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace torva::admin {

namespace {

// The time is taken from the database server, so stamps do not depend on how a workstation's clock
// is set.
constexpr char16_t kServerTimeSql[] = uR"(select getdate())";

}  // namespace

TfrmSysDownList::TfrmSysDownList(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmSysDownList"));
    setWindowTitle(QStringLiteral("系统下拉列表设置"));
    const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"列表类型", u"djlx"},      {u"字段1名称", u"fld1Name"},    {u"字段1标题", u"fld1Caption"},
        {u"字段2名称", u"fld2Name"}, {u"字段2标题", u"fld2Caption"}, {u"参数1名称", u"par1Name"},
        {u"参数2名称", u"par2Name"}, {u"附加条件", u"Cwhere"},       {u"数据表名称", u"tabName"}};
    for (const auto& [caption, field] : columns)
        gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    int at = 0;
    for (const auto& [caption, field] : columns) {
        const QString name = QString::fromUtf16(field);
        // The two long texts get memos on fixed rows, Cwhere on row 5 and tabName on row 6,
        // because the comparison adds 0 or 1. They skip the counter, so the seven short fields
        // fill rows 0 to 3 in pairs: par2Name has at = 6 and lands on row 3, column 0.
        if (name == QLatin1String("Cwhere") || name == QLatin1String("tabName")) {
            block.add<ui::DbMemo>(5 + (name == QLatin1String("tabName")), 0, QString::fromUtf16(caption),
                                  name, false, 2);
            continue;
        }
        auto* edit = block.add<ui::DbEdit>(at / 2, at % 2, QString::fromUtf16(caption), name, at == 0);
        if (at == 0)
            edit->keyField = true;
        ++at;
    }
    block.stretchEditorColumns();
    panel->addWidget(editors);
    panel->addStretch();
}

// A new list belongs to the login company; every post names who changed it and when. The base
// stamping runs last, so the stored stamps are its own.
void TfrmSysDownList::qryMainBeforePost() {
    if (qryMain.editing()) {
        // An edited list keeps the company it was created for.
        if (qryMain.state() == db::Dataset::State::Insert)
            qryMain.setValue(QStringLiteral("compid"), dm().CompID);
        qryMain.setValue(QStringLiteral("updid"), dm().UserID);
        qryMain.setValue(QStringLiteral("updtime"), dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql)));
    }
    forms::TfrmBaseGrid::qryMainBeforePost();
}

}  // namespace torva::admin
