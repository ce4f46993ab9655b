/*
 * Cells pass through XlsxWriter, which turns libxlsxwriter's error codes into exceptions, and the
 * grid export drives it. Construction opens the workbook with its one sheet and date format, the
 * cell calls share these through Book, and close() must come last. The export settles the visible
 * columns first, then writes captions and records from top to bottom, the order constant-memory
 * mode needs.
 */
#include "framework/ui/xlsxexport.h"

#include "framework/ui/gridview.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace torva::ui {

namespace {

void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

}  // namespace

// The workbook owns the sheet and the format, so only it is closed. The destructor covers a writer
// dropped before close(), such as by an exception, and ignores the result because it must not
// throw.
struct XlsxWriter::Book {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* dateFormat = nullptr;
    ~Book() {
        if (book)
            workbook_close(book);
    }
};

XlsxWriter::XlsxWriter(const QString& path, bool constantMemory) : book_(std::make_unique<Book>()) {
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    book_->book = workbook_new_opt(file.constData(), &options);
    if (!book_->book)
        throw std::runtime_error("cannot create " + path.toStdString());
    book_->sheet = workbook_add_worksheet(book_->book, nullptr);
    book_->dateFormat = workbook_add_format(book_->book);
    format_set_num_format(book_->dateFormat, "yyyy-mm-dd hh:mm:ss");
}

XlsxWriter::~XlsxWriter() = default;

void XlsxWriter::text(int row, int column, const QString& value) {
    check(worksheet_write_string(book_->sheet, lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(),
                                 nullptr),
          "write");
}

void XlsxWriter::number(int row, int column, double value) {
    check(worksheet_write_number(book_->sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr), "write");
}

// Milliseconds become a fraction of the second, so 5 s 250 ms is stored as 5.25 while the format
// shows whole seconds.
void XlsxWriter::dateTime(int row, int column, const QDateTime& dt) {
    lxw_datetime when{dt.date().year(), dt.date().month(),  dt.date().day(),
                      dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
    check(worksheet_write_datetime(book_->sheet, lxw_row_t(row), lxw_col_t(column), &when, book_->dateFormat),
          "write");
}

// The library refuses a range of a single cell, which therefore throws here.
void XlsxWriter::merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& value) {
    check(worksheet_merge_range(book_->sheet, lxw_row_t(firstRow), lxw_col_t(firstColumn), lxw_row_t(lastRow),
                                lxw_col_t(lastColumn), value.toUtf8().constData(), nullptr),
          "write");
}

void XlsxWriter::close() {
    lxw_workbook* book = book_->book;
    // Cleared first because workbook_close frees the workbook even when it fails; otherwise the
    // throw below would lead Book's destructor to close it again.
    book_->book = nullptr;
    check(workbook_close(book), "save");
}

void exportGridToXlsx(const GridTableView& grid, const QString& path) {
    // Rows go to disk as written, so large grids stay small in memory.
    XlsxWriter out(path, true);
    // Maps sheet columns to grid columns: with grid columns 0 and 2 visible, sheet column 1 takes
    // grid column 2, leaving no gap.
    std::vector<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.column(c).visible)
            columns.push_back(c);
    for (size_t i = 0; i < columns.size(); ++i) out.text(0, int(i), grid.column(columns[i]).caption);
    // Without a dataset the file still gets its caption row.
    const db::Dataset* data = grid.dataset();
    // The records as the grid shows them: sorted and filtered, every group expanded.
    const std::vector<int> records = data ? grid.visibleRecords() : std::vector<int>();
    for (size_t n = 0; n < records.size(); ++n) {
        const int r = records[n];
        for (size_t i = 0; i < columns.size(); ++i) {
            const GridColumn& col = grid.column(columns[i]);
            const QVariant& v = data->cell(r, data->fieldIndex(col.fieldName));
            // Position in the shown order sets the row, not the record number: records {5, 2} go
            // to rows 1 and 2.
            const int row = int(n + 1), c = int(i);
            if (v.isNull())
                continue;
            switch (v.typeId()) {
                case QMetaType::Double:
                case QMetaType::LongLong:
                case QMetaType::Int:
                    out.number(row, c, v.toDouble());
                    break;
                case QMetaType::QDateTime:
                    out.dateTime(row, c, v.toDateTime());
                    break;
                // Other types, plain dates included, are written as the text the grid displays.
                default:
                    out.text(row, c, grid.displayText(r, columns[i]));
            }
        }
    }
    // Called explicitly so that a failed save throws instead of being lost in the destructor.
    out.close();
}

}  // namespace torva::ui
