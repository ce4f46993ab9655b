// The demonstration as a new user meets it, wing by wing: every top-level branch of the menu shows
// its chart, whose boxes open the branch's screens from the flow page, and every screen with a
// template box that has a template previews a report. The demonstration is made once by torva-db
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
#include "framework/report/preview.h"
#include "framework/report/report.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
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

// A screen shows the template box when its node has the print right; each such screen that has
// a template queries the demonstration's rows and previews them, its first row on the first page.
// The employee, contract and certificate screens are among them; the employee screen's grid report
// prints its list, the departments, since its employee rows are no dataset of the report.
TEST_F(DemoWingsTest, EveryScreenWithATemplateBoxPreviewsItsTemplate) {
    const db::ResultSet nodes = dm->conSys.select(QStringLiteral(
        "select t.NodeID, t.Text, t.FrmName from S_Tree t where coalesce(t.FrmName, '') <> '' "
        "and exists (select 1 from S_Tree_rptTemp r where r.tree_id = t.NodeID) order by t.NodeID"));
    QStringList previewed;
    for (const db::Row& r : nodes.rows) {
        const QString text = r[1].toString();
        SCOPED_TRACE(text.toStdString());
        const forms::FormClass* formClass = forms::FormRegistry::instance().find(r[2].toString());
        ASSERT_TRUE(formClass);
        std::unique_ptr<QWidget> screen = test::openMenuWidget(*dm, r[0].toInt());
        ASSERT_TRUE(screen);
        auto* base = dynamic_cast<forms::TfrmBase*>(screen.get());
        ASSERT_TRUE(base);
        ASSERT_FALSE(base->pnlPrint->isHidden());
        ASSERT_GT(base->cbbReport->count(), 0);
        base->spdQuery->click();
        // What the screen lists: the main query under its grid, or a configured report's master.
        db::Dataset* rows = &base->qryMain;
        ui::GridTableView* grid = nullptr;
        if (auto* list = dynamic_cast<forms::TfrmBaseGrid*>(base)) {
            grid = list->gdtv;
        } else if (auto* configured = dynamic_cast<forms::TfrmBaseCxRpt*>(base)) {
            rows = configured->master();
            grid = configured->tvm;
        }
        ASSERT_TRUE(rows && grid && rows->active() && !rows->isEmpty());
        // The first row's leading value as the grid shows it; a date may print in another format.
        rows->first();
        QString firstKey;
        for (int c = 0; c < grid->columnCount() && firstKey.isEmpty(); ++c) {
            const QVariant v = rows->value(grid->column(c).fieldName);
            const bool date = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ||
                              grid->column(c).displayFormat.contains(QLatin1String("yyyy"));
            if (grid->column(c).visible && !date)
                firstKey = grid->cellText(0, c).trimmed();
        }
        ASSERT_FALSE(firstKey.isEmpty());
        // The template's preview comes first; the dispatch screens preview their ticket after it.
        std::vector<report::RenderedReport> shown;
        user.reset();
        user = std::make_unique<test::ScriptedUser>();
        for (int i = 0; i < 2; ++i)
            user->onDialog(QStringLiteral("frmReportPreview"), [&](QDialog& d) {
                shown.push_back(static_cast<report::TfrmReportPreview&>(d).report());
            });
        base->spdPreview->click();
        ASSERT_FALSE(shown.empty());
        ASSERT_GE(shown.front().pages.size(), 1u);
        QStringList texts;
        for (const report::RenderItem& item : shown.front().pages.front().items) texts << item.text;
        EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(firstKey)) << firstKey.toStdString();
        EXPECT_TRUE(user->messages.empty()) << user->texts().join(QLatin1Char('|')).toStdString();
        previewed << text;
    }
    for (const char16_t* named : {u"员工资料维护", u"签约合同管理", u"质量证明书"})
        EXPECT_TRUE(previewed.contains(QString::fromUtf16(named))) << QString::fromUtf16(named).toStdString();
}

}  // namespace
