// The report engine: templates and their refusals, master and detail bands with totals, groups
// and page numbers, PDF output read back with pdftotext and zbarimg, the preview, the designer,
// and the grid reports and grid printing of a list screen.
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/handover.h"
#include "framework/report/designer.h"
#include "framework/report/expression.h"
#include "framework/report/gridprint.h"
#include "framework/report/output.h"
#include "framework/report/preview.h"
#include "framework/report/report.h"
#include "framework/ui/gridview.h"
#include "tests/support/outsidetools.h"
#include "tests/support/testdb.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using namespace torva;
using report::RenderedReport;
using report::RenderItem;
using report::ReportTemplate;
using test::pdfBarcodes;
using test::pdfText;
using test::run;
using test::tool;

namespace {

// One row per ticket, the master of most reports below; photo stays null unless a test fills it.
constexpr char16_t kTicketSql[] =
    uR"(select BillNO, BillDate, custname, grade, photo from t_ticket order by BillNO)";
// The :BillNO parameter is filled through setMaster, so this query holds only the lines of the
// ticket on which the master stands.
constexpr char16_t kLinesSql[] =
    uR"(select BillNO, itemid, matname, qty from t_ticketb where BillNO = :BillNO order by itemid)";
// Has no parameter and so needs no master. The order by BillNO keeps the lines of a ticket
// together, which group bands need, since a group ends where its value changes.
constexpr char16_t kAllLinesSql[] =
    uR"(select BillNO, itemid, matname, qty from t_ticketb order by BillNO, itemid)";

// A page of -1 takes all pages. Texts keep the order in which they were rendered, and tests rely
// on that when they look at front(), back() or a slice from the middle.
QStringList textsOf(const RenderedReport& r, int page = -1) {
    QStringList texts;
    for (size_t p = 0; p < r.pages.size(); ++p)
        if (page < 0 || int(p) == page)
            for (const RenderItem& it : r.pages[p].items)
                if (it.kind == RenderItem::Kind::Text)
                    texts << it.text;
    return texts;
}

int countOf(const RenderedReport& r, RenderItem::Kind kind) {
    int n = 0;
    for (const auto& p : r.pages)
        for (const RenderItem& it : p.items) n += it.kind == kind;
    return n;
}

// The file dialogs are answered as a user would: the name typed, then OK.
void typeFileName(QDialog& d, const QString& name) {
    // The name belongs to the line edit of Qt's own file dialog. A native platform dialog has no
    // such child, and findChild would then give null.
    d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    d.accept();
}

// y keeps its default; a caller that stacks several texts in one band sets it afterwards.
report::ReportObject text(const QString& t, double x, double w, double h = 6) {
    report::ReportObject o;
    o.text = t;
    o.x = x;
    o.width = w;
    o.height = h;
    return o;
}

// An empty dataset name is for bands that don't run over rows, such as titles and footers.
report::Band band(report::BandType type, double height, std::vector<report::ReportObject> objects,
                  const QString& dataset = {}) {
    report::Band b;
    b.type = type;
    b.height = height;
    b.dataset = dataset;
    b.objects = std::move(objects);
    return b;
}

class ReportTest : public test::DbTest {
protected:
    // Both tickets and their three lines are the base for the numbers in the tests: 12.5 and 7.25
    // for PS2024001 and 3 for PS2024002, 22.75 together. A change here shifts totals, page counts
    // and text counts further down.
    void SetUp() override {
        DbTest::SetUp();
        // PostgreSQL has no blob type; its binary column is bytea.
        const QString blob = test::onPostgres() ? QStringLiteral("bytea") : QStringLiteral("blob");
        EXPECT_DB(dm->dbcon.execScript(
            QStringLiteral("create table VuzDb.t_ticket (BillNO varchar(20) not null primary key, BillDate "
                           "varchar(8), custname varchar(50), grade varchar(10), photo ") +
            blob +
            QStringLiteral(
                ");"
                "create table VuzDb.t_ticketb (BillNO varchar(20) not null, itemid integer not null, "
                "matname varchar(50), qty numeric(12,2), primary key (BillNO, itemid));"
                "insert into t_ticket (BillNO, BillDate, custname, grade) values "
                "('PS2024001', '20240315', '宏达建设', 'C30');"
                "insert into t_ticket (BillNO, BillDate, custname, grade) values "
                "('PS2024002', '20240316', '远洋置业', 'C35');"
                "insert into t_ticketb values ('PS2024001', 1, '水泥', 12.5);"
                "insert into t_ticketb values ('PS2024001', 2, '砂子', 7.25);"
                "insert into t_ticketb values ('PS2024002', 1, '石子', 3);")));
        // The printer setup is shared by the whole process, so it is cleared before a test as well
        // as after it; otherwise one test's PDF target could reach the next.
        report::setPrinterSetup({});
    }
    void TearDown() override {
        report::setPrinterSetup({});
        DbTest::TearDown();
    }

    QString path(const QString& name) const { return QDir(folder()).filePath(name); }

    // A delivery ticket: header with a logo and the number as a barcode, the lines with their
    // total, page numbers at the foot.
    ReportTemplate ticketTemplate() {
        // The logo is written anew on each call. The template names it without a folder, and the
        // test that renders it sets templatePath in this same folder, which is how the picture is
        // found.
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        EXPECT_TRUE(logo.save(path(QStringLiteral("logo.png"))));
        ReportTemplate t;
        t.name = QStringLiteral("送货单");
        t.page.applyPaper(QStringLiteral("A5"));
        t.page.landscape = true;
        report::ReportObject pic;
        pic.type = report::ObjectType::Picture;
        pic.file = QStringLiteral("logo.png");
        pic.width = 20;
        pic.height = 10;
        report::ReportObject code;
        code.type = report::ObjectType::Barcode;
        code.text = QStringLiteral("[rdMain.\"BillNO\"]");
        // 120 plus the width of 60 ends at 180 mm, which an A5 sheet holds only on its side: 210
        // mm wide instead of 148.
        code.x = 120;
        code.width = 60;
        code.height = 18;
        auto title = text(QStringLiteral("混凝土送货单"), 40, 80, 10);
        title.font.size = 16;
        title.font.bold = true;
        title.align = QStringLiteral("center");
        t.bands.push_back(band(report::BandType::MasterData, 40,
                               {pic, title, code, text(QStringLiteral("单号：[rdMain.\"BillNO\"]"), 0, 60),
                                text(QStringLiteral("客户：[rdMain.\"custname\"]"), 0, 80),
                                text(QStringLiteral("日期：[rdMain.\"BillDate\"]"), 0, 60)},
                               QStringLiteral("rdMain")));
        // Objects are addressed by their place in the list above: 0 picture, 1 title, 2 barcode,
        // then the three texts. Their rows start at 12, 19 and 26 and are 6 high, so the last ends
        // at 32, inside the band of 40. Adding an object before them means renumbering these
        // lines.
        t.bands.back().objects[3].y = 12;
        t.bands.back().objects[4].y = 19;
        t.bands.back().objects[5].y = 26;
        // The format applies to the field's value inside the text: the stored 20240315 comes out
        // as 2024年03月15日 and the words before the bracket stay as they are.
        t.bands.back().objects[5].format = QStringLiteral("yyyy年MM月dd日");
        t.bands.push_back(band(
            report::BandType::DetailData, 7,
            {text(QStringLiteral("[Line#]"), 0, 10), text(QStringLiteral("[rdDetailA.\"matname\"]"), 10, 40),
             text(QStringLiteral("[rdDetailA.\"qty\"]"), 50, 30)},
            QStringLiteral("rdDetailA")));
        // From here on back() is the detail band, and object 2 is the quantity: 12.5 prints as
        // 12.50 and 3 as 3.00.
        t.bands.back().objects[2].format = QStringLiteral("0.00");
        t.bands.back().objects[2].align = QStringLiteral("right");
        t.bands.push_back(band(report::BandType::PageFooter, 8,
                               {text(QStringLiteral("第[Page#]页/共[TotalPages#]页"), 0, 60)}));
        return t;
    }
};

TEST_F(ReportTest, InvalidTemplatesAreRefusedWithTheirReason) {
    // The reason is only a part of the message, usually the key or value at fault. In the margin
    // case 150 and 80 make 230 mm, more than the 210 mm width of an A4 sheet.
    const struct {
        const char* json;
        const char16_t* reason;
    } cases[] = {
        {"not json", u"不是报表模板格式"},
        {R"({"format":"other","version":1})", u"不是报表模板格式"},
        {R"({"format":"torva-report"})", u"缺少版本号"},
        {R"({"format":"torva-report","version":9})", u"版本 9"},
        {R"({"format":"torva-report","version":1,"bands":[{"type":"sideBand"}]})", u"sideBand"},
        {R"({"format":"torva-report","version":1,"bands":[{"type":"masterData","height":-3}]})", u"height"},
        {R"({"format":"torva-report","version":1,"page":{"left":150,"right":80}})", u"页边距"},
        {R"({"format":"torva-report","version":1,"bands":[{"type":"summary","objects":[{"type":"text","text":5}]}]})",
         u"text"},
        {R"({"format":"torva-report","version":1,"bands":[{"type":"summary","objects":[{"type":"barcode","symbology":"x"}]}]})",
         u"symbology"},
    };
    for (const auto& c : cases) {
        try {
            ReportTemplate::fromJson(c.json);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const report::TemplateError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("报表模板无效："))) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.reason))) << qPrintable(e.message());
        }
    }

    // A screen loading a bad file shows the refusal and keeps the template it had.
    report::Report r;
    r.reportTemplate = ticketTemplate();
    QFile bad(path(QStringLiteral("bad.rls")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"format":"torva-report","version":1,"bands":[{"type":"sideBand"}]})");
    // Closed here so that the bytes are on disk before the loader opens the file by name.
    bad.close();
    EXPECT_FALSE(report::loadReportTemplate(r, bad.fileName()));
    EXPECT_FALSE(report::loadReportTemplate(r, path(QStringLiteral("missing.rls"))));
    // Fatal, because the next lines index into the list: one message for the bad file, one for the
    // missing one, in the order of the calls.
    ASSERT_EQ(user->texts().size(), 2);
    EXPECT_TRUE(user->texts()[0].contains(QStringLiteral("sideBand")));
    EXPECT_TRUE(user->texts()[1].startsWith(QStringLiteral("报表模板文件不存在：")));
    // Compared with a freshly built ticket template, so a load that failed halfway and left some
    // of its bands behind would show.
    EXPECT_EQ(r.reportTemplate, ticketTemplate());
}

TEST_F(ReportTest, DesignerSavesATemplateThatLoadsAgainUnchanged) {
    db::Dataset main(nullptr, &dm->dbcon);
    main.setSQL(QString::fromUtf16(kTicketSql));
    EXPECT_DB(main.open());
    report::Report r;
    r.setDataset(QStringLiteral("rdMain"), &main);
    r.dictionary.add(QStringLiteral("rdMain.\"custname\""), QStringLiteral("客户名称"));

    report::TfrmReportDesigner d(r);
    // An entry is the field's reference, two spaces and its caption from the dictionary. The
    // captioned field is expected first although the query's first column is BillNO.
    EXPECT_EQ(d.lstFields->item(0)->text(), QStringLiteral("rdMain.\"custname\"  客户名称"));
    // addBand returns the index at which the band landed, which depends on its type and need not
    // be the end. The designer starts a report without bands with a page header and a master band,
    // so the group header takes index 1 and the master moves to 2.
    const int group = d.addBand(report::BandType::GroupHeader);
    EXPECT_EQ(d.reportTemplate().bands[size_t(group)].type, report::BandType::GroupHeader);
    EXPECT_EQ(group, 1);  // after the page header, before the master band
    const int master = group + 1;
    // New objects go into the selected band, so the master must be selected before addObject and
    // insertField.
    d.select(master);
    const int code = d.addObject(report::ObjectType::Barcode);
    d.moveObject(master, code, 42.5, 1.5);
    d.select(master);
    d.insertField(QStringLiteral("rdMain"), QStringLiteral("custname"));
    // Only the barcode is selected and deleted. The inserted field is an object of its own and
    // stays as the master's single object, which the loaded file must show below.
    d.select(master, code);
    d.deleteSelected();
    // Bands keep their printing order when moved.
    const int first = d.addBand(report::BandType::DetailData);
    const int second = d.addBand(report::BandType::DetailData);
    EXPECT_EQ(second, first + 1);
    // The height marks this band, so that it can be recognised after the move.
    d.resizeBand(second, 12.5);
    d.select(second);
    // The selection follows the moved band. Were it to stay on the old index, the second call
    // would move the other detail band up and return true.
    EXPECT_TRUE(d.moveSelected(-1));
    EXPECT_FALSE(d.moveSelected(-1));  // not above the master band
    EXPECT_EQ(d.reportTemplate().bands[size_t(first)].height, 12.5);
    EXPECT_TRUE(d.modified());
    ASSERT_TRUE(d.saveFile(path(QStringLiteral("ticket.rmf"))));
    EXPECT_FALSE(d.modified());

    const ReportTemplate saved = d.reportTemplate();
    const ReportTemplate loaded = ReportTemplate::fromFile(path(QStringLiteral("ticket.rmf")));
    // Both the values and the written JSON must agree: the first shows that nothing is lost in the
    // file, the second that saving again would give the same text.
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loaded.toJson(), saved.toJson());
    ASSERT_EQ(loaded.bands[size_t(master)].objects.size(), 1u);
    EXPECT_EQ(loaded.bands[size_t(master)].objects[0].text, QStringLiteral("[rdMain.\"custname\"]"));

    // The designer previews over the report's data.
    QStringList previewed;
    // Registered before the click, since the click runs the preview to its end: the lines right
    // after it already read what the handler collected.
    user->onDialog(QStringLiteral("frmReportPreview"), [&](QDialog& p) {
        previewed = textsOf(static_cast<report::TfrmReportPreview&>(p).report());
        p.reject();
    });
    d.btnPreview->click();
    EXPECT_TRUE(previewed.contains(QStringLiteral("宏达建设")));
    EXPECT_TRUE(previewed.contains(QStringLiteral("远洋置业")));

    // Opened again, the designer shows it as saved; an invalid file leaves it showing that.
    report::TfrmReportDesigner again(r);
    ASSERT_TRUE(again.openFile(path(QStringLiteral("ticket.rmf"))));
    EXPECT_EQ(again.reportTemplate(), saved);
    QFile bad(path(QStringLiteral("bad.rmf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A lone brace is cut-off JSON, so reading fails before any key is looked at.
    bad.write("{");
    bad.close();
    EXPECT_FALSE(again.openFile(bad.fileName()));
    EXPECT_EQ(again.reportTemplate(), saved);
    // The path is kept together with the template, so the designer still stands on the good file.
    EXPECT_EQ(again.path(), path(QStringLiteral("ticket.rmf")));
    EXPECT_TRUE(user->texts().back().startsWith(QStringLiteral("报表模板无效：")));
}

TEST_F(ReportTest, DesignerAsksBeforeDroppingChanges) {
    report::Report r;
    report::TfrmReportDesigner d(r);
    // The file does not exist yet; the name only tells where a save will go.
    d.newReport(path(QStringLiteral("new.rls")));
    d.addBand(report::BandType::Summary);
    // The answer is queued first because reject() asks its question at once. Yes must save before
    // closing, which the file read back below proves.
    user->answer(ui::mbYes);
    d.reject();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("数据已有修改，是否保存？")});
    EXPECT_EQ(ReportTemplate::fromFile(path(QStringLiteral("new.rls"))), d.reportTemplate());
}

TEST_F(ReportTest, DeliveryTicketRendersToPdfWithItsValuesAndBarcode) {
    db::Dataset main(nullptr, &dm->dbcon), lines(nullptr, &dm->dbcon);
    main.setSQL(QString::fromUtf16(kTicketSql));
    lines.setSQL(QString::fromUtf16(kLinesSql));
    // The test never opens lines itself: linked by BillNO, it supplies the rows of the ticket on
    // which main stands, so rendering has to walk the master.
    lines.setMaster(&main, {{QStringLiteral("BillNO"), QStringLiteral("BillNO")}});
    EXPECT_DB(main.open());
    // Puts the cursor on a known record, so that the check after rendering can tell whether it
    // came back.
    main.setRecNo(1);
    report::Report r;
    r.reportTemplate = ticketTemplate();
    r.templatePath = path(QStringLiteral("ticket.rmf"));
    r.setDataset(QStringLiteral("rdMain"), &main);
    r.setDataset(QStringLiteral("rdDetailA"), &lines);

    const RenderedReport out = r.render();
    // Both tickets fit on one sheet: 40 + 2 × 7 for the first and 40 + 7 for the second make 101
    // mm, and the footer brings 109, within the 148 mm height of A5 on its side.
    ASSERT_EQ(out.pages.size(), 1u);
    const QStringList texts = textsOf(out);
    for (const char16_t* t :
         {u"单号：PS2024001", u"客户：宏达建设", u"日期：2024年03月15日", u"水泥", u"12.50", u"7.25",
          u"单号：PS2024002", u"客户：远洋置业", u"石子", u"3.00", u"第1页/共1页"})
        EXPECT_TRUE(texts.contains(QString::fromUtf16(t))) << qPrintable(QString::fromUtf16(t));
    // Line numbers restart under each ticket; the master's cursor is back where it was.
    EXPECT_EQ(texts.count(QStringLiteral("1")), 2);
    // count() compares whole texts, so only a line number can match: quantities carry two decimals
    // and the page footer is longer.
    EXPECT_EQ(texts.count(QStringLiteral("2")), 1);
    EXPECT_EQ(main.recNo(), 1);
    // One logo and one barcode for each of the two tickets.
    EXPECT_EQ(countOf(out, RenderItem::Kind::Image), 2);
    EXPECT_EQ(countOf(out, RenderItem::Kind::Bars), 2);

    // One ticket per PDF, so the barcode on the page is that ticket's.
    main.close();
    // The condition has to come before the ordering, so it is put in by replacing the words order
    // by with the condition followed by the same words.
    main.setSQL(
        QString::fromUtf16(kTicketSql)
            .replace(QStringLiteral("order by"), QStringLiteral("where BillNO = 'PS2024001' order by")));
    EXPECT_DB(main.open());
    const QString pdf = path(QStringLiteral("ticket.pdf"));
    report::writePdf(r.render(), pdf);
    const QString extracted = pdfText(pdf);
    for (const char16_t* t :
         {u"PS2024001", u"宏达建设", u"混凝土送货单", u"水泥", u"砂子", u"12.50", u"7.25", u"2024年03月15日"})
        EXPECT_TRUE(extracted.contains(QString::fromUtf16(t))) << qPrintable(QString::fromUtf16(t)) << "\n"
                                                               << qPrintable(extracted);
    // The decoded text must be exactly the number, which also shows that the page holds no second
    // barcode.
    EXPECT_EQ(pdfBarcodes(pdf, folder()), QStringLiteral("PS2024001"));
}

TEST_F(ReportTest, GroupsTotalsCaptionsAndPageNumbers) {
    // PS2024003 gets a line but no row in t_ticket; that is enough here, since this report reads
    // only t_ticketb. Five lines now add up to 12.5 + 7.25 + 3 + 4.5 + 0.75 = 28, on average 5.6.
    EXPECT_DB(dm->dbcon.execScript(
        QStringLiteral("insert into t_ticketb values ('PS2024002', 2, '水泥', 4.5);"
                       "insert into t_ticketb values ('PS2024003', 1, '外加剂', 0.75);")));
    db::Dataset all(nullptr, &dm->dbcon);
    all.setSQL(QString::fromUtf16(kAllLinesSql));
    EXPECT_DB(all.open());
    report::Report r;
    r.setDataset(QStringLiteral("rdMain"), &all);
    r.dictionary.add(QStringLiteral("rdMain.\"qty\""), QStringLiteral("方量"));
    // A dictionary entry need not name a field: [公司] in the title is replaced by this value.
    r.dictionary.add(QStringLiteral("公司"), QStringLiteral("宏达混凝土"));
    ReportTemplate& t = r.reportTemplate;
    t.page.applyPaper(QStringLiteral("A5"));
    // The title prints before the first row, yet shows the count and sum of the whole dataset, so
    // these can't come from a total that runs along with the rows.
    t.bands.push_back(
        band(report::BandType::ReportTitle, 10,
             {text(QStringLiteral("[公司] 共[COUNT(rdMain)]行 合计[SUM(rdMain.\"qty\")]"), 0, 100)}));
    t.bands.push_back(
        band(report::BandType::ColumnHeader, 8, {text(QStringLiteral("[CAPTION(rdMain.\"qty\")]"), 0, 30)}));
    auto header =
        band(report::BandType::GroupHeader, 8, {text(QStringLiteral("单号 [rdMain.\"BillNO\"]"), 0, 60)});
    // A new group starts when this value changes from one row to the next, so the rows must arrive
    // sorted by it.
    header.condition = QStringLiteral("[rdMain.\"BillNO\"]");
    t.bands.push_back(header);
    t.bands.push_back(band(report::BandType::MasterData, 30,
                           {text(QStringLiteral("[rdMain.\"matname\"] [rdMain.\"qty\"]"), 0, 60)},
                           QStringLiteral("rdMain")));
    auto footer =
        band(report::BandType::GroupFooter, 8,
             {text(QStringLiteral("小计 [rdMain.\"BillNO\"] [SUM(rdMain.\"qty\")] [MAX(rdMain.\"qty\")]"), 0,
                   100)});
    // Header and footer need the same condition to open and close the same groups.
    footer.condition = header.condition;
    // The number format reaches both totals, 19.75 and 12.50, while the ticket number in the same
    // text stays as it is.
    footer.objects[0].format = QStringLiteral("0.00");
    t.bands.push_back(footer);
    t.bands.push_back(
        band(report::BandType::Summary, 8,
             {text(QStringLiteral("总计 [SUM(rdMain.\"qty\")] 平均 [AVG(rdMain.\"qty\")]"), 0, 100)}));
    // At least one decimal and at most two: 28 shows as 28.0 and 5.6 stays 5.6.
    t.bands.back().objects[0].format = QStringLiteral("#,##0.0#");
    t.bands.push_back(band(report::BandType::PageFooter, 8,
                           {text(QStringLiteral("[Page#]/[TotalPages#] 本页[COUNT(rdMain)]"), 0, 60)}));

    // Page one takes the title 10, the column header 8 and two groups of 8 + 30 + 30 + 8, together
    // 170 mm, and the page footer makes 178. The third group's header and row need 38 more, which
    // would pass the 210 mm height of A5, so that group goes to page two.
    const RenderedReport out = r.render();
    // Title, column header, groups of 30 mm rows on A5 pages.
    ASSERT_EQ(out.pages.size(), 2u);
    const QStringList page1 = textsOf(out, 0), page2 = textsOf(out, 1);
    EXPECT_EQ(page1.front(), QStringLiteral("宏达混凝土 共5行 合计28"));
    EXPECT_EQ(page1[1], QStringLiteral("方量"));
    EXPECT_EQ(page2.front(), QStringLiteral("方量"));  // the column header repeats, the title does not
    const QStringList all2 = page1 + page2;
    for (const char16_t* line :
         {u"单号 PS2024001", u"水泥 12.5", u"小计 PS2024001 19.75 12.50", u"小计 PS2024002 7.50 4.50",
          u"小计 PS2024003 0.75 0.75", u"总计 28.0 平均 5.6"})
        EXPECT_TRUE(all2.contains(QString::fromUtf16(line))) << qPrintable(QString::fromUtf16(line));
    // Page footers count their own page's rows and know the page count.
    EXPECT_EQ(page1.back(), QStringLiteral("1/2 本页4"));
    // The footer is the last text rendered on its page. COUNT covers only that page's rows here,
    // four and one, while the same function in the title gives five.
    EXPECT_EQ(page2.back(), QStringLiteral("2/2 本页1"));
}

TEST_F(ReportTest, LinkedDetailsFilterWithoutMovingAndEditsAreNeverPosted) {
    db::Dataset main(nullptr, &dm->dbcon), lines(nullptr, &dm->dbcon), following(nullptr, &dm->dbcon);
    main.setSQL(QString::fromUtf16(kTicketSql));
    // Unlike a dataset tied with setMaster, this one holds the lines of all tickets; the band's
    // link fields pick those of the current ticket while rendering.
    lines.setSQL(QString::fromUtf16(kAllLinesSql));
    EXPECT_DB(main.open());
    EXPECT_DB(lines.open());
    report::Report r;
    r.setDataset(QStringLiteral("rdMain"), &main);
    r.setDataset(QStringLiteral("rdDetailA"), &lines);
    auto detail = band(report::BandType::DetailData, 6,
                       {text(QStringLiteral("[rdMain.\"BillNO\"]:[rdDetailA.\"matname\"]"), 0, 80)},
                       QStringLiteral("rdDetailA"));
    // linkField is looked up in the detail and masterField in the master; they happen to have the
    // same name here.
    detail.linkField = QStringLiteral("BillNO");
    detail.masterField = QStringLiteral("BillNO");
    r.reportTemplate.bands = {
        band(report::BandType::MasterData, 6, {text(QStringLiteral("[rdMain.\"custname\"]"), 0, 80)},
             QStringLiteral("rdMain")),
        detail};
    // Counts the master's moves. The rows to filter are all loaded, so rendering can read them
    // without scrolling main, and a screen bound to it would not flicker through the records.
    int scrolls = 0;
    main.afterScroll.add([&](db::Dataset&) { ++scrolls; });
    EXPECT_EQ(textsOf(r.render()), (QStringList{QStringLiteral("宏达建设"), QStringLiteral("PS2024001:水泥"),
                                                QStringLiteral("PS2024001:砂子"), QStringLiteral("远洋置业"),
                                                QStringLiteral("PS2024002:石子")}));
    EXPECT_EQ(scrolls, 0);

    // A following detail needs the master to move; with the master in edit nothing moves and the
    // typed value, printed as the screen shows it, stays unposted.
    following.setSQL(QString::fromUtf16(kLinesSql));
    following.setMaster(&main, {{QStringLiteral("BillNO"), QStringLiteral("BillNO")}});
    // Opened again so that the second half starts from a fresh cursor, with following now tied to
    // it.
    main.close();
    EXPECT_DB(main.open());
    r.setDataset(QStringLiteral("rdDetailA"), &following);
    // Without the link field the band no longer filters; the rows are whatever the dataset's own
    // tie to the master supplies.
    r.reportTemplate.bands[1].linkField.clear();
    main.edit();
    main.setValue(QStringLiteral("custname"), QStringLiteral("改过的名字"));
    // Both master rows print, but 石子 is missing: following stays on the lines of PS2024001,
    // because moving main would take it out of the record in edit.
    EXPECT_EQ(textsOf(r.render()),
              (QStringList{QStringLiteral("改过的名字"), QStringLiteral("PS2024001:水泥"),
                           QStringLiteral("PS2024001:砂子"), QStringLiteral("远洋置业")}));
    EXPECT_TRUE(main.editing());
    EXPECT_EQ(main.value(QStringLiteral("custname")).toString(), QStringLiteral("改过的名字"));
    // Read straight from the database, past the dataset's own copy, to show that the typed name
    // was not written.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select custname from t_ticket where BillNO = 'PS2024001'"))
                  .toString(),
              QStringLiteral("宏达建设"));
}

TEST_F(ReportTest, PicturesFromBlobFieldsAndBadBarcodes) {
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named, since a buffer has no file extension from which it could be taken.
    photo.save(&buffer, "PNG");
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update t_ticket set photo = :p where BillNO = 'PS2024001'"),
                             {{QStringLiteral("p"), png}}));
    db::Dataset main(nullptr, &dm->dbcon);
    main.setSQL(QString::fromUtf16(kTicketSql));
    EXPECT_DB(main.open());
    report::Report r;
    r.setDataset(QStringLiteral("rdMain"), &main);
    report::ReportObject pic;
    pic.type = report::ObjectType::Picture;
    // A picture takes its image from a field when its text names one, instead of from a file as
    // the logo does.
    pic.text = QStringLiteral("[rdMain.\"photo\"]");
    report::ReportObject ean;
    ean.type = report::ObjectType::Barcode;
    ean.symbology = QStringLiteral("ean13");
    ean.text = QStringLiteral("[rdMain.\"custname\"]");  // letters are no EAN
    r.reportTemplate.bands = {band(report::BandType::MasterData, 30, {pic, ean}, QStringLiteral("rdMain"))};
    const RenderedReport out = r.render();
    // The loop below runs over page one, so exactly one image is required first; otherwise the
    // colour check could pass without checking a picture.
    ASSERT_EQ(countOf(out, RenderItem::Kind::Image), 1);  // the second ticket has no photo
    for (const auto& it : out.pages[0].items) {
        if (it.kind == RenderItem::Kind::Image) {
            // PNG keeps colours exactly, so the pixel can be compared without tolerance.
            EXPECT_EQ(it.image.pixelColor(0, 0), QColor(Qt::red));
        }
    }
    EXPECT_EQ(countOf(out, RenderItem::Kind::Bars), 0);
    const QStringList texts = textsOf(out);
    // The template holds no text object, so both texts stand in for the barcodes that could not be
    // drawn, one for each ticket.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("条码无法生成")));
}

// A template may name any path as a picture: only a plain file of a picture's size is read; a device
// that never ends, a folder and a file beyond 16 MB give no picture and the report still renders.
TEST(ReportPictures, OnlyPlainFilesOfAPicturesSizeAreRead) {
    QTemporaryDir dir;
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    // The same picture with zeros after its end, which its reader would pass over.
    ASSERT_TRUE(
        QFile::copy(dir.filePath(QStringLiteral("logo.png")), dir.filePath(QStringLiteral("huge.png"))));
    // One byte over the limit, and still a readable picture at its start, so only the check of the
    // size can refuse it.
    ASSERT_TRUE(QFile::resize(dir.filePath(QStringLiteral("huge.png")), 16 * 1024 * 1024 + 1));
    const struct {
        QString file;
        int images;
    } cases[] = {{QStringLiteral("logo.png"), 1},
                 {QStringLiteral("/dev/zero"), 0},
                 {dir.path(), 0},
                 {QStringLiteral("huge.png"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.file));
        report::Report r;
        // The template file itself is never created; only its folder matters, for finding logo.png
        // and huge.png by their bare names.
        r.templatePath = dir.filePath(QStringLiteral("t.rmf"));
        report::ReportObject pic;
        pic.type = report::ObjectType::Picture;
        pic.file = c.file;
        // A master band without a dataset prints once, so a picture that is read counts as exactly
        // one image.
        r.reportTemplate.bands = {band(report::BandType::MasterData, 30, {pic})};
        EXPECT_EQ(countOf(r.render(), RenderItem::Kind::Image), c.images);
    }
}

TEST(ReportExpressions, ValuesShowInTheirFormats) {
    // The less plain cases: 0.1 + 0.2 is not exactly 0.3 in binary and must not show its tail; the
    // integer 7 is expected without padding under 000; text that reads as a number or a date takes
    // the format; a date and time at midnight shows the date alone; a null value gives an empty
    // text, not 0.00.
    const struct {
        QVariant value;
        const char* format;
        const char16_t* shown;
    } cases[] = {
        {1234.5, "#,##0.00", u"1,234.50"},
        {2.0, "0.##", u"2"},
        {0.1 + 0.2, "", u"0.3"},
        {qlonglong(7), "000", u"7"},
        {QStringLiteral("12.345"), "0.0", u"12.3"},
        {QStringLiteral("20240301"), "yyyy/MM/dd", u"2024/03/01"},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), "", u"2024-03-01"},
        {QDateTime(QDate(2024, 3, 1), QTime(8, 5)), "MM-dd HH:mm", u"03-01 08:05"},
        {QVariant(), "0.00", u""},
        {true, "", u"是"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::formatValue(c.value, QLatin1String(c.format)), QString::fromUtf16(c.shown))
            << c.format;

    // Doubled brackets stand for one literal bracket, so [[x] becomes the text [x]. A closing
    // bracket inside the quotes does not end the field, and one that is never closed stays as
    // text. Part 2, not checked, is the space between the two expressions.
    const auto parts = report::parseText(QStringLiteral("[[x] [rdMain.\"a]b\"] [SUM(rd.q)] [open"));
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].text, QStringLiteral("[x] "));
    EXPECT_EQ(parts[1].kind, report::ExprKind::Field);
    EXPECT_EQ(parts[1].ref.field, QStringLiteral("a]b"));
    EXPECT_EQ(parts[3].kind, report::ExprKind::Aggregate);
    EXPECT_EQ(parts[4].text, QStringLiteral(" [open"));
}

TEST_F(ReportTest, PreviewFindsSavesLoadsAndSetsUpThePage) {
    db::Dataset all(nullptr, &dm->dbcon);
    all.setSQL(QString::fromUtf16(kAllLinesSql));
    EXPECT_DB(all.open());
    report::Report r;
    r.setDataset(QStringLiteral("rdMain"), &all);
    // Three rows of 120 mm: two fit on an upright page and the third goes to the second.
    r.reportTemplate.bands = {band(report::BandType::MasterData, 120,
                                   {text(QStringLiteral("[rdMain.\"matname\"]"), 0, 60)},
                                   QStringLiteral("rdMain"))};
    report::TfrmReportPreview p(r.render());
    // The callback holds r by reference and reads its dataset again. Both are declared before p
    // and so outlive it; keep that order.
    p.setRerender([&](const report::PageSettings& page) { return r.render(page); });
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_TRUE(p.find(QStringLiteral("石子")));
    // Pages count from 0: 石子 is the third row and stands on the second page.
    EXPECT_EQ(p.currentPage(), 1);
    EXPECT_TRUE(p.find(QStringLiteral("水泥")));  // round again from the start
    EXPECT_EQ(p.currentPage(), 0);
    p.edtFind->setText(QStringLiteral("钢筋"));
    p.btnFind->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("没有找到“钢筋”")});

    user->onDialog(QStringLiteral("frmPageSetup"), [](QDialog& d) {
        // Index 1 is landscape, as the check on the page settings below shows.
        static_cast<report::TfrmPageSetup&>(d).cbOrientation->setCurrentIndex(1);
        d.accept();
    });
    p.btnPageSetup->click();
    EXPECT_TRUE(p.report().page.landscape);
    EXPECT_EQ(p.pageCount(), 3);  // 120 mm rows on a page 190 mm high

    const QString saved = path(QStringLiteral("list.trp"));
    user->onDialog(QStringLiteral("dlgSaveReport"), [&](QDialog& d) { typeFileName(d, saved); });
    p.btnSave->click();
    user->onDialog(QStringLiteral("dlgOpenReport"), [&](QDialog& d) { typeFileName(d, saved); });
    // Starts from an empty report, so what it shows after opening can only come from the saved
    // file.
    report::TfrmReportPreview other(RenderedReport{});
    other.btnOpen->click();
    EXPECT_EQ(textsOf(other.report()), textsOf(p.report()));
    EXPECT_TRUE(other.report().page.landscape);
    EXPECT_FALSE(other.btnPageSetup->isEnabled());  // nothing to render again from
}

// Adds what a list screen needs on top of the report tables: its node in the system database, the
// hand-over that a menu would fill, and a report folder of its own. The node number 1302 ties
// these together with the templates stored for it, so it must be the same in all places.
class GridReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        EXPECT_DB(
            dm->conSys.exec(QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, azxc) "
                                           "values (1302, '送货明细', 1000, '1', '1', '1')")));
        forms::HandOver& h = forms::handOver();
        // The hand-over is shared by the whole process. Resetting it first keeps fields that are
        // not set below from carrying over from another test.
        h = forms::HandOver{};
        h.NodeID = QStringLiteral("1302");
        h.NodeText = QStringLiteral("送货明细");
        h.MainSQL = QStringLiteral("select BillNO, itemid, matname, qty from t_ticketb");
        h.OrderSQL = QStringLiteral("order by BillNO, itemid");
        h.CanPrint = true;
        forms::TfrmBaseGrid::setReportFolder(path(QStringLiteral("report")));
        // TearDown has no call that undoes this, so it has to bear being called again for each
        // test.
        report::registerGridReporting();
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        forms::TfrmBaseGrid::setReportFolder(QString());
        ReportTest::TearDown();
    }
    // Tests call this before the form is created; the form then offers the stored name in its
    // report list.
    void storeTemplate(const QString& name, const QByteArray& body) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_rptTemp (tree_id, rptName, ext, rptEntity, updatedate) "
                           "values (1302, :n, 'rls', :b, :u)"),
            {{QStringLiteral("n"), name},
             {QStringLiteral("b"), body},
             {QStringLiteral("u"), QDateTime::currentDateTime()}}));
    }
    std::unique_ptr<forms::TfrmBaseGrid> queriedForm() {
        std::unique_ptr<forms::TfrmBaseGrid> f(forms::TfrmBase::create<forms::TfrmBaseGrid>());
        // The unique_ptr owns the form. With this attribute left on, closing it would delete it a
        // second time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        // The query must run first, since the columns are made from the fields of its result.
        // Column 2 is matname, after BillNO and itemid, and its caption is what CAPTION() and the
        // printed grid show.
        f->spdQueryClick();
        f->gdtv->createColumnsFromFields();
        f->gdtv->column(2).caption = QStringLiteral("材料");
        return f;
    }
    void printTo(const QString& pdf) {
        // The path is captured by value because the hook runs later, when this function has long
        // returned. It turns printing into a PDF that the test can read back.
        report::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
    }
};

TEST_F(GridReportTest, TemplatePreviewPrintAndSpreadsheetFromTheListScreen) {
    ReportTemplate t;
    t.bands = {band(report::BandType::PageHeader, 8,
                    {text(QStringLiteral("[CAPTION(RmdsMain.\"matname\")] 操作人：[rdLoginDs.\"操作人\"]"), 0,
                          100)}),
               band(report::BandType::MasterData, 6,
                    {text(QStringLiteral("[RmdsMain.\"BillNO\"]"), 0, 40),
                     text(QStringLiteral("[RmdsMain.\"matname\"]"), 40, 40),
                     text(QStringLiteral("[RmdsMain.\"qty\"]"), 80, 30)},
                    QStringLiteral("RmdsMain"))};
    storeTemplate(QStringLiteral("明细表"), t.toJson());
    auto f = queriedForm();
    ASSERT_EQ(f->cbbReport->currentText(), QStringLiteral("明细表"));
    const QString operatorName = f->qryLoginDS.value(QStringLiteral("操作人")).toString();

    QStringList shown;
    const QString xlsx = path(QStringLiteral("明细表.xlsx"));
    // The Excel button opens a file dialog and a question while the preview is still open, so
    // their handler and answer are registered below before anything is clicked.
    user->onDialog(QStringLiteral("frmReportPreview"), [&](QDialog& d) {
        auto& p = static_cast<report::TfrmReportPreview&>(d);
        shown = textsOf(p.report());
        p.btnExcel->click();
        d.reject();
    });
    user->onDialog(QStringLiteral("dlgExportExcel"), [&](QDialog& d) { typeFileName(d, xlsx); });
    user->answer(ui::mbNo);  // do not open it
    f->spdPreviewClick();
    EXPECT_EQ(shown.front(), QStringLiteral("材料 操作人：") + operatorName);
    EXPECT_EQ(shown.mid(1, 3),
              (QStringList{QStringLiteral("PS2024001"), QStringLiteral("水泥"), QStringLiteral("12.5")}));
    // One header text, then three rows of three fields.
    EXPECT_EQ(shown.size(), 1 + 3 * 3);
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("数据已经成功导出！是否打开此文件？")});
    // Each text lands in the cell of its row and column; numbers stay numbers.
    const QString soffice = tool("soffice");
    ASSERT_FALSE(soffice.isEmpty());
    // LibreOffice gets a profile inside the test's folder, so it does not depend on the user's own
    // profile or on an instance already running. In the filter options 44 is the comma, 34 the
    // double quote and 76 UTF-8, which the reading below expects.
    run(soffice, {QStringLiteral("-env:UserInstallation=file://") + folder() + QStringLiteral("/lo"),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                  folder(), xlsx});
    QFile csv(path(QStringLiteral("明细表.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    // The header fills only the first of the three columns, hence the two commas at the end of the
    // line.
    EXPECT_EQ(rows[0].trimmed(), QStringLiteral("材料 操作人：") + operatorName + QStringLiteral(",,"));
    EXPECT_EQ(rows[1].trimmed(), QStringLiteral("PS2024001,水泥,12.5"));
    EXPECT_EQ(rows[3].trimmed(), QStringLiteral("PS2024002,石子,3"));

    // The toolbar's print goes to the printer without a dialog.
    const QString pdf = path(QStringLiteral("printed.pdf"));
    printTo(pdf);
    // Forgets the messages and dialogs of the preview, so that the check below sees only what the
    // print shows.
    user->clear();
    f->spdPrintClick();
    EXPECT_TRUE(user->dialogsShown.filter(QStringLiteral("dlgPrint")).isEmpty());
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("砂子")));

    // A broken template file is refused with its reason; nothing is previewed or printed.
    QFile file(f->templatePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"format\":\"torva-report\",\"version\":1,\"bands\":7}");
    file.close();
    // The PDF of the print above has to go, or its presence would say nothing about the refused
    // one.
    QFile::remove(pdf);
    user->clear();
    f->spdPreviewClick();
    f->spdPrintClick();
    // One refusal for the preview and one for the print.
    EXPECT_EQ(user->texts().size(), 2);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("报表模板无效：")));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(GridReportTest, GridPrintsAsItStands) {
    auto f = queriedForm();
    ui::GridTableView& g = *f->gdtv;
    g.column(1).visible = false;  // itemid
    g.applyColumns();
    g.groupBy(0);  // by BillNO
    // Descending on purpose: the query sorts the other way, so the order in the print shows
    // whether it follows the view.
    g.setGroupOrder(0, Qt::DescendingOrder);
    g.setFooterVisible(true);
    // Column 3 is the quantity; its sum over all lines is 12.5 + 7.25 + 3 = 22.75.
    g.setSummary(3, ui::SummaryKind::Sum);
    QStringList collapsed;
    user->onDialog(QStringLiteral("frmReportPreview"), [&](QDialog& d) {
        collapsed = textsOf(static_cast<report::TfrmReportPreview&>(d).report());
        d.reject();
    });
    f->ppPreviewClick();
    // The title, two captions, two group rows, the footer's sum and the page line make seven; no
    // line of a closed group may appear.
    EXPECT_EQ(collapsed.size(), 7) << qPrintable(
        collapsed.join(QLatin1Char('|')));  // groups closed as on screen
    g.fullExpand();

    QStringList shown;
    user->onDialog(QStringLiteral("frmReportPreview"), [&](QDialog& d) {
        shown = textsOf(static_cast<report::TfrmReportPreview&>(d).report());
        d.reject();
    });
    f->ppPreviewClick();
    // Title, the shown columns' captions, the groups in the view's order, the footer, the page.
    ASSERT_GE(shown.size(), 9) << qPrintable(shown.join(QLatin1Char('|')));
    // The places below follow the print from the top: title, captions, then the group of PS2024002
    // with its one line, and only after it PS2024001.
    EXPECT_EQ(shown[0], QStringLiteral("送货明细"));
    // itemid is hidden and BillNO has become the group, so just two captions are left.
    EXPECT_EQ(shown.mid(1, 2), (QStringList{QStringLiteral("材料"), QStringLiteral("qty")}));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("PS2024002"))) << qPrintable(shown[3]);
    EXPECT_EQ(shown.mid(4, 2), (QStringList{QStringLiteral("石子"), QStringLiteral("3")}));
    EXPECT_TRUE(shown[6].contains(QStringLiteral("PS2024001")));
    // Counted from the end, because the page line comes last and the footer right before it.
    EXPECT_EQ(shown[shown.size() - 2], g.summaryText(3));
    EXPECT_EQ(g.summaryText(3), QStringLiteral("22.75"));
    EXPECT_EQ(shown.back(), QStringLiteral("第 1 页  共 1 页"));

    // Settings and page setup stay with the screen for its next print.
    user->onDialog(QStringLiteral("frmGridPrintSetup"), [](QDialog& d) {
        // Sets only the footer option, and the page setup after it only the orientation; the print
        // below must honour both without asking again.
        static_cast<report::TfrmGridPrintSetup&>(d).chkFooter->setChecked(false);
        d.accept();
    });
    f->ppSetupClick();
    user->onDialog(QStringLiteral("frmPageSetup"), [](QDialog& d) {
        static_cast<report::TfrmPageSetup&>(d).cbOrientation->setCurrentIndex(1);
        d.accept();
    });
    f->ppPageClick();
    const QString pdf = path(QStringLiteral("grid.pdf"));
    printTo(pdf);
    // Printing from this menu does show the print dialog, unlike the toolbar's print in the test
    // above, so it needs a handler.
    user->onDialog(QStringLiteral("dlgPrint"), [](QDialog& d) { d.accept(); });
    f->ppPrintClick();
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("送货明细")));
    EXPECT_TRUE(printed.contains(QStringLiteral("砂子")));
    // No single line has this quantity, so its absence means that the footer is gone.
    EXPECT_FALSE(printed.contains(QStringLiteral("22.75")));  // footer switched off
    // The settings are found again through the form and its grid, which is how they last from one
    // dialog to the next print.
    const auto& link = report::GridPrintLink::of(*f, g);
    EXPECT_TRUE(link.settings.page.landscape);
}

TEST_F(GridReportTest, F10OpensTheDesignerOnTheTemplate) {
    ReportTemplate t;
    // The name is set inside the template as well, since that is what the designer's template
    // reports; the name in the table alone would not show there.
    t.name = QStringLiteral("明细表");
    storeTemplate(QStringLiteral("明细表"), t.toJson());
    auto f = queriedForm();
    QString opened;
    QStringList fields;
    user->onDialog(QStringLiteral("frmReportDesigner"), [&](QDialog& d) {
        // The designer is reached only while its dialog is open, so the name and the field list
        // are copied out before it closes.
        auto& designer = static_cast<report::TfrmReportDesigner&>(d);
        opened = designer.reportTemplate().name;
        for (int i = 0; i < designer.lstFields->count(); ++i) fields << designer.lstFields->item(i)->text();
        d.reject();
    });
    f->gdtvKeyDown(Qt::Key_F10);
    EXPECT_EQ(opened, QStringLiteral("明细表"));
    // The caption set on the grid's column in queriedForm has to arrive in the designer's field
    // list.
    EXPECT_TRUE(fields.contains(QStringLiteral("RmdsMain.\"matname\"  材料")));
    // Closing a designer without changes asks nothing, and opening it gave no refusal.
    EXPECT_TRUE(user->texts().isEmpty());
}

}  // namespace
