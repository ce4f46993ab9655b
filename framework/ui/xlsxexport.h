#pragma once
// Writes what a grid shows to an .xlsx file: a header row of the visible columns' captions, then
// every row of the dataset. Numbers stay numbers, date-times are written as dates.
#include <QString>

#include <memory>

class QDateTime;

namespace torva::ui {

class GridTableView;

// Throws std::runtime_error with a readable message when the file cannot be written.
void exportGridToXlsx(const GridTableView& grid, const QString& path);

// The spreadsheet writer the exports share: one sheet, cells by row and column from 0. With
// constantMemory the rows must be written in order (large grids stay small in memory); merged
// ranges need it off. Every call throws std::runtime_error on failure; close() saves the file.
class XlsxWriter {
public:
    explicit XlsxWriter(const QString& path, bool constantMemory = false);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;
    void text(int row, int column, const QString& value);
    void number(int row, int column, double value);
    void dateTime(int row, int column, const QDateTime& value);
    // The text over a range of cells shown as one.
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& value);
    void close();

private:
    struct Book;
    std::unique_ptr<Book> book_;
};

}  // namespace torva::ui
