// The stock movement documents opened from their menu rows: numbering, the stock checks of their
// lines and audit, batches and prices, and the booking of the audit.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbform.h"
#include "stores/UDmDiaoBoDan.h"
#include "stores/UDmTCunHuoTiaoZeng.h"
#include "stores/UDmTLingLiaoDan.h"
#include "stores/UDmTTuiLiaoDan.h"
#include "tests/support/menuscreen.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <QDate>

using namespace torva;

namespace {

// M1 in 个 with 1 箱 = 12 个; 10 个 without batch in W1 of factory 01, batches B001 (issued), B002
// (5 at 7.2) and B003 (2) in W2.
constexpr char16_t kRows[] =
    uR"(insert into Dm_Material (matid, compid, mCnName, mUnitId) values ('M1', '01', '六角螺栓', '个');
insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '张三', '1');
insert into DM_Mat_Unit (matid, sunitid, tunitid, zhbl) values ('M1', '箱', '个', 12);
insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'), ('01', '01', 'W2', '二号仓');
insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values ('JH1', '2026-11-02 00:00:00', '01', '01', '0');
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid, iamt) values
  ('JH1', 1, 'M1', 'W1', '', '', 10, '个', 50), ('JH1', 2, 'M1', 'W2', '', 'B001', 1, '个', 7),
  ('JH1', 3, 'M1', 'W2', '', 'B002', 5, '个', 36), ('JH1', 4, 'M1', 'W2', '', 'B003', 2, '个', 20);
insert into Dm_TiaoZhenDanZd (djbh, djlx, zzrq, factid, compid, shjg) values ('LL0', '1', '2026-11-03 00:00:00', '01', '01', '0');
insert into Dm_TiaoZhenDanMx (djbh, itemid, matid, whid, storeid, llxh, llqty, unitid) values ('LL0', 1, 'M1', 'W2', '', 'B001', 1, '个');)";

// Drives the stock screens the way a user does: a test opens a menu node, adds a header, posts
// lines through the button handlers and then reads the datasets and the stock view. The helpers
// hold that path: open, newHeader, then line as often as needed, with stock reading the result.
// They lean on the rows booked in SetUp, so the quantities expected in the tests follow from kRows
// and must be recalculated when those change.
class MovementTest : public test::DbTest {
protected:
    // The base SetUp comes first because dm and its connection are used straight after it.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // The rows of kRows come in with shjg '0', so the documents are booked here through the
        // procedure. The receipt goes first: the issue LL0 takes the 1 of B001 that JH1 brings in.
        // Each entry splits at the colon into @djlx and @djbh, "JH:JH1" giving JH and JH1.
        for (const char* kind_no : {"JH:JH1", "TZ:LL0"}) {
            const QStringList p = QString::fromUtf8(kind_no).split(QLatin1Char(':'));
            db::StoredProc audit(dm->dbcon, QStringLiteral("PDm_StockAudit"));
            audit.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input, p[0]);
            audit.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input, p[1]);
            audit.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input,
                           QStringLiteral("1"));
            audit.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                           QStringLiteral("0001"));
            EXPECT_DB(audit.execute());
        }
    }
    void TearDown() override {
        // handOver() gives access to state that outlives a form, so it is replaced by an empty one
        // here and no test starts with what the previous one left.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    template <class T>
    std::unique_ptr<T> open(int node) {
        // The fourth flag is the audit right. It is on here because the tests audit and un-audit
        // through the form; a test of the right itself calls openMenuScreen directly.
        return test::openMenuScreen<T>(*dm, node, {true, true, true, true, false, false});
    }
    // A saved header of today.
    void newHeader(stores::TfrmDmTiaoZhengDan& form) {
        // E1 is the employee from kRows. A header still in edit after the save means that it was
        // refused, and the failure then prints the messages shown to the user.
        form.spdAddClick();
        form.qryMain.setValue(QStringLiteral("llry"), QStringLiteral("E1"));
        form.qryMain.setValue(QStringLiteral("llyy"), QStringLiteral("01"));
        EXPECT_DB(form.spdSaveClick());
        EXPECT_FALSE(form.qryMain.editing()) << user->texts().join(QLatin1Char('|')).toStdString();
    }
    // Posts a line (a new one unless edit); the refusal, or "saved".
    std::string line(stores::TfrmDmTiaoZhengDan& form, double qty, const QString& unit = QStringLiteral("个"),
                     const QString& bno = {}, bool edit = false) {
        // The try block spans the opening of the line as well as its save, so a refusal at either
        // point comes back as text. That is how a frozen document can be tested with the same
        // call.
        try {
            if (edit)
                form.spdDEditClick();
            else
                form.spdDNewClick();
            // All five fields are written on an edit too, so an edit without bno empties the batch
            // of the line. The warehouse is always W1; lines for W2 are filled in by the tests
            // themselves.
            form.qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W1"));
            form.qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
            form.qryDetail.setValue(QStringLiteral("unitid"), unit);
            form.qryDetail.setValue(QStringLiteral("llxh"), bno);
            form.qryDetail.setValue(QStringLiteral("llqty"), qty);
            form.spdDSaveClick();
        } catch (const db::DbError& e) {
            // Leaves edit mode after a refusal, so that the next call can open a line on the same
            // form.
            form.spdDCancelClick();
            return e.message().toStdString();
        }
        return "saved";
    }
    double stock(const QString& bno) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(
                      QStringLiteral("select qty from VDm_MatQty_BNO where whid = 'W1' and bno = :b"),
                      {{QStringLiteral("b"), bno}}));
        return v.toDouble();
    }
};

TEST_F(MovementTest, IssueLinesAreCheckedAgainstTheStockAndTheAuditBooksThem) {
    auto form = open<stores::TfrmDmTLingLiaoDan>(6301);
    ASSERT_TRUE(form);
    newHeader(*form);
    // The number is the factory 01, LL, the date as yyMMdd and a three-digit counter: on 5
    // November 2026 it would be 01LL261105001. The counter stands at 001 as LL0 from kRows does
    // not have this form.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djbh")).toString(),
              QStringLiteral("01LL") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                  QStringLiteral("001"));
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djlx")).toString(), QStringLiteral("1"));
    // 10 个 without batch in stock: 10 passes, 10.001 and 1 箱 do not.
    EXPECT_EQ(line(*form, 10.001), "仓库：W1 物料：M1 库存不足！");
    // The quantity is 1, but the check has to convert it: 1 箱 is 12 个, more than the 10 in stock.
    EXPECT_EQ(line(*form, 1, QStringLiteral("箱")), "仓库：W1 物料：M1 库存不足！");
    EXPECT_EQ(line(*form, 6), "saved");
    // Editing the line checks its change only: 6 → 10 passes (4 more of 4 left), 6 → 11 does not.
    EXPECT_EQ(line(*form, 11, QStringLiteral("个"), {}, true), "仓库：W1 物料：M1 库存不足！");
    EXPECT_EQ(line(*form, 10, QStringLiteral("个"), {}, true), "saved");
    // The refused lines were cancelled and used up no number, and the edits kept the row, so the
    // only line is still number 1.
    EXPECT_EQ(form->qryDetail.value(QStringLiteral("itemid")).toInt(), 1);
    // The audit books the document; it is frozen then, and un-audit gives the stock back.
    EXPECT_DB(form->spdAuditClick());
    // The line holds 10 after the edit, so booking it takes W1 from 10 to 0.
    EXPECT_EQ(form->qryMain.value(QStringLiteral("shjg")).toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(stock(QString()), 0);
    EXPECT_EQ(line(*form, 1), "此单据已经审核，不允许再编辑！");
    EXPECT_DB(form->spdAntiAuditClick());
    EXPECT_DOUBLE_EQ(stock(QString()), 10);
    // With negative stock allowed every line passes.
    dm->DM_YXFKC = true;
    // 100 is far above the 10 in stock. The switch is set while the form is already open, so the
    // check has to see the current value.
    EXPECT_EQ(line(*form, 100), "saved");
}

TEST_F(MovementTest, AnIncreaseNeedsNoStockAndAClosedMonthRefusesUnaudit) {
    auto form = open<stores::TfrmDmTCunHuoTiaoZeng>(6304);
    ASSERT_TRUE(form);
    newHeader(*form);
    // B9 occurs nowhere in kRows, so a check against the stock would refuse this line.
    EXPECT_EQ(line(*form, 50, QStringLiteral("个"), QStringLiteral("B9")), "saved");
    EXPECT_DB(form->spdAuditClick());
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("B9")), 50);
    // Closes the current month for factory 01, the month and factory of the document just audited.
    // The row goes in after the audit, so that only the un-audit meets it.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values "
                                      "('G1', '2', :m, '01', '01')"),
                       {{QStringLiteral("m"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))}}));
    try {
        // Reaching the next line means that the un-audit went through; the failure is recorded
        // there and the test still goes on to the stock.
        form->spdAntiAuditClick();
        ADD_FAILURE() << "un-audited";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("已经关帐，不允许再编辑！"));
    }
    // The refusal must leave the booking whole: the 50 are still there.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("B9")), 50);
}

TEST_F(MovementTest, BatchesAreProposedAndReturnsTakeTheirPrice) {
    // Batches B001 (0 after the issue), B002 (5), B003 (2).
    dm->DM_BatchNumber_Type = 2;
    dm->DM_BatchNumber_Auto = true;
    auto issue = open<stores::TfrmDmTLingLiaoDan>(6301);
    ASSERT_TRUE(issue);
    newHeader(*issue);
    // With these batch settings a line without a batch is refused, whereas the first test saves
    // such lines.
    EXPECT_EQ(line(*issue, 1), "请选择批号！");
    issue->spdDNewClick();
    issue->qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W2"));
    issue->qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
    // B001 has the lowest number but nothing left after LL0, so the proposal has to pass over it.
    EXPECT_DB(issue->llxhPropertiesButtonClick());
    EXPECT_EQ(issue->qryDetail.value(QStringLiteral("llxh")).toString(), QStringLiteral("B002"));
    dm->DM_BatchNumber_Type = 5;
    // Same line, other setting: the second click replaces the B002 already in the field. Of the
    // two batches with stock, B003 has the higher number and the smaller quantity.
    EXPECT_DB(issue->llxhPropertiesButtonClick());
    EXPECT_EQ(issue->qryDetail.value(QStringLiteral("llxh")).toString(), QStringLiteral("B003"));
    // The line served only for the proposals and is dropped without being posted.
    issue->spdDCancelClick();

    // A return line of batch B002 (36 for 5: 7.2) takes its price; 3 of them come to 21.6.
    dm->DM_BatchNumber_Type = 1;
    auto ret = open<stores::TfrmDmTTuiLiaoDan>(6302);
    ASSERT_TRUE(ret);
    newHeader(*ret);
    // newHeader has already saved the header, so it is put back into edit to receive the batch.
    // This is done before the line is opened, and the line is then expected to come up with that
    // batch.
    EXPECT_DB(ret->qryMain.edit());
    ret->qryMain.setValue(QStringLiteral("llph"), QStringLiteral("B002"));
    EXPECT_DB(ret->qryMain.post());
    ret->spdDNewClick();
    ret->qryDetail.setValue(QStringLiteral("whid"), QStringLiteral("W2"));
    ret->qryDetail.setValue(QStringLiteral("matid"), QStringLiteral("M1"));
    ret->qryDetail.setValue(QStringLiteral("unitid"), QStringLiteral("个"));
    EXPECT_DB(ret->llxhPropertiesButtonClick());
    EXPECT_EQ(ret->qryDetail.value(QStringLiteral("llxh")).toString(), QStringLiteral("B002"));
    // 36 / 5 = 7.2 has no exact binary form, hence the tolerance here and on the amount.
    EXPECT_NEAR(ret->qryDetail.value(QStringLiteral("price")).toDouble(), 7.2, 1e-9);
    ret->qryDetail.setValue(QStringLiteral("llqty"), 3);
    EXPECT_DB(ret->spdDSaveClick());
    // The test never sets amt; it comes from the form as 3 × 7.2.
    EXPECT_NEAR(ret->qryDetail.value(QStringLiteral("amt")).toDouble(), 21.6, 1e-9);
}

// Factories 03 and 04 get one warehouse each, and JH3 brings 10 of batch B1 into W3 for 125, which
// is 12.5 apiece. The transfer then takes 4 of them to W9.
TEST_F(MovementTest, TransfersMoveStockBetweenFactoriesUnderANewBatch) {
    EXPECT_DB(dm->dbcon.execScript(QStringLiteral(
        "insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3), "
        "('01', '04', '二分厂', 3);"
        "insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '03', 'W3', '分厂仓'), "
        "('01', '04', 'W9', '二厂仓');"
        "insert into Dm_JinHuoDanZd (jhdh, zzrq, factid, compid, shjg) values ('JH3', getdate(), '03', '01', "
        "'0');"
        "insert into Dm_JinHuoDanMx (jhdh, itemid, matid, whid, storeid, jhph, iqty, unitid, iamt) values "
        "('JH3', 1, 'M1', 'W3', '', 'B1', 10, '个', 125)")));
    // JH3 is inserted unaudited as well, so W3 has no stock to transfer until this call books it.
    db::StoredProc audit(dm->dbcon, QStringLiteral("PDm_StockAudit"));
    audit.addParam(QStringLiteral("@djlx"), db::ParamType::Text, 4, db::ParamDir::Input,
                   QStringLiteral("JH"));
    audit.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                   QStringLiteral("JH3"));
    audit.addParam(QStringLiteral("@flag"), db::ParamType::Text, 1, db::ParamDir::Input, QStringLiteral("1"));
    audit.addParam(QStringLiteral("@userid"), db::ParamType::Text, 10, db::ParamDir::Input,
                   QStringLiteral("0001"));
    EXPECT_DB(audit.execute());
    dm->DM_BatchNumber_Type = 2;
    auto form = open<stores::TfrmDmDiaoBoDan>(6306);
    ASSERT_TRUE(form);
    form->spdAddClick();
    // bcfactid is the factory giving the goods and brfactid the one receiving them, as the stock
    // read at the end shows.
    form->qryMain.setValue(QStringLiteral("bcfactid"), QStringLiteral("03"));
    form->qryMain.setValue(QStringLiteral("brfactid"), QStringLiteral("04"));
    form->qryMain.setValue(QStringLiteral("dbry"), QStringLiteral("E1"));
    EXPECT_DB(form->spdSaveClick());
    // Stops the test here, since the lines below need a saved header.
    ASSERT_FALSE(form->qryMain.editing()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->qryMain.value(QStringLiteral("djlx")).toString(), QStringLiteral("1"));
    // The incoming batch number is built on the receiving factory: DB, 04 and the date, followed
    // by a three-digit counter.
    const QString stem = QStringLiteral("DB04") + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    form->spdDNewClick();
    // owhid belongs to the giving factory 03 and iwhid to the receiving factory 04. BNoIN is left
    // out on purpose of the list, as the save has to fill it.
    const std::pair<const char*, QVariant> values[] = {{"owhid", QStringLiteral("W3")},
                                                       {"iwhid", QStringLiteral("W9")},
                                                       {"matid", QStringLiteral("M1")},
                                                       {"unitid", QStringLiteral("个")},
                                                       {"dbqty", 4},
                                                       {"dbph", QStringLiteral("B1")},
                                                       {"price", 12.5}};
    for (const auto& [field, value] : values) form->qryDetail.setValue(QString::fromLatin1(field), value);
    EXPECT_DB(form->spdDSaveClick());
    // 4 × 12.5 = 50, worked out by the form.
    EXPECT_DOUBLE_EQ(form->qryDetail.value(QStringLiteral("amt")).toDouble(), 50);
    EXPECT_EQ(form->qryDetail.value(QStringLiteral("BNoIN")).toString(), stem + QStringLiteral("001"));
    // Saving the line again, even with nothing changed, draws a new incoming batch: 001 becomes
    // 002. The number must therefore be read after the last save, because the audit books the
    // stock under that one.
    EXPECT_DB(form->spdDEditClick());
    EXPECT_DB(form->spdDSaveClick());
    const QString in = form->qryDetail.value(QStringLiteral("BNoIN")).toString();
    EXPECT_EQ(in, stem + QStringLiteral("002"));
    EXPECT_DB(form->spdAuditClick());
    EXPECT_EQ(form->qryMain.value(QStringLiteral("shjg")).toString(), QStringLiteral("1"));
    QVariant v;
    // The giving side keeps its own batch number: 10 − 4 leaves 6 in B1.
    EXPECT_DB(v = dm->dbcon.scalar(
                  QStringLiteral("select qty from VDm_MatQty_BNO where factid = '03' and bno = 'B1'")));
    EXPECT_DOUBLE_EQ(v.toDouble(), 6);
    // The receiving side holds the 4 under the new batch, not under B1.
    EXPECT_DB(
        v = dm->dbcon.scalar(
            QStringLiteral("select qty from VDm_MatQty_BNO where factid = '04' and whid = 'W9' and bno = :b"),
            {{QStringLiteral("b"), in}}));
    EXPECT_DOUBLE_EQ(v.toDouble(), 4);
    // A month closed for the receiving factory alone stops the un-audit.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Dm_GuanZhangZd (djbh, djlx, yymm, factid, compid) values "
                                      "('G4', '2', :m, '04', '01')"),
                       {{QStringLiteral("m"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))}}));
    // Factory 03 is still open, so the refusal can only come from the check on the receiving side.
    try {
        form->spdAntiAuditClick();
        ADD_FAILURE() << "un-audited";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("已经关帐，不允许再编辑！"));
    }
}

}  // namespace

TEST_F(MovementTest, KindsCaptionTheirFieldsAndTheLinesShowTheMaterialPhoto) {
    // word is the prefix that each caption must carry, so 6301 labels its date field 领料日期. Nodes
    // 6304 and 6305 share one word, and the vendor field belongs to 6302 alone.
    const struct {
        int node;
        const char16_t* word;
        bool vendor;
    } kinds[] = {{6301, u"领料", false},
                 {6302, u"退料", true},
                 {6303, u"报废", false},
                 {6304, u"调整", false},
                 {6305, u"调整", false}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.node);
        // The five nodes are opened through their common base form, which holds all the editors
        // compared here.
        auto form = open<stores::TfrmDmTiaoZhengDan>(kind.node);
        ASSERT_TRUE(form);
        const QString word = QString::fromUtf16(kind.word);
        const std::pair<QWidget*, const char16_t*> labelled[] = {{form->edtLlrq, u"日期"},
                                                                 {form->dblcbDept, u"部门"},
                                                                 {form->dblcbPerson, u"人员"},
                                                                 {form->dblcbReason, u"原因"},
                                                                 {form->edtLlph, u"批号"}};
        for (const auto& [editor, noun] : labelled) {
            ASSERT_TRUE(ui::labelOf(editor));
            EXPECT_EQ(ui::labelOf(editor)->text(), word + QString::fromUtf16(noun));
        }
        // isVisible is true only when the parents are shown too, so this also relies on
        // openMenuScreen showing the form.
        EXPECT_EQ(ui::labelOf(form->dblcbVendor)->isVisible(), kind.vendor);
    }
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("insert into Dm_Mat_Photo (matid, compid, mPhoto) values ('M1', "
                                            "'01', :p)"),
                             {{QStringLiteral("p"), test::jpegOf(Qt::red)}}));
    auto form = open<stores::TfrmDmTLingLiaoDan>(6301);
    ASSERT_TRUE(form);
    newHeader(*form);
    // A new document has no line yet, so there is no material whose photo could be shown, although
    // M1 has one by now.
    EXPECT_TRUE(form->matPhoto->pixmap().isNull());
    EXPECT_EQ(line(*form, 2), "saved");
    EXPECT_FALSE(form->matPhoto->pixmap().isNull());
    EXPECT_EQ(form->matPhoto->material(), QStringLiteral("M1"));
    // The answer is laid ready before the click, because the delete asks for confirmation while it
    // runs.
    user->answer(ui::mbYes);
    form->spdDDelClick();
    // With its only line gone the document must not keep showing the photo of M1.
    EXPECT_TRUE(form->matPhoto->pixmap().isNull());
}

TEST_F(MovementTest, TheStoresDocumentsShowTheirAuditButtonsByTheAuditRight) {
    // Each node is opened afresh with and without the right, 26 forms in all, since the right is
    // handed over at opening.
    for (const int node : {6301, 6302, 6303, 6304, 6305, 6306, 6401, 6402, 6321, 6322, 6323, 6325, 6341}) {
        for (const bool audit : {true, false}) {
            SCOPED_TRACE(testing::Message() << node << (audit ? " with" : " without") << " the audit right");
            auto form =
                test::openMenuScreen<forms::TfrmBase>(*dm, node, {true, true, true, audit, false, false});
            ASSERT_TRUE(form);
            // isHidden tells whether the button itself was hidden, whatever the state of its
            // parents, so it fits a test of the right better than isVisible.
            EXPECT_EQ(!form->spdAudit->isHidden(), audit);
            EXPECT_EQ(!form->spdAntiAudit->isHidden(), audit);
        }
    }
}
