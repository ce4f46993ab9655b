#pragma once
// What the task-sheet and trip screens share: the items of an open (key, name) list for a lookup
// editor, and the one-row data set of texts a print's header reads.
#include "framework/db/dataset.h"

#include <utility>
#include <vector>

namespace torva::dispatch {

std::vector<std::pair<QVariant, QString>> listItems(db::Dataset& list);
db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns);

}  // namespace torva::dispatch
