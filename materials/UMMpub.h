#pragma once
// What the raw-material screens share: the edit blocks of their layouts, the closed-month rule of
// the stock documents, the blank test of a typed value and the money rounding of the purchase amounts.
#include "framework/ui/dbform.h"

#include <QDateTime>
#include <QVariant>

namespace torva::materials {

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

// Nothing typed: NULL, or only blanks.
bool blank(const QVariant& v);

// An amount of money: two decimals, halves away from zero.
double money(double amount);

}  // namespace torva::materials
