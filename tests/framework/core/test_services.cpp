// The data module's services against the real databases and server procedures.
#include "framework/report/dictionary.h"
#include "framework/ui/gridview.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

using namespace torva;

namespace {

// Adds test data to the base fixture. The tests call the services through dm, while user plays the
// person at the screen: it records the messages shown and gives the answers prepared beforehand.
class ServicesTest : public test::DbTest {
protected:
    // The cases make their own rule and menu node of the requisition caption, in place of the seeded ones.
    void SetUp() override {
        // Has to come first, because the deletes below go through dm and its connections.
        DbTest::SetUp();
        // A seeded rule left in place would compete with the one a test adds for the same caption.
        dm->dbcon.exec(QStringLiteral("delete from SYS_MaxNo where frmcaption = '请购作业'"));
        dm->conSys.exec(QStringLiteral("delete from S_Tree where Text = '请购作业'"));
    }
    // Numbers made by this rule are the prefix, the date and a running number of three digits, for
    // example QG + 20261215 + 001.
    void addRule(const QString& caption, const QString& fldate) {
        dm->dbcon.exec(
            QStringLiteral(
                "insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, idformat, lshlen, fldate) "
                "values (:c, 'SYS_MaxNo', 'frmcaption', 'QG', '前缀+YYYYMMDD+流水号', 3, :d)"),
            {{QStringLiteral("c"), caption}, {QStringLiteral("d"), fldate}});
    }
    // Puts the period straight into the data module, as there is no login here. Only the closed
    // flag differs between callers.
    void setPeriod(bool closed) {
        dm->Period = QStringLiteral("202612");
        dm->PeriodBegin = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        dm->PeriodEnd = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        dm->PeriodClosed = closed;
    }
};

TEST_F(ServicesTest, NewBillNoFollowsRuleAndLoginPeriod) {
    addRule(QStringLiteral("请购作业"), QStringLiteral("qgdate"));
    const QDateTime inPeriod(QDate(2026, 12, 15), QTime(0, 0));
    // Without a rule for the caption the result is empty, and the user is not told.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("没有规则"), QStringLiteral("01"), inPeriod), QString());
    EXPECT_TRUE(user->messages.empty());

    setPeriod(true);
    // In a closed period the result is empty as well, but this time with a message.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), QStringLiteral("01"), inPeriod), QString());
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该月资料已经关帐，不能增加该月资料！")});
    // A date outside the login period is not guarded here.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), QStringLiteral("01"),
                            QDateTime(QDate(2026, 11, 30), QTime(0, 0))),
              QStringLiteral("QG20261130001"));

    setPeriod(false);
    // Messages pile up until cleared, and the check at the end expects none from the open period.
    user->clear();
    // The refused attempt above used up no number, and the one for November did not move
    // December's count. The next call gives 002 although no bill was saved in between, so asking
    // for a number already takes it.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), QStringLiteral("01"), inPeriod),
              QStringLiteral("QG20261215001"));
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), QStringLiteral("01"), inPeriod),
              QStringLiteral("QG20261215002"));
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(ServicesTest, ColumnWidthsAreSavedPerUserAndMatchedByCaption) {
    db::Dataset q(nullptr, &dm->dbcon);
    dm->OpenBizQuery(QStringLiteral("select frmcaption, tbname, prefix from SYS_MaxNo"), q);
    ui::GridTableView view;
    view.setDataset(&q);
    view.addColumn(QStringLiteral("模块名称"), QStringLiteral("frmcaption"), 150);
    view.addColumn(QStringLiteral("表名"), QStringLiteral("tbname"), 90);
    view.addColumn(QStringLiteral("前缀"), QStringLiteral("prefix"), 40);

    // With nothing saved for this user and caption, all columns get width 60, not the widths they
    // were added with.
    dm->ReadColWidths(view, QStringLiteral("单据编码设置"));
    for (int i = 0; i < view.columnCount(); ++i) EXPECT_EQ(view.columnWidthOf(i), 60) << i;

    view.setColumnWidthOf(0, 200);
    view.setColumnWidthOf(2, 33);
    dm->SaveColWidths(view, QStringLiteral("单据编码设置"));
    view.setColumnWidthOf(2, 44);
    dm->SaveColWidths(view, QStringLiteral("单据编码设置"));  // saving again updates the rows
    // One row per column: three columns saved twice still make three rows.
    EXPECT_EQ(dm->dbcon.scalar(QStringLiteral("select count(*) from Sys_ColumnWidth")).toInt(), 3);

    // Here the prefix column comes first, where it was third in the other view, so matching by
    // position would give it the wrong width.
    ui::GridTableView other;
    other.addColumn(QStringLiteral("前缀"), QStringLiteral("prefix"), 10);
    other.addColumn(QStringLiteral("说明"), QStringLiteral("memo"), 70);
    other.setAutoWidth(true);
    dm->ReadColWidths(other, QStringLiteral("单据编码设置"));
    // Reading widths switches automatic sizing off, which would otherwise override them.
    EXPECT_FALSE(other.autoWidth());
    // The width from the second save, 44, has replaced the 33 of the first.
    EXPECT_EQ(other.columnWidthOf(0), 44);
    EXPECT_EQ(other.columnWidthOf(1), 70);  // no saved row: keeps its width

    // Nothing is saved for this user, so both columns fall back to 60. That differs from the case
    // above, where one column had a saved row and the other kept its width.
    dm->UserID = QStringLiteral("0002");  // another user has none saved
    dm->ReadColWidths(other, QStringLiteral("单据编码设置"));
    EXPECT_EQ(other.columnWidthOf(0), 60);
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(ServicesTest, LevelGuardUsesTheFlagOfTheLoginLevel) {
    // The node is open for level 1 only: the first of the three flags is set and the other two are
    // not.
    dm->conSys.exec(QStringLiteral(
        "insert into S_Tree (NodeID, Text, azxt, azxs, azxc) values (10, '请购作业', '1', '0', '0')"));
    dm->FactID = QStringLiteral("03");
    dm->FactName = QStringLiteral("三分厂");
    struct Case {
        int level;
        const char* caption;
        bool allowed;
        const char* message;
    } cases[] = {{1, "请购作业", true, nullptr},
                 {2, "请购作业", false, "厂别：03 三分厂 是子公司版本！该功能不能执行！"},
                 {3, "请购作业", false, "厂别：03 三分厂 是分厂版本！该功能不能执行！"},
                 {7, "请购作业", false, "厂别：03 三分厂 是分厂版本！该功能不能执行！"},
                 {1, "没有的菜单", false, "厂别：03 三分厂 是集团版本！该功能不能执行！"}};
    for (const Case& c : cases) {
        user->clear();
        dm->FactProp = c.level;
        EXPECT_EQ(dm->CheckFactProp(QString::fromUtf8(c.caption)), c.allowed) << c.level;
        // A permitted call must stay silent; a refused one names the plant and its level.
        EXPECT_EQ(user->texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.level;
    }
    // Only the last flag changes and level 3 is now let through, so that is the flag it reads.
    dm->conSys.exec(QStringLiteral("update S_Tree set azxc = '1' where NodeID = 10"));
    dm->FactProp = 3;
    EXPECT_TRUE(dm->CheckFactProp(QStringLiteral("请购作业")));
}

TEST_F(ServicesTest, SmallOperations) {
    // Three spaces part the code from the name, and the flag picks the left or the right side. A
    // single space does not separate, so the third text gives nothing.
    struct Split {
        const char* text;
        bool code;
        const char* result;
    } splits[] = {{"01   一分厂", true, "01"},
                  {"01   一分厂", false, "一分厂"},
                  {"01 一分厂", true, ""},
                  {"", true, ""}};
    for (const Split& s : splits)
        EXPECT_EQ(core::Tdm::SplitCodeName(QString::fromUtf8(s.text), s.code), QString::fromUtf8(s.result))
            << s.text;

    dm->dbcon.exec(QStringLiteral(
        "insert into Dm_Material (matid, mUnitId, qgUnitId, kcUnitId) values ('M1', '个', '箱', '')"));
    // Purpose 1 finds its own unit. The others, including the unknown 9, end up with the basic
    // unit, because the row has no other unit filled in.
    struct Unit {
        int purpose;
        const char* unit;
    } units[] = {{1, "箱"}, {2, "个"}, {4, "个"}, {9, "个"}};
    for (const Unit& u : units)
        EXPECT_EQ(dm->MaterialUnit(QStringLiteral("M1"), u.purpose), QString::fromUtf8(u.unit)) << u.purpose;
    EXPECT_EQ(dm->MaterialUnit(QStringLiteral("nothing"), 1), QString());

    EXPECT_TRUE(
        dm->ValueExists(QStringLiteral("Dm_Material"), QStringLiteral("matid"), QStringLiteral("M1")));
    // The value must reach the server as data. Pasted into the statement, its quote would end the
    // literal and the condition would hold for every row.
    EXPECT_FALSE(dm->ValueExists(QStringLiteral("Dm_Material"), QStringLiteral("matid"),
                                 QStringLiteral("M1' or '1'='1")));

    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    dm->FillComboItems(QStringLiteral("select matid, mUnitId from Dm_Material"), &combo);
    // The old entry is gone: filling replaces the list, and only the first column of the query is
    // used.
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("M1"));

    QLineEdit edit;
    // The tool tip names the field whose value the edit shows.
    edit.setToolTip(QStringLiteral("mUnitId"));
    dm->ShowFieldByHint(QStringLiteral("select * from Dm_Material"), &edit);
    EXPECT_EQ(edit.text(), QStringLiteral("个"));

    dm->AuditBill(QString(), QStringLiteral("B1"), QStringLiteral("Y"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("未设置逻辑名称！")});
    user->clear();
    // A failure during the audit call reaches the user as a message and does not leave the call as
    // an exception.
    dm->AuditBill(QStringLiteral("没有的单据"), QStringLiteral("B1"), QStringLiteral("Y"));
    // Must hold before the first message is looked at, since indexing an empty list is undefined.
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")));
}

TEST_F(ServicesTest, FailedOpenShowsTheServersMessageAndALaterOpenShowsData) {
    db::Dataset q(nullptr, &dm->dbcon);
    ui::GridTableView grid;
    grid.setDataset(&q);
    dm->OpenBizQuery(QStringLiteral("select * from no_such_table"), q);
    // A failed open is reported to the user and leaves the dataset closed, so callers check active
    // and need not catch anything.
    EXPECT_FALSE(q.active());
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")));
    // The prefix alone has five characters, so a longer text shows that the cause follows it.
    EXPECT_GT(user->messages[0].text.size(), 6);
    dm->dbcon.exec(QStringLiteral("insert into Dm_Material (matid) values ('M1')"));
    // The same dataset and grid are used again, to show that the failure left nothing behind that
    // blocks a later open.
    dm->OpenBizQuery(QStringLiteral("select matid from Dm_Material where matid = :m"), q,
                     {{QStringLiteral("m"), QStringLiteral("M1")}});
    // The columns come from the fields of the result, so this has to wait for an open that
    // succeeded.
    grid.createColumnsFromFields();
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("M1"));
}

TEST_F(ServicesTest, NodeDefaultsFillTheNewRow) {
    // Five defaults for node 5 and one for node 6. The first has blanks around both its type and
    // its value, and the second has a value of blanks only.
    dm->conSys.execScript(QStringLiteral(
        "insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) values (5, 'mCnName', ' 文本 ', ' "
        "水泥 ');"
        "insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) values (5, 'matSP', '文本', '  ');"
        "insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) values (5, 'updtime', '日期', '2');"
        "insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) values (5, 'phgz', '布尔', "
        "'true');"
        "insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) values (5, 'compid', '其他', 'x');"
        "insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue) values (6, 'matid', '文本', 'other "
        "node');"));
    db::Dataset q(nullptr, &dm->dbcon);
    dm->OpenBizQuery(QStringLiteral("select * from Dm_Material"), q);
    // The defaults are written into the current row, so a new one must be open before they are
    // applied.
    q.append();
    dm->ApplyNodeDefaults(QStringLiteral("5"), q);
    // Trimmed on both counts: the type is recognised despite its blanks, and the value loses its
    // own.
    EXPECT_EQ(q.value(QStringLiteral("mCnName")).toString(), QStringLiteral("水泥"));
    // A value of blanks only sets nothing and leaves the field null, not empty.
    EXPECT_TRUE(q.value(QStringLiteral("matSP")).isNull());
    // For a date the value is a number of days from today, so '2' means the day after tomorrow.
    EXPECT_EQ(q.fieldByName(QStringLiteral("updtime")).asDateTime().date(), QDate::currentDate().addDays(2));
    EXPECT_EQ(q.value(QStringLiteral("phgz")).toString(), QStringLiteral("1"));
    // An unknown type is passed over without stopping the other defaults.
    EXPECT_TRUE(q.value(QStringLiteral("compid")).isNull());
    EXPECT_TRUE(q.value(QStringLiteral("matid")).isNull());
}

TEST_F(ServicesTest, ReportColumnsCarryTheGridsCaptions) {
    ui::GridTableView view;
    view.addColumn(QStringLiteral("单号"), QStringLiteral("BillNO"));
    view.addColumn(QStringLiteral("数量"), QStringLiteral("qty"));
    report::Dictionary dictionary;
    dm->AddReportColumns(QStringLiteral("rdMain"), dictionary, view);
    EXPECT_TRUE(dictionary.contains(QStringLiteral("rdMain")));
    // Entries are keyed by the dataset's name, a dot and the field name in double quotes, with the
    // grid's caption as value.
    EXPECT_EQ(dictionary.value(QStringLiteral("rdMain.\"BillNO\"")), QStringLiteral("单号"));
    EXPECT_EQ(dictionary.value(QStringLiteral("rdMain.\"qty\"")), QStringLiteral("数量"));
}

// 10,000 rows exported and read back by an independent spreadsheet program.
TEST_F(ServicesTest, ExportedGridOpensWithTheSameCells) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // A missing program fails the test and does not skip it, so the export cannot go unchecked
    // unnoticed.
    ASSERT_FALSE(soffice.isEmpty()) << "the spreadsheet program is installed by scripts/setup";
    db::Connection& c = dm->dbcon;
    {
        // One transaction spares 10,000 separate commits. The block ends it before the query below
        // opens.
        db::Transaction t(c);
        for (int i = 1; i <= 10000; ++i)
            c.exec(QStringLiteral(
                       "insert into Dm_Material (matid, mCnName, mUnitId) values (:id, :name, :unit)"),
                   {{QStringLiteral("id"), QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'))},
                    {QStringLiteral("name"), QStringLiteral("材料%1").arg(i)},
                    {QStringLiteral("unit"), i % 3 ? QStringLiteral("吨") : QStringLiteral("m³")}});
        t.commit();
    }
    db::Dataset q(nullptr, &c);
    dm->OpenBizQuery(QStringLiteral("select matid, mCnName, mUnitId from Dm_Material order by matid"), q);
    ui::GridTableView grid;
    grid.setDataset(&q);
    grid.addColumn(QStringLiteral("编号"), QStringLiteral("matid"));
    grid.addColumn(QStringLiteral("名称"), QStringLiteral("mCnName"));
    grid.addColumn(QStringLiteral("单位"), QStringLiteral("mUnitId"));

    // Given without an extension; the export adds .xlsx itself, as the check below shows.
    const QString path = QDir(folder()).filePath(QStringLiteral("导出"));
    // Must be registered before the export, because the dialog opens and closes inside that call.
    user->onDialog(QStringLiteral("dlgExport"), [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);  // typed as a user would
        d.accept();
    });
    // Prepared for the question whether to open the file; with No, no other program is started.
    user->answer(ui::mbNo);
    dm->ExportGrid(grid);
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("数据已经成功导出！是否打开此文件？")});
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".xlsx")));

    QProcess lo;
    // A profile of its own inside the test folder keeps the program away from the settings of
    // whoever runs the test.
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + folder() + QStringLiteral("/lo"),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                       folder(), path + QStringLiteral(".xlsx")});
    ASSERT_TRUE(lo.waitForFinished(180000));
    QFile csv(path + QStringLiteral(".csv"));
    // A failed conversion shows up as a missing file, so the program's error output is printed
    // here.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << lo.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The 10,000 rows and one line of captions. With the captions at index 0, row i stands at
    // index i.
    ASSERT_EQ(lines.size(), 10001);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("编号,名称,单位"));
    for (int i = 1; i <= 10000; ++i) {
        // The number is padded to five digits, so that sorting by text in the query gives the same
        // order as counting.
        const QString expected = QStringLiteral("M%1,材料%2,%3")
                                     .arg(i, 5, 10, QLatin1Char('0'))
                                     .arg(i)
                                     .arg(i % 3 ? QStringLiteral("吨") : QStringLiteral("m³"));
        // Trimming removes a carriage return that may be left from splitting at the line feed. The
        // loop stops at the first wrong row, since one shifted row would make all later ones fail
        // too.
        if (lines[i].trimmed() != expected) {
            ADD_FAILURE() << "row " << i << ": " << qUtf8Printable(lines[i]);
            break;
        }
    }
}

}  // namespace

namespace {

TEST_F(ServicesTest, LookupRunsOnlyForAnEditedTargetAndClearsItsParameters) {
    int made = 0;
    bool multiSeen = false;
    // The maker is shared by all data modules, and this one refers to local variables of the test.
    // It therefore has to be taken out again before the test ends.
    core::Tdm::setLookupDialogMaker([&](core::Tdm& d, db::Dataset& target, bool multi) {
        ++made;
        multiSeen = multi;
        EXPECT_EQ(d.LookupTargetFields, QStringLiteral("matid;mCnName"));
        EXPECT_TRUE(target.editing());
        auto dialog = std::make_unique<QDialog>();
        dialog->setObjectName(QStringLiteral("frmbaseData"));
        return dialog;
    });
    db::Dataset q(nullptr, &dm->dbcon);
    dm->OpenBizQuery(QStringLiteral("select * from Dm_Material"), q);
    // Called before each lookup that should open, because a finished lookup clears these
    // parameters.
    auto setParameters = [&] {
        dm->LookupSQL = QStringLiteral("select matid, mCnName from Dm_Material where mUnitId = :unit");
        dm->LookupParams = {{QStringLiteral("unit"), QStringLiteral("吨")}};
        dm->LookupTargetFields = QStringLiteral("matid;mCnName");
        dm->LookupSourceFields = QStringLiteral("matid;mCnName");
        dm->LookupCaptions = QStringLiteral("编号;名称");
        dm->LookupSearchField = QStringLiteral("mCnName");
        dm->LookupTitle = QStringLiteral("材料");
    };
    setParameters();
    // The parameters are complete, so only the missing edit state can be what holds the dialog
    // back.
    dm->ShowLookup(q);  // browsing: nothing happens
    EXPECT_EQ(made, 0);
    q.append();
    // Closes the dialog without a choice. It is prepared anew for the second lookup below.
    user->onDialog(QStringLiteral("frmbaseData"), [](QDialog& d) { d.reject(); });
    dm->ShowLookup(q);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(multiSeen);
    // Cleared even though the dialog was cancelled, so a later lookup cannot pick up the old
    // target fields.
    EXPECT_TRUE(dm->LookupTargetFields.isEmpty());
    EXPECT_TRUE(dm->LookupTitle.isEmpty());
    EXPECT_FALSE(dm->LookupSQL.isEmpty());  // the statement stays for the next lookup
    setParameters();
    user->onDialog(QStringLiteral("frmbaseData"), [](QDialog& d) { d.reject(); });
    dm->ShowMultiLookup(q);
    EXPECT_TRUE(multiSeen);
    // Without this, a later lookup would call a lambda whose captured variables no longer exist.
    core::Tdm::setLookupDialogMaker(nullptr);
}

TEST_F(ServicesTest, SystemQueryConnectsFirstWhenNeeded) {
    // Closing the connection forces the call below to connect by itself, and it must do so without
    // a message.
    dm->conSys.close();
    db::Dataset q(nullptr, &dm->conSys);
    dm->OpenSysQuery(QStringLiteral("select count(*) from SYS_users"), q);
    ASSERT_TRUE(q.active());
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_TRUE(user->messages.empty());
}

}  // namespace
