#include "framework/ui/xlsxexport.h"

#include "framework/ui/gridview.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace torva::ui {

namespace {

struct Workbook {
    lxw_workbook* book;
    ~Workbook() {
        if (book)
            workbook_close(book);
    }
};

void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

}  // namespace

void exportGridToXlsx(const GridTableView& grid, const QString& path) {
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as written, so large grids stay small in memory
    Workbook wb{workbook_new_opt(file.constData(), &options)};
    if (!wb.book)
        throw std::runtime_error("cannot create " + path.toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(wb.book, nullptr);
    lxw_format* dateFormat = workbook_add_format(wb.book);
    format_set_num_format(dateFormat, "yyyy-mm-dd hh:mm:ss");

    std::vector<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.column(c).visible)
            columns.push_back(c);
    for (size_t i = 0; i < columns.size(); ++i)
        check(worksheet_write_string(sheet, 0, lxw_col_t(i),
                                     grid.column(columns[i]).caption.toUtf8().constData(), nullptr),
              "write");
    const db::Dataset* data = grid.dataset();
    // The records as the grid shows them: sorted and filtered, every group expanded.
    const std::vector<int> records = data ? grid.visibleRecords() : std::vector<int>();
    for (size_t n = 0; n < records.size(); ++n) {
        const int r = records[n];
        for (size_t i = 0; i < columns.size(); ++i) {
            const GridColumn& col = grid.column(columns[i]);
            const QVariant& v = data->cell(r, data->fieldIndex(col.fieldName));
            const lxw_row_t row = lxw_row_t(n + 1);
            const auto c = lxw_col_t(i);
            if (v.isNull())
                continue;
            switch (v.typeId()) {
                case QMetaType::Double:
                case QMetaType::LongLong:
                case QMetaType::Int:
                    check(worksheet_write_number(sheet, row, c, v.toDouble(), nullptr), "write");
                    break;
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    lxw_datetime when{dt.date().year(),   dt.date().month(),
                                      dt.date().day(),    dt.time().hour(),
                                      dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                    check(worksheet_write_datetime(sheet, row, c, &when, dateFormat), "write");
                    break;
                }
                default:
                    check(worksheet_write_string(
                              sheet, row, c, grid.displayText(r, columns[i]).toUtf8().constData(), nullptr),
                          "write");
            }
        }
    }
    lxw_workbook* book = wb.book;
    wb.book = nullptr;
    check(workbook_close(book), "save");
}

}  // namespace torva::ui
