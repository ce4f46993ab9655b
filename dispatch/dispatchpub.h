#pragma once
// What the task-sheet and trip screens share: the one-row data set of texts a print's header reads,
// the print, preview and design of a sheet's ticket, and the preview of a print inside a pane of
// the screen.
#include "framework/db/dataset.h"
#include "framework/forms/customreport.h"

#include <functional>

class QKeyEvent;
class QWidget;

namespace torva::report {
class Report;
class TfrmReportPreview;
}  // namespace torva::report

#include <utility>
#include <vector>

namespace torva::dispatch {

db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns);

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

}  // namespace torva::dispatch
