#include "dispatch/dispatchpub.h"

namespace torva::dispatch {

std::vector<std::pair<QVariant, QString>> listItems(db::Dataset& list) {
    std::vector<std::pair<QVariant, QString>> items;
    for (int r = 0; list.active() && r < list.recordCount(); ++r)
        items.emplace_back(list.cell(r, 0), list.cell(r, 1).toString());
    return items;
}

db::ResultSet headRow(const std::vector<std::pair<QString, QString>>& columns) {
    db::ResultSet rs;
    db::Row row;
    for (const auto& [name, value] : columns) {
        rs.columns.push_back({name, db::FieldType::String, {}, {}});
        row.push_back(value);
    }
    rs.rows.push_back(row);
    return rs;
}

}  // namespace torva::dispatch
