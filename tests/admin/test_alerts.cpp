// The alert settings opened from their menu rows on the real databases: categories and items
// with their bound query edits, the alert display's pages; and the about box with the
// workstation's facts read from files the test writes.
#include "admin/UWnShowWarningInfo.h"
#include "admin/UWnYjxmBm.h"
#include "admin/UWnYjxmlb.h"
#include "admin/uAbout.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/platform/sysinfo.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

// Codes are chosen so that one begins another, 01 and 012, X01 and X011: a query matching by
// prefix would return a row too many.
constexpr char16_t kRows[] =
    uR"(insert into Wn_Yjxmlb (lbbm, lbmc, gjzqz, lshw, bhgs) values ('01', '财务预警', 'CW', '3', '1'),
  ('02', '销售预警', 'XS', '3', '1'), ('012', '应收预警', 'YS', '2', '1');
insert into Wn_Yjxmbm (xmbm, lbbm, xmmc, sfkj, sfqz, sfdx) values ('X01', '02', '客户信用异常', '1', '0', '1'),
  ('X011', '02', '信用额度不足', '1', '0', '0'), ('Y01', '012', '客户欠款超额', '0', '0', '0');)";

// A field the dataset lacks gives a negative index and an empty list. Rows keep the dataset's
// order, so comparisons with the result check the sorting too.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

class AlertsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    void TearDown() override {
        // The hand-over and the about box's sources are shared beyond one test, so both are put
        // back to their defaults; otherwise the next test would read this one's files and values.
        forms::handOver() = forms::HandOver{};
        admin::TfrmAbout::sources() = admin::TfrmAbout::Sources{};
        DbTest::TearDown();
    }

    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, false, false, false});
    }

    // The file is closed, and so flushed, when the QFile goes out of scope, before the caller uses
    // the path.
    QString writeFile(const QString& name, const QByteArray& text) {
        const QString path = folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
};

TEST_F(AlertsTest, CategoryQueryComparesTheCodeWholeAndTheNameAsContained) {
    auto f = open<admin::TfrmWnYjxmlb>(QStringLiteral("预警项目类别设置"));
    ASSERT_TRUE(f);
    // The number formats of their code list name the formats in the list.
    EXPECT_EQ(f->dblcbBhgs->count(), 1);
    EXPECT_EQ(f->dblcbBhgs->itemText(0), QStringLiteral("前缀+流水号"));
    struct Case {
        const char* code;
        const char16_t* name;
        QStringList found;
    };
    // Code 01 must not find 012, while 预警 is found inside all three names. Code 02 with 财务 finds
    // nothing because both conditions must hold, and the quoted text matches no code because it is
    // compared as text.
    const Case cases[] = {
        {"", u"", {"01", "012", "02"}}, {"01", u"", {"01"}}, {"", u"预警", {"01", "012", "02"}},
        {"", u"应收", {"012"}},         {"02", u"财务", {}}, {"' or '1'='1", u"", {}}};
    for (const Case& c : cases) {
        f->edtLbbm->setText(QString::fromLatin1(c.code));
        f->edtLbmc->setText(QString::fromUtf16(c.name));
        f->spdQuery->click();
        ASSERT_TRUE(f->qryMain.active());
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("lbbm")), c.found) << c.code;
        // Adding must stay possible even after a query that found nothing.
        EXPECT_TRUE(f->spdAdd->isEnabled());
    }

    // The last case left a code in the filter that matches no row; the name is already empty.
    // Clearing the code and querying again brings the full list back before the new row.
    f->edtLbbm->clear();
    f->spdQuery->click();
    f->spdAdd->click();
    f->qryMain.setValue(QStringLiteral("lbbm"), QStringLiteral("03"));
    f->qryMain.setValue(QStringLiteral("lbmc"), QStringLiteral("生产预警"));
    f->qryMain.setValue(QStringLiteral("bhgs"), QStringLiteral("1"));
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The row stores the code 1; the grid must show the text that the code stands for in the list.
    EXPECT_EQ(f->gdtv->displayText(f->qryMain.recNo(), f->gdtv->columnOfField(QStringLiteral("bhgs"))),
              QStringLiteral("前缀+流水号"));
}

TEST_F(AlertsTest, ItemQueryComparesTheCodeWholeAndTheNameAsContained) {
    auto f = open<admin::TfrmWnYjxmBm>(QStringLiteral("预警项目编码"));
    ASSERT_TRUE(f);
    // Categories come from the configured pick list 预警项目类别.
    QStringList categories;
    // The code sits in the item's data, apart from the text the user sees.
    for (int i = 0; i < f->dblcbLbbm->count(); ++i) categories << f->dblcbLbbm->itemData(i).toString();
    EXPECT_EQ(categories.size(), 3);
    EXPECT_TRUE(categories.contains(QStringLiteral("012")));
    // X01 must not bring in X011, and 客户 occurs in the names of X01 and Y01 but not of X011.
    const std::tuple<const char*, const char16_t*, QStringList> cases[] = {{"X01", u"", {"X01"}},
                                                                           {"", u"客户", {"X01", "Y01"}},
                                                                           {"X011", u"额度", {"X011"}},
                                                                           {"", u"", {"X01", "X011", "Y01"}}};
    for (const auto& [code, name, found] : cases) {
        f->edtXmbm->setText(QString::fromLatin1(code));
        f->edtXmmc->setText(QString::fromUtf16(name));
        f->spdQuery->click();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("xmbm")), found) << code;
    }
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("xmbm")}, {QStringLiteral("Y01")}));
    f->spdEdit->click();
    f->qryMain.setValue(QStringLiteral("tsql"), QStringLiteral("select custid from crm_customer"));
    // Y01 starts with sfkj '0', so one click turns it to '1'.
    f->dbchkSfkj->click();
    f->spdSave->click();
    db::ResultSet row;
    // Read from the table, not from the dataset, to prove that the save reached the database.
    EXPECT_DB(row = dm->dbcon.select(QStringLiteral("select tsql, sfkj from Wn_Yjxmbm where xmbm = 'Y01'")));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("select custid from crm_customer"));
    EXPECT_EQ(row.rows[0][1].toString(), QStringLiteral("1"));
}

// The number of pages does not follow the category rows, of which the fixture has only three. The
// first and last captions pin the order.
TEST_F(AlertsTest, WarningDisplayShowsItsTwelvePagesEmpty) {
    auto f = open<admin::TfrmWnShowWarningInfo>(QStringLiteral("显示预警信息"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pgcWarning->count(), 12);
    EXPECT_EQ(f->pgcWarning->tabText(0), QStringLiteral("财务预警"));
    EXPECT_EQ(f->pgcWarning->tabText(11), QStringLiteral("应收预警"));
    EXPECT_EQ(f->gdtvWarning->columnCount(), 3);
}

// Needs no database, hence a plain TEST. The third number becomes the build, and what follows the
// first dash or plus goes after a colon: 6.1.0-18-amd64 gives 6.1, build 0, rest 18-amd64. Text
// without that shape comes back unchanged.
TEST(WorkstationFacts, KernelReleaseAndMemoryAreWrittenAsTheBoxShowsThem) {
    const std::pair<const char*, const char*> releases[] = {{"6.1.0-18-amd64", "6.1 (Build 0: 18-amd64)"},
                                                            {"6.8.12", "6.8 (Build 12)"},
                                                            {"5.15.0+rt", "5.15 (Build 0: rt)"},
                                                            {"weird", "weird"}};
    for (const auto& [release, shown] : releases)
        EXPECT_EQ(platform::formatKernelRelease(QString::fromLatin1(release)), QString::fromLatin1(shown));
    // Bytes are divided by 1024 and grouped in thousands: 8363581440 / 1024 = 8167560.
    EXPECT_EQ(platform::formatKilobytes(8363581440ull), QStringLiteral("8,167,560 KB"));
    EXPECT_EQ(platform::formatKilobytes(512 * 1024), QStringLiteral("512 KB"));
    // Whatever interfaces the machine has, the address is a dotted IPv4 one (the loopback's when no
    // other interface is up).
    const QString address = platform::workstationAddress();
    // Checks the shape only, not that each part is at most 255. The stores pick dialogs use this
    // same address as the key of their scratch rows.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(address).hasMatch())
        << address.toStdString();
}

TEST_F(AlertsTest, AboutBoxShowsTheWorkstationsFacts) {
    // A reference to the shared sources, so each change below counts for the next box that is
    // opened.
    auto& from = admin::TfrmAbout::sources();
    // NAME comes first with another value, so the reader has to pick PRETTY_NAME and strip its
    // quotes.
    from.osRelease =
        writeFile(QStringLiteral("os-release"), "NAME=\"X\"\nPRETTY_NAME=\"Testix GNU/Linux 12\"\n");
    // One value is quoted and one is not; both must come out bare.
    from.machineInfo = writeFile(QStringLiteral("machine-info"),
                                 "REGISTERED_OWNER=\"张三\"\nREGISTERED_ORGANIZATION=甲公司\n");
    // A fixed figure makes the label independent of the machine running the test.
    from.memory = [] { return quint64(8363581440ull); };
    QWidget mainWindow;
    // The box builds its caption and product line from its parent's title.
    mainWindow.setWindowTitle(QStringLiteral("混凝土管理系统"));
    admin::TfrmAbout box(&mainWindow);
    box.show();
    EXPECT_TRUE(user->texts().isEmpty());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("关于混凝土管理系统"));
    EXPECT_EQ(box.lblProduct->text(), QStringLiteral("软件名称：混凝土管理系统"));
    EXPECT_EQ(box.lblMemory->text(), QStringLiteral("可用内存：8,167,560 KB"));
    // Only the beginning is compared; what follows on the second line is left open.
    EXPECT_TRUE(box.lblOS->text().startsWith(QStringLiteral("操作系统：Testix GNU/Linux 12\n          ")));
    EXPECT_EQ(box.lblOwner->text(), QStringLiteral("张三"));
    EXPECT_EQ(box.lblOrganization->text(), QStringLiteral("甲公司"));
    box.BitBtn1->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);

    // Without machine-info the two lines stay empty; an error while filling is reported and the box
    // still opens.
    from.machineInfo = folder() + QStringLiteral("/missing");
    from.memory = [] { return quint64(0); };
    from.osRelease = folder() + QStringLiteral("/missing");
    // Created without a parent, so there is no main window title to draw on either.
    admin::TfrmAbout bare;
    bare.show();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("无法取得信息")});
    // Stops the test here if no message came, since back() on an empty container is undefined.
    ASSERT_FALSE(user->messages.empty());
    EXPECT_EQ(user->messages.back().caption, QStringLiteral("提示"));
    EXPECT_TRUE(bare.isVisible());
    EXPECT_EQ(bare.lblOwner->text(), QString());
    EXPECT_EQ(bare.lblOrganization->text(), QString());
}

}  // namespace
