// The report engine over a 5,000-row list, rendered and written to PDF, as a list screen prints it:
//
//   TemplateToPdf   a grid-report template (page header with captions, one framed row per record,
//                   totals, page numbers) over the dataset, rendered and written as PDF
//   GridPrintToPdf  the grid printed as it stands (captions, rows in view order, footer), to PDF
//   RenderOnly      the template's layout alone, without the PDF
//
// The data sits in a SQLite file in a temporary folder; the rows hold Chinese texts, so the PDF
// embeds the CJK face as real reports do. The bound: under five seconds per PDF.
#include "bench/benchmain.h"
#include "framework/db/connection.h"
#include "framework/db/dataset.h"
#include "framework/report/engine.h"
#include "framework/report/gridprint.h"
#include "framework/report/output.h"
#include "framework/ui/gridview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace {

using namespace torva;

constexpr int kRows = 5000;

constexpr char16_t kCreateSql[] =
    uR"(create table VuzDb.t_ship (
    shipid varchar(20) not null primary key, shipdate varchar(8), custname varchar(50),
    projname varchar(80), grade varchar(10), qty numeric(12,2), price numeric(12,2), amount numeric(14,2)))";
constexpr char16_t kInsertSql[] =
    uR"(insert into t_ship values (:id, :day, :cust, :proj, :grade, :qty, :price, :amount))";
constexpr char16_t kSelectSql[] = uR"(select * from t_ship order by shipid)";

// Values cycle with the row number. Row 8 has quantity 6 + 1 * 0.5 = 6.5 and price 320 + 3 * 15 =
// 365, so its amount is 2372.50. Quantities are halves and prices whole, so amounts fit the
// column's two decimals without rounding.
void fill(db::Connection& con) {
    con.execScript(QString::fromUtf16(kCreateSql));
    const QStringList customers{QStringLiteral("宏达建设集团"), QStringLiteral("远洋置业有限公司"),
                                QStringLiteral("城建三公司"), QStringLiteral("市政工程处")};
    const QStringList grades{QStringLiteral("C20"), QStringLiteral("C25"), QStringLiteral("C30"),
                             QStringLiteral("C35"), QStringLiteral("C40")};
    // One transaction holds all the inserts; otherwise SQLite would commit each of the 5,000 rows
    // by itself.
    db::Transaction tx(con);
    for (int i = 0; i < kRows; ++i) {
        const double qty = 6 + (i % 7) * 0.5;
        const double price = 320 + (i % 5) * 15;
        con.exec(
            QString::fromUtf16(kInsertSql),
            {{QStringLiteral("id"), QStringLiteral("PS%1").arg(i, 7, 10, QLatin1Char('0'))},
             {QStringLiteral("day"), QStringLiteral("202403%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
             {QStringLiteral("cust"), customers[i % customers.size()]},
             {QStringLiteral("proj"), QStringLiteral("住宅小区%1号楼基础").arg(i % 40)},
             {QStringLiteral("grade"), grades[i % grades.size()]},
             {QStringLiteral("qty"), qty},
             {QStringLiteral("price"), price},
             {QStringLiteral("amount"), qty * price}});
    }
    tx.commit();
}

// The filled file open as a dataset, shown by a grid with a footer and bound to the template.
struct Env : bench::BenchDb {
    std::unique_ptr<db::Dataset> data;
    std::unique_ptr<ui::GridTableView> grid;
    report::Report report;

    // The order matters: the dataset is opened before columns are made from its fields, and the
    // columns must exist before columnOfField can find the amount for the footer sum. The table
    // has to be filled by the time the body starts, as open reads it at once.
    Env(bench::Engine engine, const bench::BenchSetup& setup) : BenchDb(engine, setup) {
        data = std::make_unique<db::Dataset>(nullptr, biz.get());
        data->setSQL(QString::fromUtf16(kSelectSql));
        data->open();
        grid = std::make_unique<ui::GridTableView>();
        grid->setDataset(data.get());
        grid->createColumnsFromFields();
        grid->setFooterVisible(true);
        grid->setSummary(grid->columnOfField(QStringLiteral("amount")), ui::SummaryKind::Sum);
        // The report finds its data by this name. The master band and the bracketed expressions in
        // gridTemplate use the same one, so a rename must change them all.
        report.setDataset(QStringLiteral("RmdsMain"), data.get());
        report.reportTemplate = gridTemplate();
    }
    // The grid goes before the dataset it shows, and both go before the base class's connection,
    // which the dataset reads from.
    ~Env() override {
        grid.reset();
        data.reset();
    }

    // Builds the page in code: each entry of cols yields a caption in the header and a cell in the
    // row band at the same x and width, which keeps the two aligned.
    static report::ReportTemplate gridTemplate() {
        struct Col {
            const char16_t* caption;
            const char* field;
            double width;
            const char* format;
        };
        // The widths add up to 170, the width of the title, total and page number objects. A
        // change to one column needs a change in another to keep the table in line with them.
        const Col cols[] = {{u"单号", "shipid", 24, ""},        {u"日期", "shipdate", 20, "yyyy-MM-dd"},
                            {u"客户", "custname", 34, ""},      {u"工程", "projname", 40, ""},
                            {u"标号", "grade", 14, ""},         {u"方量", "qty", 16, "0.00"},
                            {u"金额", "amount", 22, "#,##0.00"}};
        report::ReportTemplate t;
        // The title takes 9 of the band's 16 and the captions start at 10, leaving a gap of 1
        // between them.
        report::Band header{report::BandType::PageHeader, 16, {}, {}, {}, {}, {}};
        report::ReportObject title;
        title.text = QStringLiteral("发货明细表");
        title.width = 170;
        title.height = 9;
        title.align = QStringLiteral("center");
        title.font.size = 14;
        title.font.bold = true;
        header.objects.push_back(title);
        report::Band row{report::BandType::MasterData, 6, QStringLiteral("RmdsMain"), {}, {}, {}, {}};
        // Left edge of the current column, moved on by each width: 0, 24, 44, 78, 118, 132, 148,
        // ending at 170.
        double x = 0;
        for (const Col& c : cols) {
            report::ReportObject cap;
            cap.text = QString::fromUtf16(c.caption);
            cap.x = x;
            cap.y = 10;
            cap.width = c.width;
            cap.frame = QStringLiteral("ltrb");
            cap.font.bold = true;
            cap.font.size = 9;
            header.objects.push_back(cap);
            report::ReportObject cell;
            cell.text = QStringLiteral("[RmdsMain.\"") + QLatin1String(c.field) + QStringLiteral("\"]");
            cell.format = QLatin1String(c.format);
            cell.x = x;
            cell.width = c.width;
            // No top edge, unlike the captions: the box above, a caption or the previous row,
            // already draws that line.
            cell.frame = QStringLiteral("lrb");
            cell.font.size = 9;
            row.objects.push_back(cell);
            x += c.width;
        }
        report::Band summary{report::BandType::Summary, 8, {}, {}, {}, {}, {}};
        report::ReportObject total;
        total.text = QStringLiteral(
            "合计：[COUNT(RmdsMain)] 车  [SUM(RmdsMain.\"qty\")] 方  [SUM(RmdsMain.\"amount\")] 元");
        total.format = QStringLiteral("#,##0.00");
        total.width = 170;
        summary.objects.push_back(total);
        report::Band footer{report::BandType::PageFooter, 8, {}, {}, {}, {}, {}};
        report::ReportObject pages;
        // The total is known once the last page is laid out, so page texts cannot be final before
        // then.
        pages.text = QStringLiteral("第 [Page#] 页 共 [TotalPages#] 页");
        pages.width = 170;
        pages.align = QStringLiteral("center");
        footer.objects.push_back(pages);
        // The bands are copied into the list, so an object pushed into header or row after this
        // line would not be printed.
        t.bands = {header, row, summary, footer};
        return t;
    }
};

// Layout and PDF writing are both inside the timed loop, while the path is built outside it. The
// file sits beside the database and each pass uses the same name. The page count is that of the
// last pass.
void templateToPdf(benchmark::State& state, Env& e) {
    const QString pdf = QFileInfo(e.settings.sqliteFile(db::Database::Business))
                            .dir()
                            .filePath(QStringLiteral("template.pdf"));
    size_t pages = 0;
    for (auto _ : state) {
        const report::RenderedReport out = e.report.render();
        report::writePdf(out, pdf);
        pages = out.pages.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["rows"] = kRows;
}

// Takes its content from the grid instead of the template, so the columns and the footer sum set
// up in Env decide what is printed.
void gridPrintToPdf(benchmark::State& state, Env& e) {
    const QString pdf =
        QFileInfo(e.settings.sqliteFile(db::Database::Business)).dir().filePath(QStringLiteral("grid.pdf"));
    report::GridPrintSettings settings;
    settings.title = QStringLiteral("发货明细");
    size_t pages = 0;
    for (auto _ : state) {
        const report::RenderedReport out = report::renderGrid(*e.grid, settings);
        report::writePdf(out, pdf);
        pages = out.pages.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["rows"] = kRows;
}

// The same render call as in templateToPdf; the gap between the two times is the cost of writing
// the PDF.
report::RenderedReport renderOnly(Env& e) {
    return e.report.render();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace torva::bench;
    BenchRun<Env> run;
    // No application schema is needed, as fill creates the one table used.
    run.schema = false;
    run.fill = fill;
    run.repetitions = 1;
    // A QApplication is required because Env creates a widget. With no raw counterpart to compare,
    // the two PDF cases are held to an absolute 5,000 ms, and the render alone has no bound.
    return benchMain<QApplication>(
        argc, argv, run,
        {{"TemplateToPdf", "grid-report template to PDF", templateToPdf, {}, {underMs(5000)}, 3},
         {"GridPrintToPdf", "grid printed to PDF", gridPrintToPdf, {}, {underMs(5000)}, 3},
         {"RenderOnly", "template rendered, no PDF", renderOnly, {}, {}, 5}});
}
