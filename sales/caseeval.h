#pragma once
// What the case evaluation screens share: read-only line pages bound to the current case, and
// the re-read of a case's submission state.
#include "framework/db/dataset.h"

#include <initializer_list>
#include <utility>
#include <vector>

class QTabWidget;

namespace torva::core {
class Tdm;
}
namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

struct CaseColumn {
    const char16_t* caption;
    const char* field;
    int width;
};

// A page of tabs holding a read-only grid over lines; the lines follow master through :ordid
// bound to the master's field.
ui::GridTableView* caseLinesPage(QTabWidget* tabs, const QString& objectName, const QString& title,
                                 db::Dataset& lines, std::initializer_list<CaseColumn> columns);
void bindCaseLines(core::Tdm& dm, db::Dataset& lines, const QString& sql, db::Dataset& master,
                   const QString& masterField);

// The column layouts of a screen's line grids, each keyed by the screen's caption and its suffix.
using CaseLayouts = std::vector<std::pair<ui::GridTableView*, QString>>;
void readCaseLayouts(core::Tdm& dm, const QString& caption, const CaseLayouts& grids);
// Saves the layout of the grid that has the focus; false when none of them has it.
bool saveFocusedCaseLayout(core::Tdm& dm, const QString& caption, const CaseLayouts& grids);

// EvFlag of case ordid as it stands in the database now ('0', '1', '2'; empty when missing).
QString CaseFlagNow(core::Tdm& dm, const QString& ordid);

// The case lines both screens show: deliveries, payments and the evaluation history.
constexpr char16_t kCaseGoodsSql[] =
    uR"(select yymm, tqd, qty, price, amt from Sd_Order_GoodsMx where OrderID = :ordid order by yymm, tqd)";
constexpr char16_t kCasePaysSql[] =
    uR"(select yymm, pyymm, pDate, pRate, pamt from Sd_Order_PayMx where OrderID = :ordid order by yymm, pyymm)";
constexpr char16_t kCaseHistorySql[] =
    uR"(select EvTime, EvFlag, perMemo, PreMan, Pretime from Sd_Order_Pred_History where OrdID = :ordid
order by EvTime, id)";
ui::GridTableView* addCaseGoodsPage(QTabWidget* tabs, db::Dataset& lines);
ui::GridTableView* addCasePaysPage(QTabWidget* tabs, db::Dataset& lines);
ui::GridTableView* addCaseHistoryPage(QTabWidget* tabs, db::Dataset& lines);

}  // namespace torva::sales
