#pragma once
// What the raw-material screens share: the edit blocks of their layouts, the closed-month rule of
// the stock documents and their base TfrmMMStockDoc, the silo refresh, the blank test of a typed
// value and the money rounding of the purchase amounts.
#include "framework/forms/UbaseGrid.h"
#include "framework/ui/dbform.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QPushButton;

namespace torva::ui {
class DateEdit;
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::materials {

// Labelled editors of source in rows of pairsPerRow label-editor pairs on page.
ui::EditorGrid editorBlock(QWidget* page, ui::DataSource& source, int pairsPerRow = 2);

// The date range above a list: "<caption> [dtpBegin] 至 [dtpEnd]" (yyyy/MM/dd) at the front of the
// query panel; returns the index the screen's further filters go in from.
int addDatePair(QWidget* pnlQry, const QString& caption, ui::DateEdit*& begin, ui::DateEdit*& end);

// Runs handler, through the handler guard, when the text of field changes in the row of lines being
// edited (the cell's change event); typing a value back to what it was does not count, and what the
// handler sets does not run it again. The watch lives as long as owner.
void watchField(QObject* owner, db::Dataset& lines, const QString& field, std::function<void()> handler);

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

// A yyyyMM month as the first day of that month at 0:00; an invalid date when it is none.
QDateTime monthDate(const QVariant& yymm);

// Has MM_StockRefresh recompute each silo named once; empty names are passed over. Inside the
// caller's transaction, so a document and its silos' stock are stored together.
void refreshSilos(const QStringList& silos);

// What one stock document names: its key, its plant and date fields and, for a document with
// lines, the statements of its delete. The statements bind the stored key as :key.
struct StockDocSpec {
    const char16_t* key;             // the header's key field
    const char16_t* factField;       // the plant field; null: the login plant
    const char16_t* dateField;       // the date, or the month, the document is posted on
    const char16_t* storedCountSql;  // 1 while the header is stored
    const char16_t* silosSql;        // the silos its lines move; null: none
    const char16_t* deleteLinesSql;  // deletes its lines
};

// A month document (the stock count, the settlement): what its layout names.
struct MonthDocSpec {
    const char16_t* monthCaption;  // the month above the list
    const char16_t *keyCaption, *key;
    const char16_t *monthFieldCaption, *monthField;  // yyyyMM
    const char16_t *dateCaption, *dateField;         // day and time
    const char16_t *kindCaption, *kindField, *routine, *interim;
    const char16_t* run;  // the button that makes the lines, btn2
    const char16_t* linesSql;
    const char16_t *navigator, *grid;  // the object names of the lines' navigator and grid
    const char16_t* saveFirst;         // the refusal of a line added or deleted by hand
};

// The editors and widgets addMonthDocument made.
struct MonthDocument {
    ui::DateEdit* month = nullptr;
    ui::DbEdit *key = nullptr, *yymm = nullptr, *memo = nullptr;
    ui::DbDateEdit* date = nullptr;
    ui::DbComboBox* kind = nullptr;
    ui::DbLookupCombo* empid = nullptr;
    QPushButton* run = nullptr;
    ui::DbNavigator* navigator = nullptr;
    ui::GridTableView* grid = nullptr;  // the screen adds its columns
};

// A raw-material stock document: a header (and lines) counted in the silos' stock on its posting
// date. Nothing of a document whose month is closed for its plant, as stored or as edited, is
// saved or deleted; the header's delete takes its lines and refreshes their silos in one
// transaction.
class TfrmMMStockDoc : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    TfrmMMStockDoc(QWidget* parent, const StockDocSpec& spec);

    void spdSaveClick() override;
    void spdCancelClick() override;
    void spdDeleteClick() override;

protected:
    // The lines, refreshed after a delete; when they follow the header, the header's save posts a
    // line being edited first and its cancel cancels it.
    void setLines(db::Dataset& lines, bool followHeader = true);
    // Whether the document lies in a closed month (as stored or as edited); says so.
    virtual bool refusedByClosedMonth();
    // The posting date of a value of the date field.
    virtual QDateTime postingDate(const QVariant& value) { return value.toDateTime(); }
    // The list holds a stored document at its cursor.
    bool storedDocument();
    // After the base add: the new document's values, then its key numbered on day under the
    // window's title.
    void addDocument(const QDateTime& day, std::initializer_list<std::pair<const char*, QVariant>> values);
    // The layout of a month document: the month above the list; number, month, date, kind, maker and
    // remark; the run button; the lines, which only the server adds and deletes, with a navigator
    // of edit, save and cancel over their grid.
    MonthDocument addMonthDocument(const MonthDocSpec& spec, db::Dataset& lines);
    // The documents of the month chosen, then their lines; false when the list did not open.
    bool openMonth(const char16_t* listSql, db::Dataset& lines);
    // The delete of a one-row document: asks, then removes the row, runs extra and refreshes the
    // silos, in one transaction.
    void deleteRow(const QStringList& silos, const std::function<void()>& extra = {});
    StoredRow stored_{qryMain};

private:
    QString plantOf(const QVariant& value) const;
    void deleteFailed(const db::DbError& e);
    const StockDocSpec& spec_;
    db::Dataset* lines_ = nullptr;
    bool linesFollow_ = false;
    ui::DateEdit* month_ = nullptr;
};

// Nothing typed: NULL, or only blanks.
bool blank(const QVariant& v);

// An amount of money: two decimals, halves away from zero.
double money(double amount);

}  // namespace torva::materials
