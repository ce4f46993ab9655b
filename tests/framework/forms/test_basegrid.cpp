// The list-and-edit base form through a test screen: template cache, the print right, required
// editors, automatic edit, the popup, column widths, and the report hooks.
#include "framework/forms/USysGrid.h"
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

using namespace torva;
using forms::TfrmBaseGrid;

namespace {

// Each test runs against a two-row table, a menu node and the shared hand-over record, all
// prepared in SetUp(). The record has to be final before makeForm() builds the screen, so a test
// that wants other rights changes it first.
class BaseGridTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // PostgreSQL has no datetime type, so the script is written with that word and it is
        // swapped for timestamp there. The replacement works on the whole text, so no other name
        // in the script may contain "datetime".
        EXPECT_DB(dm->dbcon.execScript(
            QStringLiteral("create table VuzDb.t_item (code varchar(10) not null, name varchar(50), compid "
                           "varchar(2), updid varchar(10),"
                           " updtime datetime, primary key (code));"
                           "insert into t_item (code, name) values ('A1', '甲');"
                           "insert into t_item (code, name) values ('B1', '乙');")
                .replace(QStringLiteral("datetime"),
                         test::onPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime"))));
        EXPECT_DB(
            dm->conSys.exec(QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, azxc) "
                                           "values (1301, '物品资料', 1000, '1', '1', '1')")));
        forms::HandOver& h = forms::handOver();
        // handOver() returns one shared record, so it is reset to its defaults before the fields
        // are set. Otherwise a right or text left by an earlier screen would still count here.
        h = forms::HandOver{};
        h.NodeID = QStringLiteral("1301");
        h.NodeText = QStringLiteral("物品资料");
        h.MainSQL = QStringLiteral("select * from t_item");
        h.OrderSQL = QStringLiteral("order by code");
        h.CanAdd = h.CanEdit = h.CanPrint = true;
        // This only names the folder and does not create it. WithoutThePrintRightNoPanelAndNoFiles
        // relies on that when it takes a missing folder as proof that no template was written.
        TfrmBaseGrid::setReportFolder(QDir(folder()).filePath(QStringLiteral("report")));
    }
    // The hand-over record, the report hooks and the folder setting outlive the form. The hooks
    // above all must go, because ReportHooksGetTheTemplateFile installs lambdas that hold a
    // reference to its local list.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        forms::gridReporting() = forms::GridReporting{};
        TfrmBaseGrid::setReportFolder(QString());
        DbTest::TearDown();
    }
    // The tree_id 1301 is the node that SetUp() inserts and hands over, so the template belongs to
    // the screen under test. The date given here is what competes with the modification time of a
    // local file.
    void storeTemplate(const QString& name, const QByteArray& body, const QDateTime& when) {
        EXPECT_DB(dm->conSys.exec(
            QStringLiteral("insert into S_Tree_rptTemp (tree_id, rptName, ext, rptEntity, updatedate) "
                           "values (1301, :n, 'rls', :b, :u)"),
            {{QStringLiteral("n"), name}, {QStringLiteral("b"), body}, {QStringLiteral("u"), when}}));
    }
    std::unique_ptr<TfrmBaseGrid> makeForm() {
        std::unique_ptr<TfrmBaseGrid> f(forms::TfrmBase::create<TfrmBaseGrid>());
        // The unique_ptr is the owner. With delete-on-close left on, closing the form would delete
        // it and the pointer would delete it a second time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        return f;
    }
    QByteArray fileBytes(const QString& name) {
        QFile file(QDir(TfrmBaseGrid::reportFolder()).filePath(name + QStringLiteral(".rls")));
        // A missing file gives an empty array, so a comparison with an expected body simply fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeLocal(const QString& name, const QByteArray& body, const QDateTime& when) {
        QDir().mkpath(TfrmBaseGrid::reportFolder());
        QFile file(QDir(TfrmBaseGrid::reportFolder()).filePath(name + QStringLiteral(".rls")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        // The buffered bytes must reach the file before its time is set, since a later write would
        // move the modification time to the present and spoil the age the test asked for.
        file.flush();
        file.setFileTime(when, QFileDevice::FileModificationTime);
    }
};

TEST_F(BaseGridTest, TemplatesAreCachedByTheirDate) {
    const QDateTime now = QDateTime::currentDateTime();
    storeTemplate(QStringLiteral("出库单"), "stored-new", now);
    storeTemplate(QStringLiteral("入库单"), "stored-old", now.addDays(-10));
    storeTemplate(QStringLiteral("盘点单"), "stored-missing", now.addDays(-10));
    // Seen from the report folder, this name leads one level up, to 逃逸.rls directly in folder().
    // That is the path checked below: the template still counts among the four in the list, but no
    // file may appear there.
    storeTemplate(QStringLiteral("../逃逸"), "outside", now);
    writeLocal(QStringLiteral("出库单"), "local-old", now.addDays(-1));
    writeLocal(QStringLiteral("入库单"), "local-new", now.addDays(-1));
    {
        // The inner block ends the first form before the files are read and the folder is removed,
        // so the second form starts from nothing but the database and the disk.
        auto f = makeForm();
        // The form is not shown here, so isVisible() would be false for any child. isVisibleTo()
        // asks whether the panel would appear once the form does.
        EXPECT_TRUE(f->pnlPrint->isVisibleTo(f.get()));
        EXPECT_EQ(f->cbbReport->count(), 4);
        EXPECT_EQ(f->cbbReport->currentText(), QStringLiteral("出库单"));
    }
    EXPECT_EQ(fileBytes(QStringLiteral("出库单")), QByteArray("stored-new"));  // newer stored copy replaces
    EXPECT_EQ(fileBytes(QStringLiteral("入库单")), QByteArray("local-new"));   // newer local file stays
    EXPECT_EQ(fileBytes(QStringLiteral("盘点单")), QByteArray("stored-missing"));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("逃逸.rls"))));

    // A deleted report folder comes back with the next screen.
    QDir(TfrmBaseGrid::reportFolder()).removeRecursively();
    // The temporary form is gone at the end of the statement, so building it is enough to write
    // the files. With local-new deleted, the ten-day-old stored copy has no rival and is written.
    makeForm();
    EXPECT_EQ(fileBytes(QStringLiteral("入库单")), QByteArray("stored-old"));
}

TEST_F(BaseGridTest, WithoutThePrintRightNoPanelAndNoFiles) {
    storeTemplate(QStringLiteral("出库单"), "x", QDateTime::currentDateTime());
    forms::handOver().CanPrint = false;
    auto f = makeForm();
    EXPECT_FALSE(f->pnlPrint->isVisibleTo(f.get()));
    EXPECT_FALSE(f->spdPrint->isVisibleTo(f.get()));
    EXPECT_FALSE(QFileInfo::exists(TfrmBaseGrid::reportFolder()));
}

TEST_F(BaseGridTest, RequiredEditorsRefuseTheSave) {
    auto f = makeForm();
    // The panel is the parent and so deletes the editors with the form. Setting the property Tag
    // to 1 marks an editor as required, which both get here so that one can be filled and the
    // other left empty.
    auto* code = new ui::DbEdit(f->pnlMain);
    code->bind(&f->dsMain, QStringLiteral("code"));
    code->setProperty("Tag", 1);
    auto* name = new ui::DbEdit(f->pnlMain);
    name->bind(&f->dsMain, QStringLiteral("name"));
    name->setProperty("Tag", 1);
    f->show();
    f->spdQueryClick();
    EXPECT_FALSE(f->dsMain.autoEdit());
    f->spdAddClick();
    EXPECT_TRUE(f->dsMain.autoEdit());
    code->setText(QStringLiteral("C1"));
    // In Qt, setText() does not emit textEdited, which is reserved for typing by the user. The
    // signal is raised by hand so that the bound field takes the text as if it had been typed.
    Q_EMIT code->textEdited(code->text());
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    EXPECT_TRUE(name->styleSheet().contains(QStringLiteral("red")));
    // A style sheet that mentions red need not show on the screen, so the drawn editor is sampled
    // at its centre. The field is empty, so no letter can lie under that pixel.
    EXPECT_EQ(name->grab().toImage().pixelColor(name->width() / 2, name->height() / 2), QColor(Qt::red));
    EXPECT_FALSE(code->styleSheet().contains(QStringLiteral("red")));
    // The refusal comes before anything is stored: the table still holds only A1 and B1.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from t_item")).toInt(), 2);

    // The collected messages are dropped so that the next comparison sees only what the second
    // save says.
    user->clear();
    name->setText(QStringLiteral("   "));  // blanks count as filled
    Q_EMIT name->textEdited(name->text());
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_FALSE(name->styleSheet().contains(QStringLiteral("red")));
    EXPECT_FALSE(f->dsMain.autoEdit());
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select name from t_item where code = 'C1'")).toString(),
              QStringLiteral("   "));
}

TEST_F(BaseGridTest, ListButtonAndTheEditPanelWidth) {
    auto f = makeForm();
    f->resize(1000, 600);
    f->show();
    f->FormResize();
    // The edit panel gets 800 pixels, or all that the splitter has beside its handle if that is
    // less. With a splitter of 700 and a handle of 5, for example, it would be 695.
    EXPECT_EQ(f->pnlMain->width(), qMin(800, f->splMain->width() - f->splMain->handleWidth()));
    f->btnListClick();
    EXPECT_FALSE(f->pnlMain->isVisible());
    f->btnListClick();
    EXPECT_TRUE(f->pnlMain->isVisible());
}

TEST_F(BaseGridTest, PopupExpandItemsNeedAGroupedView) {
    auto f = makeForm();
    f->spdQueryClick();
    f->pmGridPopup();
    EXPECT_FALSE(f->N8->isEnabled());
    EXPECT_FALSE(f->N9->isEnabled());
    const QStringList items{
        QStringLiteral("允许分组"),  QStringLiteral("允许排序"),     QStringLiteral("允许过滤"),
        QStringLiteral("允许汇总"),  QStringLiteral("自适应到页宽"), QStringLiteral("相同值合并显示"),
        QStringLiteral("全部展开"),  QStringLiteral("全部收缩"),     QStringLiteral("表格预览"),
        QStringLiteral("表格打印"),  QStringLiteral("表格设置"),     QStringLiteral("页面设置"),
        QStringLiteral("导出Excel"), QStringLiteral("字段显示设置")};
    QStringList shown;
    // Separators are actions too and would add empty texts to the list. The comparison then checks
    // the order of the items as well as their wording.
    for (QAction* a : f->pmGrid->actions())
        if (!a->isSeparator())
            shown << a->text();
    EXPECT_EQ(shown, items);
    f->N3->trigger();
    EXPECT_TRUE(f->N3->isChecked());
    EXPECT_TRUE(f->gdtv->isSortingEnabled());
}

TEST_F(BaseGridTest, ReportHooksGetTheTemplateFile) {
    storeTemplate(QStringLiteral("出库单"), "x", QDateTime::currentDateTime());
    QStringList calls;
    forms::GridReporting& r = forms::gridReporting();
    r.preview = [&](const forms::GridReportSource&, const QString& path) {
        // Only the file name is recorded, so the expected texts do not depend on where the test
        // folder lies.
        calls << QStringLiteral("preview ") + QFileInfo(path).fileName();
    };
    r.print = [&](const forms::GridReportSource&, const QString& path) {
        calls << QStringLiteral("print ") + QFileInfo(path).fileName();
    };
    r.design = [&](const forms::GridReportSource&, const QString& path) {
        calls << QStringLiteral("design ") + QFileInfo(path).fileName();
    };
    auto f = makeForm();
    f->spdPreviewClick();  // not queried yet: nothing
    f->spdQueryClick();
    f->spdPreviewClick();
    f->spdPrintClick();
    f->gdtvKeyDown(Qt::Key_F10);
    // With no template selected the design hook is still called, but with a path that has no file
    // name. That gives the last entry, "design " with nothing after it.
    f->cbbReport->setCurrentIndex(-1);
    f->N10Click();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("preview 出库单.rls"), QStringLiteral("print 出库单.rls"),
                                  QStringLiteral("design 出库单.rls"), QStringLiteral("design ")}));
}

TEST_F(BaseGridTest, ColumnWidthsAndFieldDisplaySettings) {
    auto f = makeForm();
    f->spdQueryClick();
    // The columns are made from the fields of the result, so the query has to come first. Column 0
    // is code, the first field of the table, and its width is then stored under the node's text.
    f->gdtv->createColumnsFromFields();
    f->gdtv->setColumnWidthOf(0, 123);
    f->spdColWidthClick();
    EXPECT_EQ(dm->dbcon
                  .scalar(QStringLiteral(
                      "select colWidth from Sys_ColumnWidth where frmname = '物品资料' and colname = 'code'"))
                  .toInt(),
              123);
    QString key;
    bool onColumns = false;
    // The handler must be in place before the click that opens the dialog. It copies what the test
    // needs into locals, because the dialog is closed again by the time the checks run.
    user->onDialog(QStringLiteral("FrmSysGrid"), [&](QDialog& d) {
        auto& grid = static_cast<forms::TFrmSysGrid&>(d);
        key = grid.ScreenKey;
        onColumns = grid.pgcMain->currentWidget() == grid.tsColumns;
        d.reject();
    });
    f->mniN8Click();
    EXPECT_EQ(key, QStringLiteral("物品资料"));
    EXPECT_TRUE(onColumns);
}

}  // namespace
