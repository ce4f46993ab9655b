// The pivot report base through configured menu nodes: procedure and statement masters given the
// query panel's values, the master's errors, the arrangement kept over later queries, the menu's
// header-strip and total switches from creation on, the hidden toolbar buttons, the export, and
// the demonstration's 领料交叉表.
#include "framework/db/storedproc.h"
#include "framework/forms/UbasePivot.h"
#include "framework/forms/handover.h"
#include "framework/pivot/pivotgrid.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/outsidetools.h"
#include "tests/support/testdb.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace torva;
using forms::TfrmBasePivot;
using pivot::Area;

namespace {

// The procedure is registered for the whole program run and outlives each fixture, so its calls
// are logged here and not in a member. SetUp() empties the log for each test.
QStringList& procCalls() {
    static QStringList calls;
    return calls;
}

// The master of the procedure reports: the panel's kind, the issued quantity by department and
// month, and a column 备注 only when the kind is "新".
void registerPivotProcedures() {
    auto& r = db::ServerRegistry::instance();
    const db::ParamSpec kind{QStringLiteral("@kind"), db::ParamType::Text, 50, db::ParamDir::Input};
    r.add({QStringLiteral("t_pivotIssues"), {kind}, [](db::ProcContext& c) {
               const QString k = c.in(QStringLiteral("@kind")).toString();
               // The value is logged as it arrives, so a test can see what the query panel did to
               // the typed text on the way.
               procCalls() << k;
               // The additional column is a constant, so the kind changes only which fields the
               // result has. The rows and quantities stay the same, and a pivot over them can be
               // compared before and after.
               c.select(k == QStringLiteral("新")
                            ? QStringLiteral("select dept, month, qty, '' as 备注 from VuzDb.t_issue")
                            : QStringLiteral("select dept, month, qty from VuzDb.t_issue"));
           }});
}

// A test writes a node with configure(), gives it query controls with addTextControl() and only
// then calls open(), which builds the screen from those rows. The helpers arrange() and sheet()
// come after a query, since the pivot has no fields before it.
class BasePivotTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The initializer of a local static runs once in the program, so the procedure and the
        // forms are registered by the first test and not again by the later ones.
        static const bool registered = (registerPivotProcedures(), forms::registerPivotForms(), true);
        (void)registered;
        procCalls().clear();
        // The figures are chosen so that the company shows in the sums. For 试验室 in January there
        // is 2.5 for company 01 and 1 for company 02, so the grand total is 15.5 over both and
        // 14.5 for 01 alone.
        EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
            "create table VuzDb.t_issue (id integer not null, dept varchar(10), month varchar(7), qty "
            "numeric(18,2), compid varchar(2), primary key (id));"
            "insert into t_issue values (1, '车队', '2026-01', 5, '01');"
            "insert into t_issue values (2, '车队', '2026-02', 7, '01');"
            "insert into t_issue values (3, '试验室', '2026-01', 2.5, '01');"
            "insert into t_issue values (4, '试验室', '2026-01', 1, '02');")));
    }
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // The text in qryType decides how mainSql is read: 依存储过程 takes it as the name of a procedure,
    // 依表或视图 as a statement. Both rows must carry the same node number, which ties the report
    // settings to the menu entry.
    void configure(int node, const QString& mainSql, const QString& qryType) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, FrmName, MainSQL, azxt, azxs, azxc) "
                           "values (:n, :t, 1000, 'TfrmBasePivot', :m, '1', '1', '1')"),
            {{QStringLiteral("n"), node},
             {QStringLiteral("t"), QStringLiteral("交叉表%1").arg(node)},
             {QStringLiteral("m"), mainSql}}));
        EXPECT_DB(dm->conSys.exec(QStringLiteral("insert into S_Tree_Report (tree_id, qryType, qryPK) values "
                                                 "(:n, :q, '')"),
                                  {{QStringLiteral("n"), node}, {QStringLiteral("q"), qryType}}));
    }
    // The name serves twice, as the parameter that the value is passed to and as the object name
    // under which tests find the editor. A second control on the same node needs its own id.
    void addTextControl(int node, const QString& name, int id = 1) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_Qry (tree_id, id, paraID, paraName, dataType, ctlType, "
                           "defaultType) values (:n, :i, :p, :p, '文本', '文本框', '无默认值')"),
            {{QStringLiteral("n"), node}, {QStringLiteral("i"), id}, {QStringLiteral("p"), name}}));
    }
    std::unique_ptr<TfrmBasePivot> open(int node, bool exportRight = true) {
        test::MenuRights rights;
        rights.exportData = exportRight;
        auto f = test::openMenuScreen<TfrmBasePivot>(*dm, node, rights);
        // The result may be null, which the tests check before use. Otherwise the unique_ptr must
        // remain the only owner, so closing the window may not delete it.
        if (f)
            f->setAttribute(Qt::WA_DeleteOnClose, false);
        return f;
    }
    static QStringList areaNames(const TfrmBasePivot& f, Area area) {
        QStringList out;
        const pivot::PivotEngine& e = f.pvReport->engine();
        // The engine returns positions in its field list, in the order the fields have within the
        // area, and these are turned into names here.
        for (int i : e.areaFields(area)) out << e.fields()[size_t(i)].name;
        return out;
    }
    static void arrange(TfrmBasePivot& f) {
        f.pvReport->moveField(QStringLiteral("dept"), Area::Row, 0);
        f.pvReport->moveField(QStringLiteral("month"), Area::Column, 0);
        f.pvReport->moveField(QStringLiteral("qty"), Area::Data, 0);
    }
    // Gives the table as the user sees it, one text per row with the heading row first. A cell
    // without a value leaves nothing between its commas, as in "试验室,3.5,,3.5".
    static QStringList sheet(const TfrmBasePivot& f) {
        QStringList lines;
        const pivot::PivotEngine& e = f.pvReport->engine();
        for (int r = 0; r < e.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < e.columnCount(); ++c) cells << f.pvReport->text(r, c);
            lines << cells.join(QLatin1Char(','));
        }
        return lines;
    }
};

TEST_F(BasePivotTest, ProcedureMasterGetsThePanelAndLaterQueriesKeepTheArrangement) {
    configure(9961, QStringLiteral("t_pivotIssues"), QStringLiteral("依存储过程"));
    addTextControl(9961, QStringLiteral("kind"));
    auto f = open(9961);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pvReport->toolTip(), QStringLiteral("交叉透视表模板"));
    auto* kind = f->pnlQry->findChild<QLineEdit*>(QStringLiteral("kind"));
    ASSERT_NE(kind, nullptr);
    // The blanks around the text are there on purpose: the procedure must receive 旧 without them,
    // as its log shows.
    kind->setText(QStringLiteral(" 旧 "));
    f->spdQuery->click();
    EXPECT_EQ(procCalls(), QStringList{QStringLiteral("旧")});
    ASSERT_EQ(f->master(), &f->sp);
    // The first result's fields wait in the filter area.
    EXPECT_EQ(areaNames(*f, Area::Filter),
              (QStringList{QStringLiteral("dept"), QStringLiteral("month"), QStringLiteral("qty")}));
    arrange(*f);
    // The month already stands at this place after arrange(), and moving it there again must
    // change nothing.
    f->pvReport->moveField(QStringLiteral("month"), Area::Column, 0);
    const QStringList arranged = sheet(*f);
    // The procedure does not filter by company, so 试验室 has 2.5 + 1 = 3.5 in January and an empty
    // cell in February. January adds up to 5 + 3.5 = 8.5, and with the 7 of February the corner
    // shows 15.5.
    EXPECT_EQ(arranged, (QStringList{"dept,2026-01,2026-02,总计", "车队,5,7,12", "试验室,3.5,,3.5",
                                     "总计,8.5,7,15.5"}));
    // The same query again, then one with a new column: the arrangement stays, 备注 joins the filters.
    f->spdQuery->click();
    EXPECT_EQ(sheet(*f), arranged);
    kind->setText(QStringLiteral("新"));
    f->spdQuery->click();
    EXPECT_EQ(sheet(*f), arranged);
    EXPECT_EQ(areaNames(*f, Area::Filter), QStringList{QStringLiteral("备注")});
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
}

TEST_F(BasePivotTest, StatementMasterBindsThePanelAndTheLogin) {
    // Only dept has a control on the panel. The company is not asked for, so :compid has to be
    // filled from the login.
    configure(
        9962,
        QStringLiteral("select dept, month, qty from t_issue where compid = :compid and dept like '%' || "
                       ":dept || '%'"),
        QStringLiteral("依表或视图"));
    addTextControl(9962, QStringLiteral("dept"));
    auto f = open(9962);
    ASSERT_NE(f, nullptr);
    // The editor is still empty, which turns the pattern into %% and lets every department
    // through. The total row is then 5 + 2.5 = 7.5 for January, 7 for February and 14.5 in all.
    f->spdQueryClick();
    ASSERT_EQ(f->master(), &f->qryMaster);
    arrange(*f);
    EXPECT_EQ(sheet(*f).last(), QStringLiteral("总计,7.5,7,14.5"));  // company 01 only
    f->pnlQry->findChild<QLineEdit*>(QStringLiteral("dept"))->setText(QStringLiteral("试验"));
    // Now only 试验室 matches, with its single row of company 01. The fields are not arranged again,
    // because the earlier arrangement holds for the new result.
    f->spdQueryClick();
    // A single department in a single month: no grand totals over single values, as the menu starts.
    EXPECT_EQ(sheet(*f), (QStringList{"dept,2026-01", "试验室,2.5"}));
    EXPECT_TRUE(user->texts().isEmpty());
}

// The master's errors show "产生异常:" and the message; the pivot is empty and keeps its fields.
TEST_F(BasePivotTest, MasterErrorsAreShown) {
    configure(9963, QStringLiteral("t_pivotIssues"), QStringLiteral("依存储过程"));
    addTextControl(9963, QStringLiteral("kind"));
    addTextControl(9963, QStringLiteral("extra"), 2);  // the procedure takes one parameter
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("update S_Tree_Qry set id = 2 where tree_id = 9963 and paraID = "
                                       "'extra'")));
    auto f = open(9963);
    ASSERT_NE(f, nullptr);
    f->spdQueryClick();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")))
        << qPrintable(user->texts().front());
    // The text must be longer than the prefix, so the database's own message has to follow it.
    EXPECT_GT(user->texts().front().size(), QStringLiteral("产生异常:").size());
    EXPECT_FALSE(f->sp.active());
    // An empty pivot still has one row item, so 1 and not 0 is the sign that no data arrived.
    EXPECT_EQ(f->pvReport->engine().rowItems().size(), 1u);

    configure(9964, QStringLiteral("select nosuchcolumn from t_issue"), QStringLiteral("依表或视图"));
    auto g = open(9964);
    ASSERT_NE(g, nullptr);
    user->clear();
    // The same message is expected for a statement that fails, here through a column the table
    // does not have. The list was cleared just before, so the count of 1 belongs to this query
    // alone.
    g->spdQueryClick();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
    // A node without configuration queries nothing.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("update S_Tree_Report set qryType = '' where tree_id = 9964")));
    // The screen is opened anew so that it takes up the blank qryType. With no kind of master
    // chosen, master() is null, and the query has to accept that without a message.
    auto h = open(9964);
    user->clear();
    h->spdQueryClick();
    EXPECT_EQ(h->master(), nullptr);
    EXPECT_TRUE(user->texts().isEmpty());
}

// The eleven menu items hold from creation on; a click toggles its mark and applies it.
TEST_F(BasePivotTest, MenuMarksActFromCreationOn) {
    configure(9965, QStringLiteral("select dept, month, qty from t_issue"), QStringLiteral("依表或视图"));
    auto f = open(9965);
    ASSERT_NE(f, nullptr);
    QStringList texts;
    // The mark is joined to the text as + or -, so one comparison covers wording, order and
    // starting state of the items.
    for (QAction* a : f->pmArea->actions())
        if (!a->isSeparator())
            texts << a->text() + (a->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
    EXPECT_EQ(texts, (QStringList{"显示列字段+", "显示数据字段+", "显示过滤字段+", "显示过滤分隔区+",
                                  "显示行字段+", "显示小计列汇总-", "显示小计行汇总+", "显示总计列汇总+",
                                  "显示总计行汇总+", "显示单行值汇总-", "显示小计单行值汇总-"}));
    // Read before any click or query, these values show that the marks in the menu already act on
    // the pivot. The unticked subtotal and single-value items match the three flags that are
    // false.
    const pivot::PivotTotals& t = f->pvReport->totals();
    EXPECT_FALSE(t.columnTotals);
    EXPECT_TRUE(t.rowTotals);
    EXPECT_TRUE(t.columnGrandTotals);
    EXPECT_TRUE(t.rowGrandTotals);
    EXPECT_FALSE(t.totalsForSingleValues);
    EXPECT_FALSE(t.grandTotalsForSingleValues);
    f->spdQueryClick();
    arrange(*f);
    // Leaving out 试验室 reduces the rows to one department, which is the single-value case that the
    // grand-total switch is about.
    f->pvReport->setExcluded(QStringLiteral("dept"), {QStringLiteral("试验室")});
    // One department left: no grand-total row until its switch is ticked.
    EXPECT_EQ(sheet(*f), (QStringList{"dept,2026-01,2026-02,总计", "车队,5,7,12"}));
    f->miShowGrandTotalsForSingleValues->trigger();
    EXPECT_TRUE(f->miShowGrandTotalsForSingleValues->isChecked());
    EXPECT_EQ(sheet(*f).last(), QStringLiteral("总计,5,7,12"));
    // Calling the handler directly toggles the mark as a click does. What disappears is the 总计
    // column at the right, so the last row shrinks from "总计,5,7,12" to "总计,5,7".
    f->miShowColumnGrandTotalsClick();
    EXPECT_FALSE(f->miShowColumnGrandTotals->isChecked());
    EXPECT_EQ(sheet(*f).last(), QStringLiteral("总计,5,7"));
    // The header strips.
    const std::pair<QAction*, Area> strips[] = {{f->miShowColumnFields, Area::Column},
                                                {f->miShowDataFields, Area::Data},
                                                {f->miShowFilterFields, Area::Filter},
                                                {f->miShowRowFields, Area::Row}};
    for (const auto& [item, area] : strips) {
        // Visibility is checked before the click too, so a strip that was hidden from the start
        // cannot pass as hidden by its menu item.
        EXPECT_TRUE(f->pvReport->area(area)->isVisible());
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(f->pvReport->area(area)->isVisible());
    }
    f->miShowFilterSeparator->trigger();
    EXPECT_FALSE(f->pvReport->isFilterSeparatorVisible());
    EXPECT_TRUE(user->texts().isEmpty());
}

TEST_F(BasePivotTest, ToolbarShowsOnlyQueryExportAndQuit) {
    configure(9966, QStringLiteral("select dept, month, qty from t_issue"), QStringLiteral("依表或视图"));
    auto f = open(9966);
    ASSERT_NE(f, nullptr);
    for (QToolButton* b :
         {f->spdAdd, f->spdAddSub, f->spdEdit, f->spdDelete, f->spdRefresh, f->spdSave, f->spdCancel}) {
        EXPECT_FALSE(b->isVisible()) << qPrintable(b->objectName());
        // Besides being hidden, these buttons must carry 9 in their Tag property.
        EXPECT_EQ(b->property("Tag").toInt(), 9);
    }
    EXPECT_TRUE(f->spdQuery->isVisible());
    EXPECT_TRUE(f->spdExcel->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("交叉表9966"));
    // The same node is opened a second time with only the export right taken away, so the missing
    // button can have no other cause.
    auto g = open(9966, false);
    EXPECT_FALSE(g->spdExcel->isVisible());
}

TEST_F(BasePivotTest, ExportWritesTheExpandedPivot) {
    configure(9967, QStringLiteral("select dept, month, qty from t_issue"), QStringLiteral("依表或视图"));
    auto f = open(9967);
    ASSERT_NE(f, nullptr);
    f->spdQueryClick();
    arrange(*f);
    // With the month below the department in the rows, the sheet has the department in column A,
    // the month in B and the quantity in C. The cell C2 is therefore 车队 in January, which is 5.
    f->pvReport->moveField(QStringLiteral("month"), Area::Row, 1);
    f->pvReport->setGroupExpanded(Area::Row, {QStringLiteral("车队")}, false);
    const QString path = QDir(folder()).filePath(QStringLiteral("领料"));
    // Registered before the click, as the export asks for its file in a dialog. The path is
    // entered without a suffix, and .xlsx is expected to be added to it.
    user->onDialog(QStringLiteral("dlgExport"), [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        d.accept();
    });
    f->spdExcel->click();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".xlsx")));
    // An xlsx file is a zip archive, and unzip -p writes the named entry to its output. The test
    // therefore needs that program on the machine.
    const QString xml = test::run(
        QStringLiteral("unzip"),
        {QStringLiteral("-p"), path + QStringLiteral(".xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")});
    // 车队's months are there although the table shows it collapsed; the grand total is a number.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"C2\" s=\"1\"><v>5</v></c>")) ||
                xml.contains(QStringLiteral("<c r=\"C2\"><v>5</v></c>")))
        << qPrintable(xml);
    // The grand total 5 + 7 + 2.5 + 1 must stand in the sheet as a plain value.
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>15.5</v>"))) << qPrintable(xml);
    // The export may expand the groups only for itself. On the screen 车队 must still be collapsed
    // afterwards, which the leading + shows.
    EXPECT_EQ(f->pvReport->text(1, 0), QStringLiteral("+ 车队"));
}

// The demonstration's 领料交叉表 under 仓库管理: the issue quantities of the login factory by
// department and month, summing to the issue lines of its documents.
TEST_F(BasePivotTest, DemonstrationIssuePivot) {
    server::BuildOptions options;
    options.demo = true;
    // The demonstration data are loaded into the databases of this test, so the menu node, the
    // issue documents and the report settings all come from the build and not from configure().
    EXPECT_DB(server::upgradeDatabases(settings, options));
    db::ResultSet node;
    EXPECT_DB(node = dm->conSys.select(QStringLiteral(
                  "select t.ParentID, r.qryType from S_Tree t join S_Tree_Report r on r.tree_id = t.NodeID "
                  "where t.NodeID = 6360 and t.Text = '领料交叉表' and t.FrmName = 'TfrmBasePivot'")));
    // The rows are read by index next, so the test has to stop here if the node is missing or was
    // found twice.
    ASSERT_EQ(node.rows.size(), 1u);
    EXPECT_EQ(node.rows[0][0].toInt(), 6000);
    EXPECT_EQ(node.rows[0][1].toString(), QStringLiteral("依表或视图"));
    auto f = test::openMenuScreen<TfrmBasePivot>(*dm, QStringLiteral("领料交叉表"));
    ASSERT_NE(f, nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->spdQuery->click();
    EXPECT_TRUE(user->texts().isEmpty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    f->pvReport->moveField(QStringLiteral("部门"), Area::Row, 0);
    f->pvReport->moveField(QStringLiteral("月份"), Area::Column, 0);
    f->pvReport->moveField(QStringLiteral("领料数量"), Area::Data, 0);
    const pivot::PivotEngine& e = f->pvReport->engine();
    EXPECT_GE(e.columnItems().size(), 4u);  // three months and the total
    // The total is one of the row items, so four means at least three departments.
    EXPECT_GE(e.rowItems().size(), 4u);
    double total = 0;
    // The last row and the last column meet in the grand total. It must exist before it is
    // compared, or the 0 set above would be taken for a result.
    ASSERT_TRUE(e.hasValue(e.rowCount() - 1, e.columnCount() - 1, &total));
    double expected = 0;
    // The expected sum is taken straight from the documents and their lines, limited to the
    // login's company and factory. It does not pass through the node's own statement, so a wrong
    // filter or a doubled join there would show as a difference.
    EXPECT_DB(expected =
                  dm->dbcon
                      .scalar(QStringLiteral(
                                  "select sum(mx.llqty) from Dm_TiaoZhenDanZd z join Dm_TiaoZhenDanMx mx on "
                                  "mx.djbh = z.djbh where z.djlx = '1' and z.compid = :c and z.factid = :f"),
                              {{QStringLiteral("c"), dm->CompID}, {QStringLiteral("f"), dm->FactID}})
                      .toDouble());
    EXPECT_DOUBLE_EQ(total, expected);
    // 车队's issues of the month before last: 60 of the demonstration's lines.
    const QString month = QDate::currentDate().addMonths(-2).toString(QStringLiteral("yyyy-MM"));
    const int row = e.findNode(Area::Row, {QStringLiteral("车队")});
    const int column = e.findNode(Area::Column, {month});
    // Both lookups must have found something before their results are used as positions in the
    // table.
    ASSERT_GT(row, 0);
    ASSERT_GT(column, 0);
    // The last argument picks the first data field, and 领料数量 is the only one. The check is for at
    // least 60, since other lines of the same department and month may add to it.
    EXPECT_GE(e.cellValue(row, column, 0).toDouble(), 60);
}

}  // namespace
