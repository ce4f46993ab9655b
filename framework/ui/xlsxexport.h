#pragma once
// Writes what a grid shows to an .xlsx file: a header row of the visible columns' captions, then
// every row of the dataset. Numbers stay numbers, date-times are written as dates.
#include <QString>

namespace torva::ui {

class GridTableView;

// Throws std::runtime_error with a readable message when the file cannot be written.
void exportGridToXlsx(const GridTableView& grid, const QString& path);

}  // namespace torva::ui
