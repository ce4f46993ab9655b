// The header-and-lines document base through a small test screen over a header table and its
// lines: which guard refuses first at each step, the number and defaults of a new document, the
// deletion of a line with the later ones moving up, and audit and un-audit.
#include "framework/db/dberror.h"
#include "framework/forms/UbaseGridBill.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "tests/support/testdb.h"

#include <QDate>
#include <QLineEdit>

#include <functional>

using namespace torva;
using forms::BillStep;

namespace {

// One unaudited document of March 2025 with three lines. Its number TB0001 together with the
// SYS_MaxNo rule, prefix TB and four digits, makes TB0002 the next one, and its jbry E1 is what
// the text filter is tried against. @DT stands for the date type and is filled in by SetUp().
constexpr char kSchema[] = R"(
create table VuzDb.t_billhead (djbh varchar(20) not null, djrq @DT, zzrq @DT, factid varchar(2), compid varchar(2),
  djlx varchar(2), shjg varchar(1), shry varchar(10), shrq @DT, jbry varchar(10), updid varchar(10), updtime @DT,
  primary key (djbh));
create table VuzDb.t_billline (djbh varchar(20) not null, itemid integer not null, goods varchar(50),
  matid varchar(20), primary key (djbh, itemid));
insert into t_billhead (djbh, djrq, zzrq, factid, compid, djlx, shjg, jbry)
  values ('TB0001', '2025-03-10 00:00:00', '2025-03-10 00:00:00', '01', '01', '7', '0', 'E1');
insert into t_billline (djbh, itemid, goods) values ('TB0001', 1, '水泥'), ('TB0001', 2, '黄砂'), ('TB0001', 3, '石子');
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid)
  values ('测试单据', 't_billhead', 'djbh', 'TB', '', '前缀+流水号', 4, '01');
)";

// The %1 leaves room for the text filter's condition ahead of the order by. The date range is half
// open: a document dated exactly :bdate is listed, one dated exactly :edate is not.
constexpr char16_t kListSql[] =
    uR"(select * from t_billhead where djlx = :djlx and compid = :compid and factid = :factid
and djrq >= :bdate and djrq < :edate%1 order by djbh)";
constexpr char16_t kLinesSql[] = uR"(select * from t_billline where djbh = :djbh order by itemid)";
// Designated initializers must follow the order in which the structure declares its members. The
// switches byKind and byFactory belong with :djlx and :factid in the list statement, and
// kindRequired makes a query without a kind fail with a message.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = u" and jbry = :jbry",
                                .textParam = u"jbry",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"djrq",
                                .monthField = u"zzrq",
                                .linesTable = u"t_billline",
                                .deleteProc = u"PDm_Test_Delete",
                                .deleteParam = u"@djbh",
                                .byKind = true,
                                .byFactory = true,
                                .kindRequired = true};

// The smallest screen that the base can run: one filter row, a header with a single editor and one
// page of lines. The constructor only lays these out; the kind of document follows in
// FormCreate().
class TfrmTestGridBill : public forms::TfrmBaseGridBill {
public:
    explicit TfrmTestGridBill(QWidget* parent = nullptr) : TfrmBaseGridBill(parent, kSpec) {
        setObjectName(QStringLiteral("frmTestGridBill"));
        setWindowTitle(QStringLiteral("测试单据"));
        addFilter(QStringLiteral("单据日期"), QStringLiteral("经办人员"));
        ui::EditorGrid block = addHeader();
        block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"));
        // Being static, the array lives as long as the program, so it stays valid after the
        // constructor returns.
        static constexpr forms::LineColumn columns[] = {{u"项次", u"itemid", 40, ui::EditorKind::Text, true},
                                                        {u"品名", u"goods", 90, ui::EditorKind::Text, false}};
        addLinesPage(QStringLiteral("明细"), columns);
    }
    void FormCreate() override {
        TfrmBaseGridBill::FormCreate();
        // Set after the base has run its own FormCreate(), so the value stands whatever the base
        // does. It must equal the djlx of the seeded document, or the list would come back empty.
        Kind = QStringLiteral("7");
    }
};

// Two texts for two guards. When a document is both audited and in a closed month, the text that
// comes back tells which guard was asked first.
const QString kAudited = QStringLiteral("此单据已经审核，不允许再编辑！");
const QString kClosed = QStringLiteral("已经关帐，不允许再编辑！");

// Every test starts with the screen shown and the seeded document loaded with its lines. The date
// range is set by hand to March 2025, as the document would fall outside a range near the present
// day.
class BaseGridBillTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf8(kSchema).replace(
            QStringLiteral("@DT"),
            test::onPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime"))));
        EXPECT_DB(
            dm->conSys.exec(QStringLiteral("insert into S_Tree (NodeID, Text, ParentID, azxt, azxs, azxc) "
                                           "values (1305, '测试单据', 1000, '1', '1', '1')")));
        forms::HandOver& h = forms::handOver();
        h = forms::HandOver{};
        h.NodeID = QStringLiteral("1305");
        h.NodeText = QStringLiteral("测试单据");
        h.CanAdd = h.CanEdit = h.CanDelete = h.CanAudit = true;
        form.reset(forms::TfrmBase::create<TfrmTestGridBill>());
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->filter.from->setDate(QDate(2025, 3, 1));
        form->filter.to->setDate(QDate(2025, 3, 31));
        form->spdQueryClick();
    }
    void TearDown() override {
        // The form goes while the database is still open, since its datasets work on it. Left to
        // the fixture's destructor, it would outlive DbTest::TearDown().
        form.reset();
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }
    void exec(const QString& sql) { EXPECT_DB(dm->dbcon.exec(sql)); }
    // The refusal a handler raises, or an empty text.
    static QString refusal(const std::function<void()>& handler) {
        // Only a refusal is turned into text. Any other exception passes through and fails the
        // test, so an empty result means that the handler ran to its end.
        try {
            handler();
        } catch (const db::RefusedError& e) {
            return e.message();
        }
        return {};
    }
    // The cells are read by row index, which leaves the current record where the test has put it.
    QStringList goods() {
        QStringList rows;
        for (int r = 0; r < form->qryDetail.recordCount(); ++r)
            rows << QStringLiteral("%1 %2").arg(
                form->qryDetail.cell(r, form->qryDetail.fieldIndex(QStringLiteral("itemid"))).toString(),
                form->qryDetail.cell(r, form->qryDetail.fieldIndex(QStringLiteral("goods"))).toString());
        return rows;
    }
    std::unique_ptr<TfrmTestGridBill> form;
};

TEST_F(BaseGridBillTest, EachStepRefusesWithItsFirstGuard) {
    struct Case {
        BillStep step;
        bool audited, closed;
        QString refused;
    };
    // Where both conditions hold, the expected text shows the order of the guards: editing,
    // deleting and un-auditing ask for the closed month first, saving and the line steps for the
    // audit. The single conditions then show each guard alone. The open, unaudited case must stay
    // last, because the handler checks after the loop work on the state it leaves.
    const Case cases[] = {
        {BillStep::Edit, true, true, kClosed},        {BillStep::Delete, true, true, kClosed},
        {BillStep::Save, true, true, kAudited},       {BillStep::LineNew, true, true, kAudited},
        {BillStep::LineDelete, true, true, kAudited}, {BillStep::Audit, false, true, kClosed},
        {BillStep::AntiAudit, true, true, kClosed},   {BillStep::Edit, true, false, kAudited},
        {BillStep::Edit, false, true, kClosed},       {BillStep::LineEdit, false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        exec(QStringLiteral("update t_billhead set shjg = '%1'").arg(c.audited ? '1' : '0'));
        // Each case builds its state anew. Without this the closed month of one case would carry
        // over into the next, and the same row would be inserted twice.
        exec(QStringLiteral("delete from Dm_GuanZhangZd"));
        if (c.closed)
            exec(
                QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) "
                               "values ('G1', '2', '202503', '01', '01')"));
        // The guards are to judge the changed row, so the header is read again after the update
        // made behind the form's back.
        form->spdQueryClick();
        ASSERT_EQ(form->qryMain.recordCount(), 1);
        EXPECT_EQ(refusal([&] { form->CheckEditFlag(c.step); }), c.refused);
    }
    // Through the handlers: the refused edit leaves the header browsing, the open one edits it.
    EXPECT_EQ(refusal([&] { form->spdEditClick(); }), QString());
    EXPECT_TRUE(form->qryMain.editing());
    // The header is still in edit mode from the step before, and a line may only be added once it
    // is saved.
    EXPECT_EQ(refusal([&] { form->spdDNewClick(); }), QStringLiteral("请先保存主表数据!"));
}

TEST_F(BaseGridBillTest, AddDrawsTheNumberAndFillsTheDefaults) {
    form->spdAddClick();
    ASSERT_TRUE(form->qryMain.state() == db::Dataset::State::Insert);
    // Midnight of today, because the two date fields are compared as date and time and the
    // defaults carry no time of day.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    EXPECT_EQ(form->headerText(u"djbh"), QStringLiteral("TB0002"));
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djrq")).toDateTime(), today);
    EXPECT_EQ(form->qryMain.value(QStringLiteral("zzrq")).toDateTime(), today);
    EXPECT_EQ(form->headerText(u"factid"), dm->FactID);
    EXPECT_EQ(form->headerText(u"compid"), dm->CompID);
    EXPECT_EQ(form->headerText(u"djlx"), QStringLiteral("7"));
    EXPECT_EQ(form->headerText(u"updid"), dm->UserID);
    EXPECT_FALSE(form->qryMain.value(QStringLiteral("updtime")).isNull());
    // A list without a kind is refused with a message, before anything is read.
    form->spdCancelClick();
    // The dataset is closed before the query is tried, so active() staying false proves that the
    // list was not opened.
    form->Kind.clear();
    form->qryMain.close();
    form->spdQueryClick();
    EXPECT_FALSE(form->qryMain.active());
    EXPECT_EQ(user->texts().back(), QStringLiteral("数据类型初始化错误！查询失败!"));
}

TEST_F(BaseGridBillTest, DeletingALineMovesTheLaterOnesUpAndNewLinesTakeTheNextNumber) {
    ASSERT_EQ(goods(),
              (QStringList{QStringLiteral("1 水泥"), QStringLiteral("2 黄砂"), QStringLiteral("3 石子")}));
    // Record numbers count from 0, so this is 黄砂, the second line. Once it is deleted, 石子 moves
    // from 3 to 2, and the next new line is given 3 again.
    form->qryDetail.setRecNo(1);
    form->spdDDelClick();
    EXPECT_EQ(goods(), (QStringList{QStringLiteral("1 水泥"), QStringLiteral("2 石子")}));
    form->spdDNewClick();
    form->qryDetail.setValue(QStringLiteral("goods"), QStringLiteral("钢筋"));
    form->spdDSaveClick();
    EXPECT_EQ(goods(),
              (QStringList{QStringLiteral("1 水泥"), QStringLiteral("2 石子"), QStringLiteral("3 钢筋")}));
    // The text filter narrows the list.
    form->filter.text->setText(QStringLiteral("E2"));
    form->spdQueryClick();
    EXPECT_EQ(form->qryMain.recordCount(), 0);
}

TEST_F(BaseGridBillTest, AuditAndUnauditStampTheHeaderAndFollowTheButtons) {
    form->spdAuditClick();
    EXPECT_EQ(form->headerText(u"shjg"), QStringLiteral("1"));
    EXPECT_EQ(form->headerText(u"shry"), dm->UserID);
    EXPECT_FALSE(form->spdAudit->isEnabled());
    EXPECT_TRUE(form->spdAntiAudit->isEnabled());
    // No month is closed in this test, so the refusal can only come from the audit mark just set.
    EXPECT_EQ(refusal([&] { form->spdDEditClick(); }), kAudited);
    form->spdAntiAuditClick();
    EXPECT_EQ(form->headerText(u"shjg"), QStringLiteral("0"));
    EXPECT_TRUE(form->spdAudit->isEnabled());
    EXPECT_FALSE(form->spdAntiAudit->isEnabled());
}

}  // namespace
