// The demonstration as a new user meets it, wing by wing: every top-level branch of the menu shows
// its chart, whose boxes open the branch's screens from the flow page, and every screen with a
// template box has a template that previews a report. The demonstration is made once by torva-db
// itself, as a site makes it, and only read by the tests.
#include "app/UFlow.h"
#include "app/UMain.h"
#include "framework/flow/flowchart.h"
#include "framework/flow/flowview.h"
#include "framework/forms/Ubase.h"
#include "framework/forms/UbaseCxRpt.h"
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/forms/uBaseBatEdit.h"
#include "framework/report/expression.h"
#include "framework/report/preview.h"
#include "framework/report/report.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "sales/UARcheckBill.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <map>

using namespace torva;
using flow::FlowChart;

namespace {

// The nodes the page opens for a text: visible, with a rights row of the role, the first by
// parent and order, as the flow page reads them.
constexpr char16_t kNodeOfTextSql[] =
    uR"(select t.NodeID, t.ParentID, t.FrmName from S_Tree t
join SYS_RolePermissions p on p.treeID = t.NodeID and p.RoleID = 1
where t.Text = :text and t.Visible = '1' and t.showt = '1'
order by t.ParentID, t.OrderID)";

class DemoWingsTest : public test::DbTest {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        demo_ = test::templateSettings();
        QStringList args{QStringLiteral("init"), QStringLiteral("--demo")};
        if (test::onPostgres()) {
            demo_.pgDatabase = QStringLiteral("torva_demo_%1").arg(QCoreApplication::applicationPid());
            args << QStringLiteral("--server") << demo_.server << QStringLiteral("--user") << demo_.user
                 << QStringLiteral("--pgdatabase") << demo_.pgDatabase;
        } else {
            demo_.server = folder_->filePath(QStringLiteral("data"));
        }
        const QString copy = folder_->filePath(QStringLiteral("torva-db"));
        ASSERT_TRUE(QFile::copy(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("torva-db")), copy));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TORVA_ADMIN_PASSWORD"), QString::fromLatin1(test::kAdminPassword));
        if (test::onPostgres() && !demo_.password.isEmpty())
            env.insert(QStringLiteral("TORVA_DB_PASSWORD"), demo_.password);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder_->path());
        p.start(copy, args);
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        report::registerGridReporting();
        forms::registerBaseForms();
    }
    static void TearDownTestSuite() {
        if (test::onPostgres())
            test::dropPgDatabase(demo_.pgDatabase);
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        DbTest::SetUp();
        settings = demo_;
        dm = connectedDm();
        // The report folder as a site has it: the layouts installed beside the program.
        const QDir reports(QDir(folder()).filePath(QStringLiteral("report")));
        reports.mkpath(QStringLiteral("."));
        const QDir installed(QCoreApplication::applicationDirPath() + QStringLiteral("/report"));
        for (const QString& name : installed.entryList(QDir::Files))
            QFile::copy(installed.filePath(name), reports.filePath(name));
        forms::TfrmBase::setReportFolder(reports.path());
    }
    void TearDown() override {
        forms::TfrmBase::setReportFolder(QString());
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // The top-level branches in menu order: node and text.
    std::vector<std::pair<int, QString>> wings() {
        std::vector<std::pair<int, QString>> out;
        for (const db::Row& r :
             dm->conSys
                 .select(QStringLiteral(
                     "select NodeID, Text from S_Tree where coalesce(ParentID, 0) = 0 order by OrderID"))
                 .rows)
            out.emplace_back(r[0].toInt(), r[1].toString());
        return out;
    }
    // The top-level branch a node sits under.
    int wingOf(int node) {
        for (;;) {
            const QVariant parent = dm->conSys.scalar(
                QStringLiteral("select coalesce(ParentID, 0) from S_Tree where NodeID = :n"),
                {{QStringLiteral("n"), node}});
            if (parent.toInt() == 0)
                return node;
            node = parent.toInt();
        }
    }
    // A main window after 0001's login at factory 01, working in the demonstration's folder.
    std::unique_ptr<app::TfrmMain> started() {
        user->onDialog(QStringLiteral("frmSysLogin"), [](QDialog& d) {
            auto* grid = d.findChild<ui::GridTableView*>();
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->displayText(r, 0) == QStringLiteral("01"))
                    grid->setCurrentIndex(grid->model()->index(r, 0));
            d.findChild<QLineEdit*>(QStringLiteral("edtUser"))->setText(QStringLiteral("0001"));
            d.findChild<QLineEdit*>(QStringLiteral("edtPwd"))
                ->setText(QString::fromLatin1(test::kAdminPassword));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        dm->LoggedIn = false;
        auto m = std::make_unique<app::TfrmMain>(*dm);
        m->show();
        EXPECT_TRUE(dm->LoggedIn);
        user->clear();
        return m;
    }
    static void clickBranch(app::TfrmMain& m, const QString& text) {
        QTreeWidgetItemIterator it(m.tvMenu);
        for (; *it; ++it)
            if ((*it)->text(0) == text && !(*it)->parent())
                break;
        ASSERT_TRUE(*it) << text.toStdString();
        m.tvMenu->setCurrentItem(*it);
        m.tvMenuClick();
    }

    static QTemporaryDir* folder_;
    static db::ConnectionSettings demo_;
};

QTemporaryDir* DemoWingsTest::folder_ = nullptr;
db::ConnectionSettings DemoWingsTest::demo_;

// Every branch has its chart, stored and as the local file of the menu's "my" mode: readable (boxes
// that do not overlap, joined by arrows), shown by a click on the branch in either mode and by a
// double click on the branch in the overview; each box names a screen of its own branch, the first
// node of that text the page finds, and a double click on one box of each chart opens it.
TEST_F(DemoWingsTest, EveryBranchShowsItsChartWhoseBoxesOpenTheBranchsScreens) {
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(folder_->path());
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/flow/main.flc"),
                QStringLiteral("flow/main.flc"));
    auto m = started();
    app::TfrmFlow& page = *m->frmFlow;
    int openedIn = 0;
    ASSERT_EQ(wings().size(), 9u);
    for (const auto& [node, wing] : wings()) {
        SCOPED_TRACE(wing.toStdString());
        const db::ResultSet stored = dm->conSys.select(
            QStringLiteral("select flowName, Chart, BkColor from S_Tree_Flow where tree_id = :n"),
            {{QStringLiteral("n"), node}});
        ASSERT_EQ(stored.rows.size(), 1u);
        EXPECT_EQ(stored.rows[0][0].toString(), wing);
        const QByteArray blob = stored.rows[0][1].toByteArray();
        FlowChart chart;
        ASSERT_NO_THROW(chart = FlowChart::load(blob));
        EXPECT_EQ(stored.rows[0][2].toInt(), flow::colorValue(chart.color));
        QFile local(QStringLiteral("flow/") + wing + QStringLiteral(".flc"));
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        EXPECT_EQ(local.readAll(), blob);
        ASSERT_GE(chart.objects.size(), 5u);
        EXPECT_GE(chart.connections.size(), chart.objects.size() / 2);
        for (size_t i = 0; i < chart.objects.size(); ++i)
            for (size_t j = i + 1; j < chart.objects.size(); ++j)
                EXPECT_FALSE(chart.objects[i].rect.intersects(chart.objects[j].rect))
                    << chart.objects[i].text.toStdString() << " / " << chart.objects[j].text.toStdString();

        m->btnAllMenuClick();
        clickBranch(*m, wing);
        EXPECT_EQ(page.lblSysTopic->text(), QStringLiteral("【") + wing + QStringLiteral("】流程图"));
        EXPECT_EQ(page.dxFlowChart->saveToData(), chart.save());
        m->btnMyMenuClick();
        clickBranch(*m, wing);
        EXPECT_EQ(page.dxFlowChart->saveToData(), chart.save());
        page.pp1Click();
        for (int i = 0; i < int(page.dxFlowChart->chart().objects.size()); ++i)
            if (page.dxFlowChart->chart().objects[size_t(i)].text == wing)
                page.dxFlowChart->selectObject(i);
        page.dxFlowChartDblClick();
        ASSERT_EQ(page.dxFlowChart->saveToData(), chart.save());

        for (int i = 0; i < int(chart.objects.size()); ++i) {
            const QString text = chart.objects[size_t(i)].text;
            SCOPED_TRACE(text.toStdString());
            const db::ResultSet nodes =
                dm->conSys.select(QString::fromUtf16(kNodeOfTextSql), {{QStringLiteral("text"), text}});
            ASSERT_FALSE(nodes.rows.empty());
            const int opened = nodes.rows[0][0].toInt();
            EXPECT_NE(nodes.rows[0][1].toInt(), 0);
            EXPECT_EQ(wingOf(opened), node);
            const forms::FormClass* formClass =
                forms::FormRegistry::instance().find(nodes.rows[0][2].toString());
            ASSERT_TRUE(formClass);
            // The page opens its screens as the menu does (tested with the page); here one box of
            // each chart goes the whole way, a screen inside the main window.
            if (formClass->style != forms::FormStyle::Child || openedIn == node)
                continue;
            openedIn = node;
            page.dxFlowChart->selectObject(i);
            page.dxFlowChartDblClick();
            QMdiSubWindow* sub = m->mdi->activeSubWindow();
            ASSERT_TRUE(sub && sub->widget() != &page);
            EXPECT_EQ(sub->widget()->property("torvaNodeText").toString(), text);
            EXPECT_EQ(sub->widget()->property("torvaFormClass").toString(), formClass->className);
            sub->close();
        }
    }
    EXPECT_TRUE(user->messages.empty()) << user->texts().join(QLatin1Char('|')).toStdString();
    m.reset();
    QDir::setCurrent(oldFolder);
}

// The value a template prints first from its master dataset for the first row, as it prints it:
// for a screen whose grid shows no column of the row.
QString firstPrintedValue(const QString& path, db::Dataset& rows) {
    const report::ReportTemplate layout = report::ReportTemplate::fromFile(path);
    for (const report::Band& band : layout.bands) {
        if (band.type != report::BandType::MasterData)
            continue;
        for (const report::ReportObject& object : band.objects)
            for (const report::Expr& e : report::parseText(object.text))
                if (e.kind == report::ExprKind::Field && rows.fieldIndex(e.ref.field) >= 0)
                    return report::formatValue(rows.cell(0, rows.fieldIndex(e.ref.field)), object.format)
                        .trimmed();
    }
    return {};
}

QString pageText(const report::RenderedPage& page) {
    QStringList texts;
    for (const report::RenderItem& item : page.items) texts << item.text;
    return texts.join(QLatin1Char('|'));
}

// A screen shows the template box when its node has the print right, and each such screen has a
// template. The demonstration's list templates print the list's visible columns under their
// captions: a looked-up column as the code it stores (a template reads the dataset, not the grid's
// lookup), numbers right-aligned and summed where a total means something, wide lists landscape and
// the widest on A3; the stores reports head their page with today's date alone, as their own show
// leaves the login dataset closed. With the demonstration's rows, 预览 shows the template with the
// first row on its first page (the statement of account after a double click on a contract, as it
// is made); a screen without rows cannot preview, so its template is rendered over the screen's
// empty datasets: the title and the column header still make a page.
TEST_F(DemoWingsTest, EveryScreenWithATemplateBoxHasATemplateThatRenders) {
    const db::ResultSet nodes = dm->conSys.select(QStringLiteral(
        "select NodeID, Text, FrmName from S_Tree where coalesce(FrmName, '') <> '' order by NodeID"));
    QStringList previewed, rendered;
    for (const db::Row& r : nodes.rows) {
        const QString text = r[1].toString();
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(forms::FormRegistry::instance().find(r[2].toString()));
        user.reset();
        user = std::make_unique<test::ScriptedUser>();
        std::unique_ptr<QWidget> screen = test::openMenuWidget(*dm, r[0].toInt());
        ASSERT_TRUE(screen);
        auto* base = dynamic_cast<forms::TfrmBase*>(screen.get());
        if (!base || base->pnlPrint->isHidden())
            continue;
        ASSERT_GT(base->cbbReport->count(), 0);
        base->spdQuery->click();
        // What the screen lists: the main query under its grid, or a configured report's master.
        auto* list = dynamic_cast<forms::TfrmBaseGrid*>(base);
        auto* configured = dynamic_cast<forms::TfrmBaseCxRpt*>(base);
        auto* batch = dynamic_cast<forms::TfrmBaseBatEdit*>(base);
        db::Dataset* rows = configured ? configured->master() : &base->qryMain;
        ui::GridTableView* grid = list ? list->gdtv : configured ? configured->tvm : nullptr;
        ASSERT_TRUE(list || configured || batch);
        for (int t = 0; t < base->cbbReport->count(); ++t) {
            base->cbbReport->setCurrentIndex(t);
            const QString name = base->cbbReport->currentText();
            SCOPED_TRACE(name.toStdString());
            const QString path = batch ? batch->templatePath() : base->templatePath();
            user.reset();
            user = std::make_unique<test::ScriptedUser>();
            if (!rows || !rows->active() || rows->isEmpty()) {
                report::Report& report = batch        ? report::customReportOf(batch->reportSource())
                                         : configured ? report::gridReportOf(configured->reportSource())
                                                      : report::gridReportOf(list->reportSource());
                ASSERT_NO_THROW(report.loadTemplate(path));
                const report::RenderedReport out = report.render();
                ASSERT_GE(out.pages.size(), 1u);
                EXPECT_TRUE(pageText(out.pages.front()).contains(name));
                rendered << text;
                continue;
            }
            // The first row's leading value as the grid shows it (neither a date, which may print
            // in another format, nor a looked-up text, printed as its code; dates may be held as
            // texts of eight digits).
            rows->first();
            QString firstKey;
            for (int c = 0; grid && c < grid->columnCount() && firstKey.isEmpty(); ++c) {
                const ui::GridColumn& column = grid->column(c);
                const int field = rows->fieldIndex(column.fieldName);
                if (!column.visible || field < 0 || !column.lookupItems.empty())
                    continue;
                const QVariant v = rows->cell(0, field);
                const bool date = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ||
                                  column.displayFormat.contains(QLatin1String("yyyy")) ||
                                  QDate::fromString(v.toString(), QStringLiteral("yyyyMMdd")).isValid();
                if (!date)
                    firstKey = grid->cellText(0, c).trimmed();
            }
            if (firstKey.isEmpty())
                firstKey = firstPrintedValue(path, *rows);
            ASSERT_FALSE(firstKey.isEmpty());
            // The template's preview comes first; the dispatch screens preview their ticket after it.
            std::vector<report::RenderedReport> shown;
            for (int i = 0; i < 2; ++i)
                user->onDialog(QStringLiteral("frmReportPreview"), [&](QDialog& d) {
                    shown.push_back(static_cast<report::TfrmReportPreview&>(d).report());
                });
            if (auto* statement = dynamic_cast<sales::TfrmARcheckBill*>(base))
                statement->gdtvDblClick();
            else
                base->spdPreview->click();
            ASSERT_FALSE(shown.empty());
            ASSERT_GE(shown.front().pages.size(), 1u);
            EXPECT_TRUE(pageText(shown.front().pages.front()).contains(firstKey)) << firstKey.toStdString();
            EXPECT_TRUE(user->messages.empty()) << user->texts().join(QLatin1Char('|')).toStdString();
            previewed << text;
        }
    }
    for (const char16_t* named : {u"员工资料维护", u"签约合同管理", u"质量证明书", u"凭证录入", u"凭证查询"})
        EXPECT_TRUE(previewed.contains(QString::fromUtf16(named))) << QString::fromUtf16(named).toStdString();
}

// 员工资料维护 lists the departments and shows a department's employees beside them; its
// template is the roster: every department with its employees under it.
TEST_F(DemoWingsTest, TheEmployeeScreenPrintsTheRosterOfItsDepartments) {
    const db::ResultSet staff = dm->dbcon.select(QStringLiteral(
        "select d.name, e.empname from hr_employee e join pub_dept d on d.compid = e.compid and d.deptid = "
        "e.deptid order by d.deptid"));
    ASSERT_GE(staff.rows.size(), 2u);
    ASSERT_NE(staff.rows.front()[0], staff.rows.back()[0]);
    auto screen = test::openMenuScreen<forms::TfrmBaseGrid>(*dm, QStringLiteral("员工资料维护"));
    ASSERT_TRUE(screen);
    screen->spdQuery->click();
    std::vector<report::RenderedReport> shown;
    user->onDialog(QStringLiteral("frmReportPreview"),
                   [&](QDialog& d) { shown.push_back(static_cast<report::TfrmReportPreview&>(d).report()); });
    screen->spdPreview->click();
    ASSERT_EQ(shown.size(), 1u);
    // Each employee's name stands under the heading of its own department.
    std::map<QString, QString> departmentOf;
    for (const report::RenderedPage& page : shown.front().pages) {
        QString heading;
        for (const report::RenderItem& item : page.items) {
            if (item.text.startsWith(QStringLiteral("部门：")))
                heading = item.text;
            else if (!heading.isEmpty())
                departmentOf.emplace(item.text, heading);
        }
    }
    for (const db::Row& r : staff.rows) {
        const QString employee = r[1].toString();
        ASSERT_TRUE(departmentOf.count(employee)) << employee.toStdString();
        EXPECT_TRUE(departmentOf[employee].endsWith(r[0].toString())) << employee.toStdString();
    }
    EXPECT_TRUE(user->messages.empty()) << user->texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
