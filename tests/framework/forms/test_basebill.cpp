// The document base and the batch-edit base through small test screens over a header table and
// a line table: new documents, the status and its locks, the audit stamps, line widths under the
// component name, a fifty-line document through save, audit and print, and the batch grid.
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/handover.h"
#include "framework/forms/uBaseBatEdit.h"
#include "framework/forms/uBaseBill.h"
#include "framework/report/output.h"
#include "framework/report/report.h"
#include "framework/report/reporttemplate.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "server/procs/audit.h"
#include "tests/support/outsidetools.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;
using forms::TfrmBaseBill;
using test::pdfText;

namespace {

// Takes a document from its new number through its lines, audit and unaudit to a printed PDF, and
// checks the stored rows next to what the screen shows. Posting a line goes through the master
// link to the header, which is saved first; the audit state then decides which buttons and panels
// may be used. The hand-over, the report folder, the custom reporting hooks and the printer setup
// are shared by the whole process, so the fixture and PdfOut put them back after use. A separate
// test does the same for a grid that is edited in place.
constexpr char16_t kCaption[] = u"测试单据";

QString caption() {
    return QString::fromUtf16(kCaption);
}

// The @DT markers are replaced in SetUp before the script is run. Ordered by number, record 0 is
// TB0001, not audited, and record 1 is TB0002, audited, and each has one line. The SYS_MaxNo row
// describes numbers made of TB and four digits, so the next one after TB0002 is TB0003.
constexpr char kSchema[] = R"(
create table VuzDb.t_bill (BillNO varchar(20) not null, BillDate @DT, EmpID varchar(50), Memo varchar(100),
  Userid varchar(50), AuditID varchar(50), Auditdate @DT, isaudit varchar(1), compid varchar(2),
  updid varchar(10), updtime @DT, primary key (BillNO));
create table VuzDb.t_billline (BillNO varchar(20) not null, itemid integer not null, goods varchar(50),
  qty numeric(12,2), primary key (BillNO, itemid));
insert into t_bill (BillNO, BillDate, Memo, isaudit) values ('TB0001', '2026-12-01 00:00:00', '甲', '0');
insert into t_bill (BillNO, BillDate, Memo, isaudit) values ('TB0002', '2026-12-02 00:00:00', '乙', '1');
insert into t_billline (BillNO, itemid, goods, qty) values ('TB0001', 1, '水泥', 2);
insert into t_billline (BillNO, itemid, goods, qty) values ('TB0002', 1, '黄砂', 5);
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '王五', '1');
insert into hr_employee (compid, empid, empname, onoff) values ('02', 'E2', '赵六', '0');
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid)
  values ('测试单据', 't_bill', 'BillNO', 'TB', '', '前缀+流水号', 4, '01');
)";

// A document screen as a wing would write one: its lines by number, a footer sum of the quantity.
class TfrmTestBill : public TfrmBaseBill {
public:
    explicit TfrmTestBill(QWidget* parent = nullptr) : TfrmBaseBill(parent) {
        // Column widths are stored under this object name, not under the caption;
        // LineWidthsAreKeptUnderTheComponentNameForEveryMenuEntry looks for it in Sys_ColumnWidth.
        setObjectName(QStringLiteral("frmTestBill"));
        tbDetailA.setSQL(QStringLiteral("select * from t_billline where BillNO = :BillNO order by itemid"));
        // Fills :BillNO from the current header, so moving in qryMain changes the lines shown. It
        // also gives a new line its number, which is why addLine() sets none.
        tbDetailA.setMaster(&qryMain, {{QStringLiteral("BillNO"), QStringLiteral("BillNO")}});
        tvDetail->addColumn(QStringLiteral("行号"), QStringLiteral("itemid"), 40);
        tvDetail->addColumn(QStringLiteral("品名"), QStringLiteral("goods"), 100);
        // addColumn() returns the new column, so the footer sum can be set on it directly. As the
        // third column it has index 2, the index the tests pass to summaryValue().
        tvDetail->addColumn(QStringLiteral("数量"), QStringLiteral("qty"), 60).summary = ui::SummaryKind::Sum;
        // The chosen report name becomes the file name of the template: 测试单 leads to 测试单.rmf.
        cbbReport->addItem(QStringLiteral("测试单"));
    }
};

class BaseBillTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf8(kSchema).replace(
            QStringLiteral("@DT"),
            test::onPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime"))));
        EXPECT_DB(
            dm->conSys.execScript(QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, "
                                                 "azxc) values (1302, '测试单据', 1000, '1', '1', '1');"
                                                 "insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, "
                                                 "azxc) values (1303, '另一入口', 1000, '1', '1', '1');"
                                                 "insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, "
                                                 "azxc) values (1304, '批量测试', 1000, '1', '1', '1');")));
        // The key is the caption, so a screen opened under another caption has no audit action;
        // AnAuditTheServerRefusesStampsNothing depends on that.
        server::procs::registerAuditAction(
            caption(), server::procs::auditStampAction(QStringLiteral("t_bill"), QStringLiteral("BillNO")));
        handOverFor(caption());
        // Points the templates into the folder of the running test, so that printing neither reads
        // nor writes templates elsewhere.
        forms::TfrmBaseGrid::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
    }
    // These settings outlive the fixture object. Without the reset, a later test would start with
    // the rights, hooks or template folder of this one.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        forms::customReporting() = forms::CustomReporting{};
        forms::TfrmBaseGrid::setReportFolder(QString());
        DbTest::TearDown();
    }
    // Starts from an empty hand-over and grants the rights in full; callers vary only the caption.
    // It has to run before the form is created.
    static void handOverFor(const QString& text) {
        forms::HandOver& h = forms::handOver();
        h = forms::HandOver{};
        h.NodeID = QStringLiteral("1302");
        h.NodeText = text;
        h.MainSQL = QStringLiteral("select * from t_bill");
        h.OrderSQL = QStringLiteral("order by BillNO");
        h.CanAdd = h.CanEdit = h.CanDelete = h.CanPrint = h.CanAudit = h.CanExport = true;
    }
    // Returns the screen shown and queried, with the first document current. Deleting on close is
    // switched off because the unique_ptr owns the form.
    std::unique_ptr<TfrmTestBill> queried() {
        std::unique_ptr<TfrmTestBill> f(forms::TfrmBase::create<TfrmTestBill>());
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->spdQueryClick();
        return f;
    }
    QVariant scalar(const QString& sql) { return dm->dbcon.scalar(sql); }
    // Posts one line and leaves BillNO to the master link. On a header that is still being
    // inserted, the post saves that header first.
    static void addLine(TfrmBaseBill& f, int item, const QString& goods, double qty) {
        f.tbDetailA.append();
        f.tbDetailA.setValue(QStringLiteral("itemid"), item);
        f.tbDetailA.setValue(QStringLiteral("goods"), goods);
        f.tbDetailA.setValue(QStringLiteral("qty"), qty);
        f.tbDetailA.post();
    }
};

TEST_F(BaseBillTest, AddFillsNumberDateAndMakerAndOffersEveryEmployee) {
    auto f = queried();
    const QStringList names{f->cbEmpid->itemText(0), f->cbEmpid->itemText(1)};
    // The two employees differ in company and in onoff, so finding both shows that neither limits
    // the list. The order of the names is left open on purpose.
    EXPECT_EQ(f->cbEmpid->count(), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("王五")) && names.contains(QStringLiteral("赵六")));
    EXPECT_EQ(f->tbDetailA.recordCount(), 1);  // the first document's lines

    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The highest stored number is TB0002, so counting on gives TB0003.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("BillNO")).toString(), QStringLiteral("TB0003"));
    EXPECT_EQ(f->edtBillCode->text(), QStringLiteral("TB0003"));
    EXPECT_TRUE(f->edtBillCode->isReadOnly());
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Userid")).toString(), dm->UserName);
    EXPECT_EQ(f->qryMain.fieldByName(QStringLiteral("BillDate")).asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(f->status(), QStringLiteral("执行中"));
    EXPECT_TRUE(f->pnlTop->isEnabled());
    EXPECT_TRUE(f->tvDetail->autoEdit());
    EXPECT_EQ(f->tbDetailA.recordCount(), 0);  // a new document starts without lines

    // Cancelling the new document shows the current one's lines again.
    f->spdCancelClick();
    EXPECT_EQ(f->tbDetailA.recordCount(), 1);
    // A cancelled document leaves no row behind, although it had already been given a number.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t_bill")).toInt(), 2);
}

TEST_F(BaseBillTest, TheStatusFollowsTheCurrentDocumentAndLocksAnAuditedOne) {
    auto f = queried();
    struct Case {
        int row;
        const char16_t* status;
        const char* colour;
        bool audit, antiAudit, editable;
    };
    // The audited row comes first, so the second case also checks that moving to an open document
    // lifts the locks again.
    const Case cases[] = {{1, u"已审核", "blue", false, true, false},
                          {0, u"执行中", "red", true, false, true}};
    for (const Case& c : cases) {
        f->qryMain.setRecNo(c.row);
        // Repeats what a click in the list does after the record has changed, so that the status
        // is shown for the new row.
        f->gdtvCellClick();
        EXPECT_EQ(f->lbBillSts->text(), QString::fromUtf16(c.status));
        EXPECT_TRUE(f->lbBillSts->styleSheet().contains(QLatin1String(c.colour)));
        EXPECT_EQ(f->spdAudit->isEnabled(), c.audit);
        EXPECT_EQ(f->spdAntiAudit->isEnabled(), c.antiAudit);
        EXPECT_EQ(f->pnlTop->isEnabled(), c.editable);
        EXPECT_EQ(f->tsDetail->isEnabled(), c.editable);
        EXPECT_EQ(f->tvDetail->autoEdit(), c.editable);
        EXPECT_EQ(f->tvDetail->deletingAllowed(), c.editable);
    }

    // An audited document is neither changed nor deleted.
    f->qryMain.setRecNo(1);
    f->spdEditClick();
    // The answer is there in case the question is asked. The texts below show that it is not: the
    // refusal comes first.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("单据已审核，不可修改!"),
                                          QStringLiteral("单据已审核，不可删除!")}));
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t_bill")).toInt(), 2);
}

TEST_F(BaseBillTest, AuditStampsOnlyWhenConfirmedAndUnauditKeepsThem) {
    auto f = queried();
    f->qryMain.setRecNo(0);
    // Refusing the question must leave both isaudit and AuditID as they were.
    user->answer(ui::mbNo);
    f->spdAuditClick();
    EXPECT_TRUE(scalar(QStringLiteral("select AuditID from t_bill where BillNO = 'TB0001'")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select isaudit from t_bill where BillNO = 'TB0001'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(f->status(), QStringLiteral("执行中"));

    user->answer(ui::mbYes);
    f->spdAuditClick();
    EXPECT_EQ(scalar(QStringLiteral("select AuditID from t_bill where BillNO = 'TB0001'")).toString(),
              dm->UserName);
    EXPECT_EQ(scalar(QStringLiteral("select isaudit from t_bill where BillNO = 'TB0001'")).toString(),
              QStringLiteral("1"));
    // The audit must leave the same document current, otherwise the status and the unaudit below
    // would concern another one.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("BillNO")).toString(), QStringLiteral("TB0001"));
    EXPECT_EQ(f->status(), QStringLiteral("已审核"));
    EXPECT_FALSE(f->tvDetail->autoEdit());

    user->answer(ui::mbYes);
    f->spdAntiAuditClick();
    EXPECT_EQ(f->status(), QStringLiteral("执行中"));
    // Unauditing resets isaudit and with it the status, but the name of the last auditor stays in
    // the row.
    EXPECT_EQ(scalar(QStringLiteral("select AuditID from t_bill where BillNO = 'TB0001'")).toString(),
              dm->UserName);
}

// An audit the server refuses is shown and stamps nothing: the document stays as it was.
TEST_F(BaseBillTest, AnAuditTheServerRefusesStampsNothing) {
    handOverFor(QStringLiteral("另一入口"));  // a caption without an audit action on the server
    auto f = queried();
    f->qryMain.setRecNo(0);
    // The question is confirmed, so what stops the audit is the server and not the user.
    user->answer(ui::mbYes);
    f->spdAuditClick();
    // The question is recorded as well, so the refusal is searched for in all the texts joined
    // together.
    EXPECT_TRUE(user->texts().join(QLatin1Char('|')).contains(QStringLiteral("没有设置审核处理")))
        << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(scalar(QStringLiteral("select AuditID from t_bill where BillNO = 'TB0001'")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("select Auditdate from t_bill where BillNO = 'TB0001'")).isNull());
    EXPECT_EQ(f->status(), QStringLiteral("执行中"));
}

TEST_F(BaseBillTest, LineWidthsAreKeptUnderTheComponentNameForEveryMenuEntry) {
    {
        auto f = queried();
        // Any width other than the 100 set in the constructor would do; it must differ so that a
        // loaded value can be told from the default.
        f->tvDetail->setColumnWidthOf(1, 173);
        f->spdColWidthClick();
    }
    // One row is stored for each of the three columns.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from Sys_ColumnWidth where frmName = 'frmTestBill'")).toInt(),
        3);
    handOverFor(QStringLiteral("另一入口"));
    // The first form is already destroyed, so the width can only come from the table. The caption
    // is different while the object name is the same, and 173 must still apply.
    auto other = queried();
    EXPECT_EQ(other->windowTitle(), QStringLiteral("另一入口"));
    EXPECT_EQ(other->tvDetail->columnWidth(1), 173);
}

// Sends printing to a PDF file for as long as the object lives. The setup is shared by the
// process, so the destructor puts an empty one back. The path is captured by value because the
// setup is called later, when a printer is prepared.
class PdfOut {
public:
    explicit PdfOut(const QString& path) {
        report::setPrinterSetup([path](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
        });
    }
    ~PdfOut() { report::setPrinterSetup({}); }
};

report::ReportObject textAt(const QString& text, double x, double width) {
    report::ReportObject o;
    o.text = text;
    o.x = x;
    o.width = width;
    return o;
}

// Keeps to the order in which a user works: lines, save, audit, unaudit, print. The number is kept
// from the start, since the stored rows and the printed title are checked against it.
TEST_F(BaseBillTest, AFiftyLineDocumentIsSavedAuditedUnauditedAndPrinted) {
    report::registerGridReporting();
    auto f = queried();
    f->spdAddClick();
    const QString number = f->qryMain.value(QStringLiteral("BillNO")).toString();
    f->qryMain.setValue(QStringLiteral("Memo"), QStringLiteral("五十行"));
    // The first line saves its new header, so no line is ever left without one.
    for (int i = 1; i <= 50; ++i) addLine(*f, i, QStringLiteral("材料%1").arg(i), i);
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Browse);
    EXPECT_FALSE(f->spdCancel->isEnabled());  // the header is stored: nothing left to undo
    // The header is already stored by now, so this checks that saving again loses neither the
    // header nor a line.
    f->spdSaveClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(scalar(QStringLiteral("select Memo from t_bill where BillNO = '%1'").arg(number)).toString(),
              QStringLiteral("五十行"));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from t_billline where BillNO = '%1'").arg(number)).toInt(),
        50);
    EXPECT_EQ(f->tbDetailA.recordCount(), 50);
    // Line i has quantity i, so the footer must show 1 + 2 + ... + 50 = 50 * 51 / 2 = 1275.
    EXPECT_EQ(f->tvDetail->summaryValue(2).toDouble(), 1275.0);

    user->answer(ui::mbYes);
    f->spdAuditClick();
    // Repeats the click on the current row, so the locks are checked as they stand after the
    // document is chosen again.
    f->gdtvCellClick();
    EXPECT_EQ(f->status(), QStringLiteral("已审核"));
    EXPECT_FALSE(f->tsDetail->isEnabled());
    EXPECT_FALSE(f->tvDetail->autoEdit());
    EXPECT_TRUE(f->qryMain.value(QStringLiteral("Auditdate")).isValid());
    user->answer(ui::mbYes);
    f->spdAntiAuditClick();
    f->gdtvCellClick();
    EXPECT_EQ(f->status(), QStringLiteral("执行中"));
    EXPECT_TRUE(f->tsDetail->isEnabled());

    // Builds the template in code: the title band prints the number once, the data band is
    // repeated for each row of rdDetailA, and the summary adds up the quantity after the last row.
    // The names in brackets must be those under which the screen offers its datasets.
    report::ReportTemplate t;
    report::Band title;
    title.type = report::BandType::ReportTitle;
    title.objects = {textAt(QStringLiteral("单号：[rdMain.\"BillNO\"]"), 0, 80)};
    report::Band lines;
    lines.type = report::BandType::MasterData;
    lines.dataset = QStringLiteral("rdDetailA");
    lines.objects = {textAt(QStringLiteral("[rdDetailA.\"goods\"]"), 0, 40),
                     textAt(QStringLiteral("[rdDetailA.\"qty\"]"), 40, 30)};
    report::Band total;
    total.type = report::BandType::Summary;
    total.objects = {textAt(QStringLiteral("合计：[SUM(rdDetailA.\"qty\")]"), 0, 60)};
    t.bands = {title, lines, total};
    // saveToFile() needs an existing folder, and the template has to be in place before the print
    // click looks for it.
    QDir().mkpath(forms::TfrmBaseGrid::reportFolder());
    t.saveToFile(f->templatePath());
    ASSERT_TRUE(f->templatePath().endsWith(QStringLiteral("report/测试单.rmf")));

    const QString pdf = QDir(folder()).filePath(QStringLiteral("bill.pdf"));
    // Must stay alive until the print click has returned, because its destructor takes the PDF
    // setup away again.
    PdfOut out(pdf);
    user->clear();
    f->spdPrintClick();
    // Printing is expected to say nothing, so a template that could not be found or read would
    // show up here as a message.
    EXPECT_EQ(user->texts(), QStringList{});
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("单号：") + number)) << printed.left(200).toStdString();
    // The space after the 1 keeps this from being satisfied by 材料10 to 材料19.
    EXPECT_TRUE(printed.contains(QStringLiteral("材料1 ")));
    EXPECT_TRUE(printed.contains(QStringLiteral("材料50")));
    // The printed sum must agree with the footer of the grid, 1275.
    EXPECT_TRUE(printed.contains(QStringLiteral("合计：1275")));
}

// In this grid typing needs no edit click beforehand: a changed row is written when the record
// moves. The detail dataset is tested separately, by its effect on the toolbar.
TEST_F(BaseBillTest, BatchEditGridTakesTypingAndItsDetailReturnsToBrowsing) {
    handOverFor(QStringLiteral("批量测试"));
    std::unique_ptr<forms::TfrmBaseBatEdit> f(forms::TfrmBase::create<forms::TfrmBaseBatEdit>());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->spdQueryClick();
    ASSERT_EQ(f->qryMain.recordCount(), 2);
    EXPECT_TRUE(f->tvMain->autoEdit());
    EXPECT_FALSE(f->tvMain->newItemRowVisible());
    EXPECT_FALSE(f->pnlBottom->isVisibleTo(f.get()));

    // Typing into a row and moving on writes it.
    f->tvMain->createColumnsFromFields();
    // The field index can serve as the column number because the columns were just created from
    // the fields in their order.
    const QModelIndex memo = f->tvMain->model()->index(0, f->qryMain.fieldIndex(QStringLiteral("Memo")));
    ASSERT_TRUE(f->tvMain->model()->setData(memo, QStringLiteral("改过"), Qt::EditRole));
    // Leaving the row is what posts the typed value; until then the table still holds the old
    // Memo.
    f->qryMain.setRecNo(1);
    EXPECT_EQ(scalar(QStringLiteral("select Memo from t_bill where BillNO = 'TB0001'")).toString(),
              QStringLiteral("改过"));

    f->qryDetail.setSQL(QStringLiteral("select * from t_billline order by BillNO"));
    f->qryDetail.open();
    f->spdEditClick();
    EXPECT_TRUE(f->spdSave->isEnabled());
    f->qryDetail.edit();
    f->qryDetail.setValue(QStringLiteral("goods"), QStringLiteral("石子"));
    f->qryDetail.post();
    // No save click takes place. Posting the detail alone brings the toolbar back to browsing.
    EXPECT_FALSE(f->spdSave->isEnabled());
    EXPECT_TRUE(f->spdAdd->isEnabled());
}

}  // namespace
