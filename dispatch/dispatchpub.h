#pragma once
// What the task-sheet and trip screens share: the one-row data set of texts a print's header reads,
// and the preview of a print inside a pane of the screen.
#include "framework/db/dataset.h"

class QWidget;

namespace torva::report {
class Report;
class TfrmReportPreview;
}  // namespace torva::report

#include <utility>
#include <vector>

namespace torva::dispatch {

db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns);

// Renders report into the preview that lives in pane (made there, as a plain child, the first
// time), with its page setup rendering again; the preview, or null when rendering failed (told to
// the user).
report::TfrmReportPreview* previewInPane(report::Report& report, QWidget* pane);

}  // namespace torva::dispatch
