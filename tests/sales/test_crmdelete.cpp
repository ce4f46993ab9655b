// The delete of a CRM document through the toolbar: after the question the header goes with all
// its details in one transaction, another document keeps its own, and a scoring item that an
// evaluation has used is refused with its options kept.
#include "framework/forms/UbaseGrid.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "sales/registry.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QToolButton>

using namespace torva;

namespace {

// Two documents of each screen, each with two details of every kind: 10 and 11 scoring items
// with their options; E1/E2 initial and F1/F2 final evaluations with their lines; flows G1 and G2
// with steps and notified persons; complaints K1 and K2 with sign-off lines and attachments. Item
// 12 has been scored by E2.
constexpr char16_t kRows[] =
    uR"(insert into CRM_EvaluateZd (IDNO, IdClass, IDDesc, IDMark) values (10, '初评', '资信', 30), (11, '初评', '规模', 40),
  (12, '初评', '付款', 30);
insert into CRM_EvaluateMx (sidno, IDNO, SIDDesc, SMark) values (101, 10, '好', 30), (102, 10, '差', 0),
  (111, 11, '大', 40), (112, 11, '小', 10), (121, 12, '按时', 30), (122, 12, '拖欠', 0);
insert into CRM_CustEvaluateZd (djbh, ddate, custID, cType) values ('E1', '20261101', 'C01', '1'),
  ('E2', '20261102', 'C01', '1'), ('F1', '20261103', 'C01', '2'), ('F2', '20261104', 'C01', '2');
insert into CRM_CustEvaluateMx (djbh, IDNO) values ('E1', 20), ('E1', 21), ('E2', 20), ('E2', 12), ('F1', 30),
  ('F1', 31), ('F2', 30), ('F2', 31);
insert into CRM_SignFlow (FlowID, FlowName) values ('G1', '一般流程'), ('G2', '加急流程');
insert into CRM_SignFlowMx (FlowID, itemid, EmpID) values ('G1', 1, 'A1'), ('G1', 2, 'A2'), ('G2', 1, 'A1'),
  ('G2', 2, 'A2');
insert into CRM_SignFlowMxA (FlowID, itemid, ItemIDA, EmpID) values ('G1', 1, 1, 'B1'), ('G1', 2, 1, 'B2'),
  ('G2', 1, 1, 'B1'), ('G2', 2, 1, 'B2');
insert into CRM_CustCompSign (djbh, itemid, SignMan) values ('K1', 1, '0001'), ('K1', 2, '0001'), ('K2', 1, '0001'),
  ('K2', 2, '0001');
insert into CRM_CustComplainMx (djbh, itemid, fjName) values ('K1', 1, '照片'), ('K1', 2, '报告'), ('K2', 1, '照片'),
  ('K2', 2, '报告');)";

// The complaint headers are kept out of kRows because recDate is worked out when the test runs.
// Only the number and the date are bound; the other columns are the same for both rows.
constexpr char16_t kComplaintSql[] =
    uR"(insert into Crm_CustComplainZd (djbh, recDate, factid, custid, mainUnit, linkman, linkTel)
values (:djbh, :recdate, '01', 'C01', '02', '某人', '1390000'))";

// Both tests start from the same seeded rows. They open a screen with openOn, press its delete
// button, then compare the tables through count with what the screen still lists.
class CrmDeleteTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sales::registerEvaluationScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // The sign-off lines and attachments of K1 and K2 already came in with kRows, so here the
        // details are stored before their headers. The date is written as eight digits, the same
        // form as the fixed dates in kRows.
        for (const char* djbh : {"K1", "K2"})
            EXPECT_DB(dm->dbcon.exec(
                QString::fromUtf16(kComplaintSql),
                {{QStringLiteral("djbh"), QString::fromLatin1(djbh)},
                 {QStringLiteral("recdate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))}}));
    }
    void TearDown() override {
        // handOver() gives access to state that is not a member of the fixture, so it is reset to
        // a default value here to keep one test's content from reaching the next.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text and
    // must be plain identifiers from the tests; the key is bound. The count starts at -1, which
    // matches none of the expected 0, 1 or 2 if the query yields nothing.
    int count(const QString& table, const QString& column, const QVariant& key) {
        int n = -1;
        EXPECT_DB(n = dm->dbcon
                          .scalar(QStringLiteral("select count(*) from %1 where %2 = :k").arg(table, column),
                                  {{QStringLiteral("k"), key}})
                          .toInt());
        return n;
    }
    // The screen of the menu node with its list queried and the document current.
    std::unique_ptr<forms::TfrmBaseGrid> openOn(const QString& menuText, const QString& keyField,
                                                const QVariant& key) {
        auto f = test::openMenuScreen<forms::TfrmBaseGrid>(*dm, menuText);
        // A screen that did not open comes back as null, so callers assert on the result before
        // using it.
        if (!f)
            return f;
        f->spdQueryClick();
        // Besides checking that the key is listed, locate moves qryMain to that record, which
        // makes it the one the delete button acts on.
        EXPECT_TRUE(f->qryMain.locate({keyField}, {key}))
            << menuText.toStdString() << ' ' << key.toString().toStdString();
        return f;
    }
};

}  // namespace

TEST_F(CrmDeleteTest, HeaderGoesWithAllItsDetailsAndAnotherHeaderKeepsItsOwn) {
    struct Details {
        const char* table;
        const char* column;
    };
    struct Case {
        const char16_t* screen;
        const char* header;
        const char* keyField;
        // QVariant because scoring items have integer keys while the other documents have string
        // keys.
        QVariant deleted, kept;
        std::vector<Details> details;
    };
    // The initial and final evaluations share both tables and differ only in cType, so E1 and F1
    // need separate cases. Scoring item 10 appears in no evaluation line, unlike item 12, so its
    // delete is not refused.
    const Case cases[] = {
        {u"评分参数设置", "CRM_EvaluateZd", "IDNO", 10, 11, {{"CRM_EvaluateMx", "IDNO"}}},
        {u"客户初评表",
         "CRM_CustEvaluateZd",
         "djbh",
         QStringLiteral("E1"),
         QStringLiteral("E2"),
         {{"CRM_CustEvaluateMx", "djbh"}}},
        {u"客户结评表",
         "CRM_CustEvaluateZd",
         "djbh",
         QStringLiteral("F1"),
         QStringLiteral("F2"),
         {{"CRM_CustEvaluateMx", "djbh"}}},
        {u"客诉签核设置",
         "CRM_SignFlow",
         "FlowID",
         QStringLiteral("G1"),
         QStringLiteral("G2"),
         {{"CRM_SignFlowMx", "FlowID"}, {"CRM_SignFlowMxA", "FlowID"}}},
        {u"客户投诉",
         "Crm_CustComplainZd",
         "djbh",
         QStringLiteral("K1"),
         QStringLiteral("K2"),
         {{"CRM_CustCompSign", "djbh"}, {"CRM_CustComplainMx", "djbh"}}},
    };
    // All cases run on one database, since SetUp runs once per test; each case therefore uses keys
    // of its own.
    for (const Case& c : cases) {
        const QString screen = QString::fromUtf16(c.screen);
        SCOPED_TRACE(screen.toStdString());
        const QString header = QString::fromLatin1(c.header), keyField = QString::fromLatin1(c.keyField);
        const QVariant &deleted = c.deleted, &kept = c.kept;
        auto f = openOn(screen, keyField, deleted);
        ASSERT_TRUE(f);
        // Texts gathered while the screen opened are dropped, so the comparison below sees only
        // what the delete shows. The answer is set before the click because click() runs the
        // connected handler before it returns.
        user->clear();
        user->answer(ui::mbOK);
        f->spdDelete->click();
        // Comparing the whole list also proves that no second message, such as a refusal, followed
        // the question.
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您是否真的要删除该项？")});
        EXPECT_EQ(count(header, keyField, deleted), 0);
        EXPECT_EQ(count(header, keyField, kept), 1);
        // The counts above read the database; this checks that the open list has dropped the
        // document too.
        EXPECT_FALSE(f->qryMain.locate({keyField}, {deleted}));
        for (const Details& d : c.details) {
            const QString table = QString::fromLatin1(d.table), column = QString::fromLatin1(d.column);
            EXPECT_EQ(count(table, column, deleted), 0) << d.table;
            // kRows gives each kept key two rows in each detail table, for example G2 with items 1
            // and 2 in CRM_SignFlowMxA. A delete that ignored the key would leave 0 here.
            EXPECT_EQ(count(table, column, kept), 2) << d.table;
        }
    }
}

// Item 12 is in use through the evaluation line ('E2', 12), and its options are 121 and 122.
TEST_F(CrmDeleteTest, ScoringItemAnEvaluationUsedIsRefusedWithItsOptions) {
    auto f = openOn(QStringLiteral("评分参数设置"), QStringLiteral("IDNO"), 12);
    ASSERT_TRUE(f);
    user->clear();
    user->answer(ui::mbOK);
    f->spdDelete->click();
    // The refusal comes second, so the question is asked and answered with OK before the use of
    // the item is reported.
    EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("您是否真的要删除该项？"),
                                          QStringLiteral("此笔数据已经被后面流程的数据使用，不能删除!")}));
    EXPECT_EQ(count(QStringLiteral("CRM_EvaluateZd"), QStringLiteral("IDNO"), 12), 1);
    EXPECT_EQ(count(QStringLiteral("CRM_EvaluateMx"), QStringLiteral("IDNO"), 12), 2);
    EXPECT_TRUE(f->qryMain.locate({QStringLiteral("IDNO")}, {12}));
    // Items 10, 11 and 12 are all still listed, so the refused delete removed no row from the
    // screen either.
    EXPECT_EQ(f->qryMain.recordCount(), 3);
}
