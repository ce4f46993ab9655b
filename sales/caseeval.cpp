/*
 * Builds the read-only line pages of the case evaluation screens and ties their datasets to a
 * master row. A screen first creates a page with caseLinesPage or one of the add functions, then
 * calls bindCaseLines with the statement for the same dataset; neither step opens it, which is
 * left to the screen. Column widths are read and saved under the screen's caption plus a suffix
 * for each grid.
 */
#include "sales/caseeval.h"

#include "framework/core/Udm.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

constexpr char16_t kFlagSql[] = uR"(select EvFlag from Sd_Order_Prediction where ordid = :ordid)";

}  // namespace

ui::GridTableView* caseLinesPage(QTabWidget* tabs, const QString& objectName, const QString& title,
                                 db::Dataset& lines, std::initializer_list<CaseColumn> columns) {
    auto* page = new QWidget(tabs);
    page->setObjectName(objectName);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ui::Grid(page);
    ui::GridTableView* view = grid->view();
    // Drops the two-letter "ts" prefix of the page name: "tsCostMx" gives the view "gdtvCostMx".
    // Page names therefore need a prefix of exactly two characters.
    view->setObjectName(QStringLiteral("gdtv") + objectName.mid(2));
    view->setDataset(&lines);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const CaseColumn& c : columns)
        view->addColumn(QString::fromUtf16(c.caption), QString::fromLatin1(c.field), c.width).readOnly = true;
    layout->addWidget(grid);
    tabs->addTab(page, title);
    return view;
}

void bindCaseLines(core::Tdm& dm, db::Dataset& lines, const QString& sql, db::Dataset& master,
                   const QString& masterField) {
    lines.setConnection(&dm.dbcon);
    lines.setSQL(sql);
    lines.setReadOnly(true);
    // The parameter is always called ordid, while masterField may differ, so a statement must use
    // :ordid even where its column is OrderID.
    lines.setMaster(&master, {{QStringLiteral("ordid"), masterField}});
}

void readCaseLayouts(core::Tdm& dm, const QString& caption, const CaseLayouts& grids) {
    for (const auto& [view, suffix] : grids) dm.ReadColWidths(*view, caption + suffix);
}

bool saveFocusedCaseLayout(core::Tdm& dm, const QString& caption, const CaseLayouts& grids) {
    // Stops at the first grid with the focus; false tells the caller to save its own main grid
    // instead.
    for (const auto& [view, suffix] : grids)
        if (view->hasFocus()) {
            dm.SaveColWidths(*view, caption + suffix);
            return true;
        }
    return false;
}

QString CaseFlagNow(core::Tdm& dm, const QString& ordid) {
    // Asks the database on every call and keeps no copy, so call it right before acting on the
    // state.
    return dm.dbcon.scalar(QString::fromUtf16(kFlagSql), {{QStringLiteral("ordid"), ordid}})
        .toString()
        .trimmed();
}

ui::GridTableView* addCaseGoodsPage(QTabWidget* tabs, db::Dataset& lines) {
    return caseLinesPage(tabs, QStringLiteral("tsGoodsMx"), QStringLiteral("预估出货明细"), lines,
                         {{u"销售年月", "yymm", 70},
                          {u"砼强度", "tqd", 70},
                          {u"方量", "qty", 80},
                          {u"单价", "price", 70},
                          {u"金额", "amt", 90}});
}

ui::GridTableView* addCasePaysPage(QTabWidget* tabs, db::Dataset& lines) {
    return caseLinesPage(tabs, QStringLiteral("tsPayMx"), QStringLiteral("预估付款明细"), lines,
                         {{u"销售年月", "yymm", 70},
                          {u"付款年月", "pyymm", 70},
                          {u"付款日", "pDate", 60},
                          {u"付款比例(%)", "pRate", 80},
                          {u"付款金额", "pamt", 90}});
}

ui::GridTableView* addCaseHistoryPage(QTabWidget* tabs, db::Dataset& lines) {
    return caseLinesPage(tabs, QStringLiteral("tsPredHistory"), QStringLiteral("评估历史"), lines,
                         {{u"送审次数", "EvTime", 60},
                          {u"状态", "EvFlag", 50},
                          {u"评估意见", "perMemo", 240},
                          {u"评估人员", "PreMan", 80},
                          {u"评估时间", "Pretime", 140}});
}

}  // namespace torva::sales
