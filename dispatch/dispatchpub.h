#pragma once
// What the dispatch screens share: the ship-date range of their query panels; the one-row data
// set of texts a print's header reads, the print, preview and design of a sheet's ticket and the
// preview of a print inside a pane of the screen; a sheet's state, its charge and pump lines
// (PD_ShipA, PD_ShipC) with their picks; and for the shipping and the sales confirmation, the
// call of their procedure (run with the row's pending edits through lib::RunWithPendingEdits),
// the guard on sheet numbers longer than a procedure takes and the list's reload.
#include "framework/db/dataset.h"
#include "framework/db/storedproc.h"
#include "framework/forms/customreport.h"

#include <functional>

class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QWidget;

namespace torva::report {
class Report;
class TfrmReportPreview;
}  // namespace torva::report

#include <utility>
#include <vector>

namespace torva::ui {
class DateEdit;
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns);

// The ship-date range of a dispatch list's query panel: edtBDate and edtEDate on parent, shown
// as yyyy/MM/dd.
void makeShipDates(QWidget* parent, ui::DateEdit*& from, ui::DateEdit*& to);
// Puts "出货日期 [from] 至 [to]" into panel from index at on; the index after them.
int insertShipDates(QBoxLayout* panel, int at, ui::DateEdit* from, ui::DateEdit* to);

enum class TicketAction { Preview, Print, Design };
// The ticket of a sheet screen: when the reporting can do action, fillHead fills the header row
// the ticket reads, then action runs on source with the layout file at path; nothing otherwise.
void runTicket(TicketAction action, const forms::GridReportSource& source, const QString& path,
               const std::function<void()>& fillHead);
// Ctrl+A on a sheet screen's grid, the key that opens the ticket's layout in the designer.
bool isTicketDesignKey(const QKeyEvent* event);

// Renders report into the preview that lives in pane (made there, as a plain child, the first
// time), with its page setup rendering again; the preview, or null when rendering failed (told to
// the user).
report::TfrmReportPreview* previewInPane(report::Report& report, QWidget* pane);

// The row of a sheet panel's state in red: the labels lblStatus and lblClosed made in states; the
// caller may add more to the row it returns.
QHBoxLayout* addSheetStateRow(QWidget* states, QLabel*& status, QLabel*& closed);
// The current sheet's state: 已确认 or 执行中 (chk1), 已结案 or 未结案 (closed).
void showSheetState(db::Dataset& sheets, QLabel* status, QLabel* closed);

// The lines of a task sheet read by sql (with :shipid): they follow the current sheet of sheets,
// and a new line takes that sheet's shipid.
void bindSheetLines(db::Dataset& lines, db::Dataset& sheets, const QString& sql);
// A box titled title in parent over the lines of the current sheet of sheets, bound as
// bindSheetLines binds them: the lines' navigator when navigator is given, and their grid, which
// then edits as typed. The grid, its columns still to add.
ui::GridTableView* addSheetLinesBox(QWidget* parent, QGroupBox*& box, const QString& title,
                                    db::Dataset& lines, db::Dataset& sheets, const QString& sql,
                                    ui::DbNavigator** navigator);
// Opens the sheet's charge and pump lines where they are closed, and the drivers on duty into
// drivers and the lookup of pumpGrid's 司机 column.
void openSheetLines(db::Dataset& charges, db::Dataset& pumps, db::Dataset& drivers,
                    ui::GridTableView* pumpGrid);
// The pick of a surcharge of contract ordid (SD_ordc) into the charge line being edited in
// charges; a new line the pick left empty is dropped.
void pickSurcharge(db::Dataset& charges, const QString& ordid);
// The pick of a pump truck (pub_car, list 2) and its driver into the pump line being edited in
// pumps; a new line the pick left empty is dropped.
void pickPump(db::Dataset& pumps);

// False, told to the user, when the sheet number is longer than the procedure's size.
bool shipidFits(const QString& shipid, int size);
// Opens sql again and goes back to the sheet shipid.
void reloadList(db::Dataset& list, const QString& sql, const db::Params& params, const QString& shipid);
// The call of a confirmation procedure of the current sheet of sheets (PD_shipconfirm,
// vrt_SaleConfirm): @shipid, @ordid and @chkflag, Y when ticking and N when clearing; the caller
// adds what its procedure takes after them.
db::StoredProc confirmationCall(const QString& procedure, db::Dataset& sheets, const QString& shipid,
                                bool ticking);
// A shipping-confirmed sheet (chk1 Y) being saved takes its ship date as its account date
// (ordh39date).
void stampAccountDate(db::Dataset& sheets);

}  // namespace torva::dispatch
