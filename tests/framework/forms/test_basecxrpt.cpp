// The configured report base through configured menu nodes: procedure and statement masters
// with their details, the condition data set, the saved column layout with footers, the double
// click, the report hooks, a template printed to PDF, and the demonstration's 出货查询.
#include "framework/db/storedproc.h"
#include "framework/forms/USysGrid.h"
#include "framework/forms/UbaseCxRpt.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/report/output.h"
#include "framework/report/report.h"
#include "framework/report/reporttemplate.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridcard.h"
#include "framework/ui/gridview.h"
#include "server/server.h"
#include "tests/support/outsidetools.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>

using namespace torva;
using forms::TfrmBaseCxRpt;

namespace {

// Compared against the complete list of shown messages, so the form has to produce exactly this
// wording, once, with the ASCII exclamation mark at the end.
const QString kNotConfigured = QStringLiteral("该报表查询参数未设置完整，请与系统管理员联系!");

// What the test procedures were given, one line per run: t_rptShips adds to master, t_rptTrips to
// detail. t_rptOneParam records nothing.
struct ProcCalls {
    QStringList master, detail;
};
// Lives outside the fixture because the procedure bodies are registered once and capture nothing,
// so they need a place that outlasts any single test. SetUp empties it, which is why the tests can
// compare whole lists.
ProcCalls& calls() {
    static ProcCalls c;
    return c;
}

// Gives "name=value" pairs joined by a blank, in the order of names. A date-time is cut down to
// its day, so a panel value of 2026-03-05 08:00 is logged as "@bdate=2026-03-05"; other types use
// their plain text.
QString describe(const db::ProcContext& c, const QStringList& names) {
    QStringList out;
    for (const QString& n : names) {
        const QVariant v = c.in(n);
        out << n + QLatin1Char('=') +
                   (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                       : v.toString());
    }
    return out.join(QLatin1Char(' '));
}

// The procedures of the test reports, declared as the base sends the panel's controls.
void registerTestProcedures() {
    using db::ParamDir;
    using db::ParamType;
    auto& r = db::ServerRegistry::instance();
    const db::ParamSpec factid{QStringLiteral("@factid"), ParamType::Text, 50, ParamDir::Input};
    const db::ParamSpec bdate{QStringLiteral("@bdate"), ParamType::Date, 20, ParamDir::Input};
    // Declared for the detail procedure alone. It brings the key of the double-clicked master row,
    // S1 for the first ship, while the other two parameters come from the panel.
    const db::ParamSpec dpk{QStringLiteral("@dpk"), ParamType::Text, 20, ParamDir::Input};
    r.add({QStringLiteral("t_rptShips"), {factid, bdate}, [](db::ProcContext& c) {
               calls().master << describe(c, {QStringLiteral("@factid"), QStringLiteral("@bdate")});
               c.select(QStringLiteral("select shipid, custname, qty from VuzDb.t_ship order by shipid"));
           }});
    // Every trip: the base keeps those of the master row.
    r.add({QStringLiteral("t_rptTrips"), {factid, bdate, dpk}, [](db::ProcContext& c) {
               // The date is left out of the log here; the master call already shows how it
               // arrives.
               calls().detail << describe(c, {QStringLiteral("@factid"), QStringLiteral("@dpk")});
               c.select(
                   QStringLiteral("select shipid, bodyno, qty from VuzDb.t_trip order by shipid, bodyno"));
           }});
    // Declares one parameter on purpose: node 1402 has two controls, and the surplus one has to
    // surface as an error.
    r.add({QStringLiteral("t_rptOneParam"), {factid}, [](db::ProcContext& c) {
               c.select(QStringLiteral("select shipid from VuzDb.t_ship"));
           }});
}

constexpr auto kShips = "select shipid, custname, qty from t_ship";
// Of the three placeholders only :custname has a control. :unfilled must arrive as null, since
// coalesce then yields 'x' and the condition holds; an empty string would drop every row. :compid
// must arrive as '01', the value all test ships carry.
constexpr auto kShipsByCustomer =
    "select shipid, custname, qty from t_ship where custname like '%' || :custname || '%' "
    "and coalesce(:unfilled, 'x') = 'x' and compid = :compid order by shipid";
// Leading blanks and a capital SELECT check that a statement written this way still runs. :dpk
// takes the key of the chosen master row, so the database does the filtering that the procedure
// variant leaves to the base.
constexpr auto kTripsStatement =
    "  SELECT shipid, bodyno, qty from t_trip where shipid = :dpk order by bodyno";

// mainSql is stored with the menu node in S_Tree, the other fields in S_Tree_Report. The tests
// fill the struct by position and every field is a string, so a changed order would still compile
// and put values into the wrong columns.
struct ReportConfig {
    QString mainSql, qryType, qryPK, frmType, dqryPK, dqryTbName, showType, useMain;
};

// Prepares two small tables and helpers that write report configuration the way the menu stores
// it. A test configures the node, its controls and its templates first and calls open()
// afterwards, because the form already reads its configuration while opening.
class CxRptTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // SetUp runs for each test, but the initialiser of a function-local static runs once, so
        // the procedures are registered a single time. The comma expression only supplies a value
        // to initialise with.
        static const bool registered = (registerTestProcedures(), true);
        (void)registered;
        calls() = {};
        // The figures are chosen to be told apart: S1 has two trips, 6 + 6.5 = 12.5, while S2 and
        // S3 have one each. The quantities add up to 22.5, and a search for 张 finds S1 and S3 but
        // not S2.
        EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
            "create table VuzDb.t_ship (shipid varchar(10) not null, custname varchar(50), qty numeric(18,2),"
            " compid varchar(2), primary key (shipid));"
            "create table VuzDb.t_trip (shipid varchar(10) not null, bodyno integer not null, qty "
            "numeric(18,2),"
            " primary key (shipid, bodyno));"
            "insert into t_ship values ('S1', '张三', 12.5, '01');"
            "insert into t_ship values ('S2', '李四', 3, '01');"
            "insert into t_ship values ('S3', '张丽', 7, '01');"
            "insert into t_trip values ('S1', 1, 6);"
            "insert into t_trip values ('S1', 2, 6.5);"
            "insert into t_trip values ('S2', 1, 3);"
            "insert into t_trip values ('S3', 1, 7);")));
        // Report files go below the test's own folder, and the path has to be set before a form
        // opens.
        forms::TfrmBase::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
    }
    // The hand-over, the report hooks and the report folder are global and would carry over into
    // the next test. The hooks matter most: those from HookLog point to an object on the stack of
    // the finished test.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        forms::TfrmBase::setReportFolder(QString());
        DbTest::TearDown();
    }
    // Writes the menu node without any report settings, which is exactly the state
    // MissingConfigurationQueriesNothing needs. The text 报表 plus the number matches the NodeText
    // that open() hands over.
    void addNode(int node, const QString& mainSql) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, FrmName, MainSQL, azxt, azxs, azxc) "
                           "values (:n, :t, 1000, 'TfrmBaseCxRpt', :m, '1', '1', '1')"),
            {{QStringLiteral("n"), node},
             {QStringLiteral("t"), QStringLiteral("报表%1").arg(node)},
             {QStringLiteral("m"), mainSql}}));
    }
    void configure(int node, const ReportConfig& c) {
        addNode(node, c.mainSql);
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_Report (tree_id, qryType, qryPK, frmType, dqryPK, dqryTbName, "
                           "rptShowType, isUseMainQry) values (:n, :a, :b, :c, :d, :e, :f, :g)"),
            {{QStringLiteral("n"), node},
             {QStringLiteral("a"), c.qryType},
             {QStringLiteral("b"), c.qryPK},
             {QStringLiteral("c"), c.frmType},
             {QStringLiteral("d"), c.dqryPK},
             {QStringLiteral("e"), c.dqryTbName},
             {QStringLiteral("f"), c.showType},
             {QStringLiteral("g"), c.useMain}}));
    }
    // One name fills both paraID and paraName, and control() later finds the widget by it. The
    // type decides the widget: 文本框 becomes a QLineEdit and 日期 a ui::DateEdit, although dataType
    // stays 文本 for both.
    void addControl(int node, int id, const QString& name, const QString& ctlType) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_Qry (tree_id, id, paraID, paraName, dataType, ctlType, "
                           "defaultType) values (:n, :i, :p, :p, '文本', :c, '无默认值')"),
            {{QStringLiteral("n"), node},
             {QStringLiteral("i"), id},
             {QStringLiteral("p"), name},
             {QStringLiteral("c"), ctlType}}));
    }
    // The name and the fixed extension form the file name the report hooks receive, for example
    // 出货单.rls. Where the hooks only log the path, "{}" is enough as a body.
    void storeTemplate(int node, const QString& name, const QByteArray& body) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_rptTemp (tree_id, rptName, ext, rptEntity, updatedate) "
                           "values (:node, :n, 'rls', :b, :u)"),
            {{QStringLiteral("node"), node},
             {QStringLiteral("n"), name},
             {QStringLiteral("b"), body},
             {QStringLiteral("u"), QDateTime::currentDateTime()}}));
    }
    // Stands in for the menu. The form takes no arguments and picks its node up from the global
    // hand-over, so that has to be filled before create(). Resetting it first keeps values of an
    // earlier form out.
    std::unique_ptr<TfrmBaseCxRpt> open(int node) {
        forms::HandOver& h = forms::handOver();
        h = forms::HandOver{};
        h.NodeID = QString::number(node);
        h.NodeText = QStringLiteral("报表%1").arg(node);
        h.CanPrint = true;
        std::unique_ptr<TfrmBaseCxRpt> f(forms::TfrmBase::create<TfrmBaseCxRpt>());
        // The unique_ptr owns the form; with delete-on-close left on, closing it would free it a
        // second time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    // Searches only the direct children of the query panel, so a widget of the same name nested
    // deeper is not picked up. ASSERT macros need a void function, hence EXPECT with the name in
    // the message.
    template <class W>
    static W* control(TfrmBaseCxRpt& f, const QString& name) {
        auto* w = f.pnlQry->findChild<W*>(name, Qt::FindDirectChildrenOnly);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    // Moves the master to the row before the signal goes out, so that the current record and the
    // row in the signal agree. Rows count from 0, and a query must have run, since there is
    // otherwise no master to move.
    static void drillDown(TfrmBaseCxRpt& f, int row) {
        f.master()->setRecNo(row);
        Q_EMIT f.tvm->cellDoubleClicked(row, 0);
    }
    // Reads one field over all rows as text, so a single comparison covers values, row count and
    // order. An empty data set gives an empty list.
    static QStringList column(db::Dataset& d, const QString& field) {
        QStringList out;
        const int i = d.fieldIndex(field);
        for (int r = 0; r < d.recordCount(); ++r) out << d.cell(r, i).toString();
        return out;
    }
};

// Follows the procedure path from the panel to the master and on to the detail tab, checking both
// what the procedures receive and what the grids show.
TEST_F(CxRptTest, ProcedureMasterAndDetailGetThePanelInItsOrder) {
    configure(1401, {QStringLiteral("t_rptShips"), QStringLiteral("依存储过程"), QStringLiteral("shipid"),
                     QStringLiteral("是"), QStringLiteral("shipid"), QStringLiteral("t_rptTrips"),
                     QStringLiteral("表格"), QStringLiteral("1")});
    addControl(1401, 1, QStringLiteral("factid"), QStringLiteral("文本框"));
    addControl(1401, 2, QStringLiteral("bdate"), QStringLiteral("日期"));
    auto f = open(1401);
    EXPECT_TRUE(user->texts().isEmpty());
    // Asks whether the button would show if the form did, so the answer does not depend on the
    // form's own state on screen.
    EXPECT_FALSE(f->spdSave->isVisibleTo(f.get()));
    EXPECT_FALSE(f->spdCancel->isVisibleTo(f.get()));
    ASSERT_NE(f->gd1->detailTabs(), nullptr);
    EXPECT_EQ(f->gd1->detailTabs()->tabText(0), QStringLiteral("明细表"));
    EXPECT_EQ(f->gd1->detailTabs()->tabPosition(), QTabWidget::North);
    EXPECT_EQ(f->gd1->detailView(), f->tvd);

    // The blanks around 01 are there to be trimmed: the log below must read "@factid=01". The
    // date's time of day does not show up in the log, because describe() prints the day only.
    control<QLineEdit>(*f, QStringLiteral("factid"))->setText(QStringLiteral(" 01 "));
    control<ui::DateEdit>(*f, QStringLiteral("bdate"))->setValue(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    f->spdQuery->click();
    // Comparing the full list also proves that the procedure ran once, and that opening the form
    // did not run it already.
    EXPECT_EQ(calls().master, QStringList{QStringLiteral("@factid=01 @bdate=2026-03-05")});
    ASSERT_EQ(f->master(), &f->sp);
    EXPECT_EQ(f->tvm->columnCount(), 3);  // no saved layout: one column per field
    EXPECT_EQ(f->tvm->viewRowCount(), 3);

    drillDown(*f, 0);
    EXPECT_EQ(calls().detail, QStringList{QStringLiteral("@factid=01 @dpk=S1")});
    EXPECT_EQ(f->tvd->dataset(), &f->spDtl);
    // t_rptTrips returns all four trips, so two rows of S1 show that the rows of the other ships
    // were filtered out afterwards.
    EXPECT_EQ(column(f->spDtl, QStringLiteral("shipid")),
              (QStringList{QStringLiteral("S1"), QStringLiteral("S1")}));
    EXPECT_EQ(f->tvd->columnCount(), 3);
    // The second row is S2, whose only trip has number 1. A filter left over from S1 would give 1
    // and 2.
    drillDown(*f, 1);
    EXPECT_EQ(column(f->spDtl, QStringLiteral("bodyno")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(user->texts().isEmpty());
}

TEST_F(CxRptTest, SourceErrorsAreShownAndLeaveTheGridEmpty) {
    // The procedure wants one parameter, the panel sends two.
    configure(1402, {QStringLiteral("t_rptOneParam"), QStringLiteral("依存储过程"), {}, {}, {}, {}, {}, {}});
    addControl(1402, 1, QStringLiteral("factid"), QStringLiteral("文本框"));
    addControl(1402, 2, QStringLiteral("bdate"), QStringLiteral("日期"));
    // Fails at a different place than node 1402: the statement reaches the database, which does
    // not know the column.
    configure(1403, {QStringLiteral("select nosuchcolumn from t_ship"),
                     QStringLiteral("依表或视图"),
                     {},
                     {},
                     {},
                     {},
                     {},
                     {}});
    // Both kinds of failure must end alike, with one message and no rows. The messages are cleared
    // on each pass because the two forms share the same recorder.
    for (int node : {1402, 1403}) {
        user->clear();
        auto f = open(node);
        f->spdQueryClick();
        ASSERT_EQ(user->texts().size(), 1) << node;
        EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")))
            << qPrintable(user->texts().front());
        EXPECT_EQ(f->tvm->viewRowCount(), 0);
    }
}

// The statement path with a card view for the details. 张 matches 张三 and 张丽, so the master holds S1
// and S3, and row 1 is S3 here rather than S2.
TEST_F(CxRptTest, StatementMasterWithCardDetailAndConditions) {
    configure(1404, {QString::fromLatin1(kShipsByCustomer), QStringLiteral("依表或视图"),
                     QStringLiteral("shipid"), QStringLiteral("是"), QStringLiteral("shipid"),
                     QString::fromLatin1(kTripsStatement), QStringLiteral("卡片"), QStringLiteral("0")});
    addControl(1404, 1, QStringLiteral("custname"), QStringLiteral("文本框"));
    auto f = open(1404);
    EXPECT_EQ(f->gd1->detailView(), f->tvCard);
    control<QLineEdit>(*f, QStringLiteral("custname"))->setText(QStringLiteral("张"));
    f->spdQueryClick();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    ASSERT_EQ(f->master(), &f->qryMaster);
    EXPECT_EQ(column(f->qryMaster, QStringLiteral("shipid")),
              (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));
    // The condition set has a single row with one field per panel control. :unfilled and :compid
    // have no control and therefore must not appear as fields.
    ASSERT_EQ(f->qryCond.recordCount(), 1);
    EXPECT_EQ(f->qryCond.fieldCount(), 1);
    EXPECT_EQ(f->qryCond.value(QStringLiteral("custname")).toString(), QStringLiteral("张"));

    drillDown(*f, 0);
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_EQ(f->tvCard->dataset(), &f->qryDetail);
    // S1 has two trips and so two cards. Card 1 is the second one, bodyno 2 with 6.5, and its
    // lines join field and value with a full-width colon.
    ASSERT_EQ(f->tvCard->cardCount(), 2);
    EXPECT_EQ(f->tvCard->cardLines(1), (QStringList{QStringLiteral("shipid：S1"), QStringLiteral("bodyno：2"),
                                                    QStringLiteral("qty：6.5")}));
    drillDown(*f, 1);
    ASSERT_EQ(f->tvCard->cardCount(), 1);
    EXPECT_EQ(f->tvCard->cardLines(0).front(), QStringLiteral("shipid：S3"));
}

// The statement has no placeholders, so all three ships come back even though 张 is entered. The
// condition set is filled from the panel all the same.
TEST_F(CxRptTest, ConditionDatesAndAStatementWithoutParameters) {
    configure(1405, {QString::fromLatin1(kShips), QStringLiteral("依表或视图"), {}, {}, {}, {}, {}, {}});
    addControl(1405, 1, QStringLiteral("custname"), QStringLiteral("文本框"));
    addControl(1405, 2, QStringLiteral("bdate"), QStringLiteral("日期"));
    addControl(1405, 3, QStringLiteral("edate"), QStringLiteral("日期"));
    auto f = open(1405);
    control<QLineEdit>(*f, QStringLiteral("custname"))->setText(QStringLiteral("张"));
    // Midnight and 17:30 are the two cases of the date text: without a time of day the condition
    // is the bare date, otherwise hours, minutes and seconds follow.
    control<ui::DateEdit>(*f, QStringLiteral("bdate"))->setValue(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    control<ui::DateEdit>(*f, QStringLiteral("edate"))->setValue(QDateTime(QDate(2026, 3, 6), QTime(17, 30)));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMaster.recordCount(), 3);  // the panel's values are not asked for
    EXPECT_EQ(column(f->qryCond, QStringLiteral("bdate")), QStringList{QStringLiteral("2026-03-05")});
    EXPECT_EQ(column(f->qryCond, QStringLiteral("edate")),
              QStringList{QStringLiteral("2026-03-06 17:30:00")});
}

// Has a menu node with a statement but no row in S_Tree_Report. The message belongs to opening the
// form; after the clear, a click on query must stay silent and create neither master nor columns.
TEST_F(CxRptTest, MissingConfigurationQueriesNothing) {
    addNode(1406, QString::fromLatin1(kShips));
    auto f = open(1406);
    EXPECT_EQ(user->texts(), QStringList{kNotConfigured});
    user->clear();
    f->spdQueryClick();
    EXPECT_EQ(f->master(), nullptr);
    EXPECT_EQ(f->tvm->columnCount(), 0);
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(f->gd1->detailTabs(), nullptr);
}

TEST_F(CxRptTest, SavedLayoutGivesColumnsFootersAndHiddenColumns) {
    configure(1407, {QString::fromLatin1(kShips) + QStringLiteral(" order by shipid"),
                     QStringLiteral("依表或视图"),
                     {},
                     {},
                     {},
                     {},
                     {},
                     {}});
    {
        // The inner block destroys the first form before the layout rows are edited, so the second
        // form can get its columns only from what was stored.
        auto f = open(1407);
        // Without a saved layout the columns come from the fields of the result, so the query has
        // to run before there is a width to set and save.
        f->spdQueryClick();
        ASSERT_EQ(f->tvm->columnCount(), 3);
        f->tvm->setColumnWidthOf(2, 111);
        f->spdColWidth->click();
    }
    // The layout is keyed by the node's text, not its number. These updates rely on the click on
    // spdColWidth having written a row per column; with no such rows they would change nothing and
    // the checks below would fail.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "update Sys_ColumnWidth set colFooter = 'sum' where frmname = '报表1407' and colname = 'qty'")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "update Sys_ColumnWidth set visible = '0' where frmname = '报表1407' and colname = 'custname'")));
    auto f = open(1407);
    // Checked before any query: the columns now come from the stored layout. A hidden column still
    // counts, so custname keeps index 1 and qty index 2.
    ASSERT_EQ(f->tvm->columnCount(), 3);
    EXPECT_FALSE(f->tvm->column(1).visible);
    EXPECT_EQ(f->tvm->column(2).summary, ui::SummaryKind::Sum);
    EXPECT_EQ(f->tvm->columnWidthOf(2), 111);
    EXPECT_TRUE(f->tvm->footerVisible());
    f->spdQueryClick();
    EXPECT_EQ(f->tvm->columnCount(), 3);  // the saved columns stay
    EXPECT_DOUBLE_EQ(f->tvm->summaryValue(2).toDouble(), 12.5 + 3 + 7);

    QString key;
    bool onColumns = false;
    // The handler notes what the dialog was opened with and rejects it at once, so the test does
    // not wait for input. key and onColumns are set only in here, so both checks fail if the
    // dialog never appears.
    user->onDialog(QStringLiteral("FrmSysGrid"), [&](QDialog& d) {
        auto& grid = static_cast<forms::TFrmSysGrid&>(d);
        key = grid.ScreenKey;
        onColumns = grid.pgcMain->currentWidget() == grid.tsColumns;
        d.reject();
    });
    f->ppmniN8->trigger();
    EXPECT_EQ(key, QStringLiteral("报表1407"));
    EXPECT_TRUE(onColumns);
}

// The item texts are compared in menu order. The expand item depends on the grid's state, which
// pm1Popup() carries over, so it is called before each look at the enabled flags.
TEST_F(CxRptTest, GridPopupSwitches) {
    configure(1408, {QString::fromLatin1(kShips), QStringLiteral("依表或视图"), {}, {}, {}, {}, {}, {}});
    auto f = open(1408);
    f->spdQueryClick();
    QStringList items;
    for (QAction* a : f->pm1->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("允许分组"), QStringLiteral("允许排序"), QStringLiteral("允许过滤"),
                           QStringLiteral("适应到页面宽度"), QStringLiteral("相同值合并显示"),
                           QStringLiteral("全部展开"), QStringLiteral("全部收缩"), QStringLiteral("表格预览"),
                           QStringLiteral("表格打印"), QStringLiteral("表格设置"), QStringLiteral("页面设置"),
                           QStringLiteral("字段显示设置")}));
    f->pm1Popup();
    EXPECT_FALSE(f->ppopen->isEnabled());
    // Allowing grouping also shows the group box and lets columns be moved. It does not group
    // anything by itself; that takes groupBy(1), on custname.
    f->N2->trigger();
    EXPECT_TRUE(f->tvm->groupingAllowed() && f->tvm->groupBoxVisible() && f->tvm->columnMovingAllowed());
    f->tvm->groupBy(1);
    f->pm1Popup();
    EXPECT_TRUE(f->ppopen->isEnabled() && f->ppclose->isEnabled());
    f->N6->trigger();
    EXPECT_TRUE(f->tvm->cellMerging());
}

// What the report hooks are asked for, as "action file".
struct HookLog {
    QStringList calls;
    void install() {
        forms::GridReporting& r = forms::gridReporting();
        auto log = [this](const char* action) {
            return [this, action](const forms::GridReportSource& source, const QString& path) {
                QStringList names;
                for (const auto& [name, dataset] : source.datasets) names << name;
                EXPECT_EQ(names, (QStringList{QStringLiteral("RmdsMain"), QStringLiteral("RmdsDetail"),
                                              QStringLiteral("RmdsCond"), QStringLiteral("rdLoginDs")}));
                // Only the file name is kept, as the folder differs between tests. An empty path
                // leaves the action with a trailing blank, "design ".
                calls << QString::fromLatin1(action) + QLatin1Char(' ') + QFileInfo(path).fileName();
            };
        };
        r.preview = log("preview");
        r.print = log("print");
        r.design = log("design");
    }
};

// What a double click does depends on the configuration: nothing without template and details, a
// preview when there is only a template, and for 子报表 a preview in place of the detail pane.
TEST_F(CxRptTest, DoubleClickPreviewPrintAndDesign) {
    const ReportConfig plain{
        QString::fromLatin1(kShips), QStringLiteral("依表或视图"), {}, {}, {}, {}, {}, {}};
    configure(1410, plain);  // no drill-down, no template
    configure(1411, plain);  // no drill-down, a template
    storeTemplate(1411, QStringLiteral("出货单"), "{}");
    configure(1412, {QString::fromLatin1(kShips),
                     QStringLiteral("依表或视图"),
                     QStringLiteral("shipid"),
                     QStringLiteral("是"),
                     QStringLiteral("shipid"),
                     QString::fromLatin1(kTripsStatement),
                     QStringLiteral("子报表"),
                     {}});
    storeTemplate(1412, QStringLiteral("子报表单"), "{}");
    HookLog log;
    log.install();

    auto none = open(1410);
    none->spdQueryClick();
    drillDown(*none, 0);
    // Character 1 is what Ctrl+A sends as a key press. With no template selected it must not open
    // the designer.
    none->tvmKeyPress(QChar(1));
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_TRUE(user->dialogsShown.isEmpty());

    auto withTemplate = open(1411);
    // Must leave no entry. The two previews expected below come from the double click and from the
    // later click on the button.
    withTemplate->spdPreviewClick();  // nothing queried yet
    withTemplate->spdQueryClick();
    drillDown(*withTemplate, 0);
    withTemplate->spdPreviewClick();
    withTemplate->spdPrintClick();
    // Sent to the grid as a real key event, to cover the way from the grid to the form as well; it
    // accounts for the first design entry.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QCoreApplication::sendEvent(withTemplate->tvm, &ctrlA);
    // With no report selected, the designer is still opened but gets an empty path, which gives
    // the last entry, "design ".
    withTemplate->cbbReport->setCurrentIndex(-1);
    withTemplate->N10->trigger();
    EXPECT_EQ(log.calls,
              (QStringList{QStringLiteral("preview 出货单.rls"), QStringLiteral("preview 出货单.rls"),
                           QStringLiteral("print 出货单.rls"), QStringLiteral("design 出货单.rls"),
                           QStringLiteral("design ")}));

    log.calls.clear();
    auto sub = open(1412);
    sub->spdQueryClick();
    drillDown(*sub, 0);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("preview 子报表单.rls")});
    EXPECT_EQ(sub->gd1->detailTabs(), nullptr);  // a sub-report needs no detail pane
}

// Runs the real report output rather than the logging hooks: a template built in code is stored,
// queried for, printed to a PDF, and the text is read back from that file.
TEST_F(CxRptTest, TemplatePrintsMasterDetailAndConditionsToPdf) {
    using report::Band;
    using report::BandType;
    auto text = [](const QString& t, double x) {
        report::ReportObject o;
        o.text = t;
        o.x = x;
        o.width = 60;
        return o;
    };
    report::ReportTemplate t;
    Band title;
    title.type = BandType::ReportTitle;
    title.objects = {text(QStringLiteral("客户条件：[RmdsCond.\"custname\"]"), 0)};
    // The band type stays at its default here, while title and detail set theirs.
    Band master;
    master.dataset = QStringLiteral("RmdsMain");
    master.objects = {text(QStringLiteral("单号[RmdsMain.\"shipid\"]"), 0),
                      text(QStringLiteral("[RmdsMain.\"custname\"]"), 60)};
    Band detail;
    detail.type = BandType::DetailData;
    detail.dataset = QStringLiteral("RmdsDetail");
    // Ties each trip to its ship: the detail's shipid is matched with the master's shipid.
    detail.linkField = detail.masterField = QStringLiteral("shipid");
    detail.objects = {text(QStringLiteral("车次[RmdsDetail.\"bodyno\"]方量[RmdsDetail.\"qty\"]"), 20)};
    t.bands = {title, master, detail};
    configure(1413, {QString::fromLatin1(kShipsByCustomer), QStringLiteral("依表或视图"),
                     QStringLiteral("shipid"), QStringLiteral("是"), QStringLiteral("shipid"),
                     QString::fromLatin1(kTripsStatement), QStringLiteral("表格"), QStringLiteral("0")});
    addControl(1413, 1, QStringLiteral("custname"), QStringLiteral("文本框"));
    storeTemplate(1413, QStringLiteral("出货单"), t.toJson());
    // Puts the real preview, print and design functions into the hooks. TearDown has emptied them
    // after any earlier test, so this is needed before printing.
    report::registerGridReporting();
    const QString pdf = QDir(folder()).filePath(QStringLiteral("cxrpt.pdf"));
    // Sends the print job to a file instead of a printer. The setup is global, so it is reset
    // right after printing, and pdf is captured by value.
    report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });

    auto f = open(1413);
    control<QLineEdit>(*f, QStringLiteral("custname"))->setText(QStringLiteral("张"));
    f->spdQueryClick();
    // The trips are loaded by the double click, so this has to come before printing for the detail
    // band to have rows of S1.
    drillDown(*f, 0);
    f->spdPrint->click();
    report::setPrinterSetup({});
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    // Line breaks and runs of blanks from the page layout become single blanks, so the searches
    // below do not depend on them.
    const QString printed = test::pdfText(pdf).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("客户条件：张"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("单号S1"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("单号S3"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("车次2方量6.5"))) << qPrintable(printed);
    // S2 belongs to 李四 and is excluded by the customer condition, so the printout must follow the
    // query result and not the whole table.
    EXPECT_FALSE(printed.contains(QStringLiteral("李四"))) << qPrintable(printed);
}

// The demonstration's 出货查询 under 生产调度, opened through the form registry as the menu does.
TEST_F(CxRptTest, DemonstrationShippingReport) {
    // Adds the demonstration data to the test databases, including the menu node and its report
    // settings, which therefore are not configured by hand here.
    server::BuildOptions options;
    options.demo = true;
    EXPECT_DB(server::upgradeDatabases(settings, options));
    db::ResultSet node;
    EXPECT_DB(node = dm->conSys.select(
                  QStringLiteral("select Text, FrmName, ParentID from S_Tree where NodeID = 3901")));
    ASSERT_EQ(node.rows.size(), 1u);
    EXPECT_EQ(node.rows[0][0].toString(), QStringLiteral("出货查询"));
    EXPECT_EQ(node.rows[0][2].toInt(), 3000);
    // The registry lookup by the node's FrmName works only once the form classes are registered.
    forms::registerCxRptForms();
    const forms::FormClass* cls = forms::FormRegistry::instance().find(node.rows[0][1].toString());
    ASSERT_NE(cls, nullptr);
    // Fills the hand-over directly because open() creates the form by its C++ type, whereas here
    // the class found in the registry has to create it.
    forms::HandOver& h = forms::handOver();
    h = forms::HandOver{};
    h.NodeID = QStringLiteral("3901");
    h.NodeText = QStringLiteral("出货查询");
    h.CanPrint = true;
    std::unique_ptr<TfrmBaseCxRpt> f(qobject_cast<TfrmBaseCxRpt*>(cls->create(nullptr)));
    ASSERT_NE(f, nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    EXPECT_EQ(f->cbbReport->currentText(), QStringLiteral("出货查询"));
    // Opening the form is enough to have the stored template written out as a file; no query or
    // print is needed for it.
    EXPECT_TRUE(QFileInfo::exists(f->templatePath()));
    // Both ends of the date range are midnight of today, and the sheets of today must still be
    // found.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    control<ui::DateEdit>(*f, QStringLiteral("bdate"))->setValue(today);
    control<ui::DateEdit>(*f, QStringLiteral("edate"))->setValue(today);
    f->spdQueryClick();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    ASSERT_EQ(f->master(), &f->qryMaster);
    // The login factory's sheets of today, the numbered ones after the older demo sheets.
    const QString numbered = QStringLiteral("PH") + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    const QStringList sheets = column(f->qryMaster, QStringLiteral("任务单号"));
    // Guards the slices below. The first four sheets are fixed; further ones may follow as long as
    // they carry today's prefix.
    ASSERT_GE(sheets.size(), 4);
    EXPECT_EQ(sheets.mid(0, 4), (QStringList{QStringLiteral("PH0000001"), QStringLiteral("PH0000002"),
                                             numbered + "001", numbered + "002"}));
    for (const QString& sheet : sheets.mid(4)) EXPECT_TRUE(sheet.startsWith(numbered)) << qPrintable(sheet);
    // Row 0 is PH0000001 with three trips, where C01 drives twice, so the list also checks that
    // repeated vehicles are kept. The same rows feed the detail part of the printout.
    drillDown(*f, 0);
    EXPECT_EQ(column(f->qryDetail, QStringLiteral("车号")),
              (QStringList{QStringLiteral("C01"), QStringLiteral("C02"), QStringLiteral("C01")}));

    report::registerGridReporting();
    const QString pdf = QDir(folder()).filePath(QStringLiteral("demo.pdf"));
    report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    f->spdPrintClick();
    report::setPrinterSetup({});
    const QString printed = test::pdfText(pdf).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("滨江花园二期"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("车号 C02"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(today.toString(QStringLiteral("yyyy-MM-dd")))) << qPrintable(printed);
}

}  // namespace
