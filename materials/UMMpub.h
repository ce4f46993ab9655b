#pragma once
// What the raw-material screens share: the grid columns and edit blocks of their layouts, the
// closed-month rule of the stock documents and the money rounding of the purchase amounts.
#include "framework/ui/dbform.h"

#include <QDateTime>
#include <initializer_list>
#include <tuple>

namespace torva::materials {

using ColumnSpec = std::tuple<const char16_t*, const char16_t*, int>;  // caption, field, width

// Adds the columns to the grid in order.
void addColumns(ui::GridTableView* grid, std::initializer_list<ColumnSpec> columns);

// Labelled editors of source in rows of pairsPerRow label-editor pairs on page.
ui::EditorGrid editorBlock(QWidget* page, ui::DataSource& source, int pairsPerRow = 2);

// The refusal of a change to a stock document of a closed month.
inline constexpr char16_t kMonthClosed[] = u"已经关帐，不允许再编辑！";

// A month is closed for a plant when a SYS_CloseAccount row of that plant and month has closed
// '1', whatever its subsystem code. Then no stock document dated in that month may be saved or
// deleted. An invalid date is in no closed month.
bool monthClosed(const QString& factid, const QDateTime& date);

// The current row of a dataset as stored, whatever its edit buffer holds; a new row has no stored
// values.
class StoredRow {
public:
    explicit StoredRow(db::Dataset& dataset) : dataset_(dataset) {}
    QVariant value(const QString& field) const;

private:
    db::Dataset& dataset_;
};

// An amount of money: two decimals, halves away from zero.
double money(double amount);

}  // namespace torva::materials
