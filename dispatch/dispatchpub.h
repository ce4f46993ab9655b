#pragma once
// What the task-sheet and trip screens share: the items of an open (key, name) list for a lookup
// editor, and the one-row data set of texts a print's header reads.
#include "framework/db/dataset.h"

class QWidget;

namespace torva::report {
class Report;
class TfrmReportPreview;
}  // namespace torva::report

#include <utility>
#include <vector>

namespace torva::dispatch {

std::vector<std::pair<QVariant, QString>> listItems(db::Dataset& list);
db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns);

// Renders report into the preview that lives in pane (made there, as a plain child, the first
// time), with its page setup rendering again; the preview, or null when rendering failed (told to
// the user).
report::TfrmReportPreview* previewInPane(report::Report& report, QWidget* pane);

}  // namespace torva::dispatch
