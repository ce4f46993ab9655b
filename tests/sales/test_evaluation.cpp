// Customer evaluation on the real databases: the scoring items with their options and mark
// summary, the lines the server makes for an evaluation (PCrm_CustEvaluateInsert) and its audit,
// and the initial and final evaluation screens opened from their menu rows.
#include "framework/db/storedproc.h"
#include "framework/forms/USelectData.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "sales/UCrmEvaluate.h"
#include "sales/UCrmReEvaluate.h"
#include "sales/registry.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using namespace torva;

namespace {

// Items 0 to 2 are of the class 初评 with marks 30 + 40 + 30 = 100, and item 3 is the one of 结评. E1
// lacks a line for item 2, E2 is already audited, and F1 has no lines. The highest item number is
// 3 and the highest option number 4; the numbering tests count on from there.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, isSaler, onoff) values ('01', 'S001', '张销售', '1', '1');
insert into crm_customer (custid, longname, shortname, custType, empid, tel, addr, contack, cmotel, useing, compid) values
  ('C01', '甲建设工程公司', '甲建设工', '施工方', 'S001', '021-1', '甲路1号', '王一', '13900000001', '1', '01'),
  ('C02', '乙房地产公司', '乙房地产', '开发商', 'S001', '021-2', '乙路2号', '李二', '13900000002', '1', '01');
insert into SD_Ordh (ordid, Custid, EngName) values ('HT01', 'C01', '一号工程'), ('HT02', 'C02', '二号工程'),
  ('HT03', 'C01', '三号工程');
insert into CRM_EvaluateZd (IDNO, IdClass, IDDesc, IDType, IDMark) values
  (0, '初评', '资信', '01', 30), (1, '初评', '规模', '02', 40), (2, '初评', '付款', '03', 30),
  (3, '结评', '履约', '04', 100);
insert into CRM_EvaluateMx (sidno, IDNO, SIDDesc, SMark) values
  (1, 0, '良好', 30), (2, 0, '一般', 15), (3, 1, '大', 40), (4, 3, '好', 100);
insert into CRM_CustEvaluateZd (djbh, ddate, custID, cType, shjg) values
  ('E1', '20261101', 'C01', '1', '0'), ('E2', '20261102', 'C02', '1', '1'), ('F1', '20261103', 'C01', '2', '0');
insert into CRM_CustEvaluateMx (djbh, IDNO, IDType, IDDesc, idmark) values
  ('E1', 0, '01', '资信', 30), ('E1', 1, '02', '规模', 40), ('E2', 0, '01', '资信', 30);)";

// Reads the rows by index and returns the values as text, so numbers are compared as "0" or "1". A
// negative field index gives an empty list.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// Sends textEdited as well, since Qt does not emit it for a text set by code.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Has to be registered before the click that opens the dialog. It queries, looks for the key among
// the results and takes that row; if the key is missing, the dialog's choice is not made.
test::ScriptedUser::DialogScript pickKey(const QString& key) {
    return [key](QDialog& d) {
        auto& s = static_cast<forms::TfrmSelectData&>(d);
        s.btnQuery->click();
        ASSERT_TRUE(s.qryQuery.locate({s.KeyField}, {key}));
        s.dgvSelCellDblClick();
    };
}

// The lookup dialog's script: note what it offers, choose the row whose field holds the key.
test::ScriptedUser::DialogScript lookupKey(const QString& field, const QVariant& key, QStringList* offered) {
    // Everything is captured by copy, but offered is a pointer: the caller's list must still exist
    // when the dialog opens. It may be null if the offered rows are of no interest.
    return [=](QDialog& d) {
        auto& lookup = static_cast<forms::TfrmbaseData&>(d);
        if (offered)
            *offered = columnValues(lookup.qryHelp, field);
        // The list was noted before this check, so a test can still compare what was offered when
        // the wanted row is missing.
        ASSERT_TRUE(lookup.qryHelp.locate({field}, {key}));
        lookup.btnOk->click();
    };
}

// Tests here use the procedure and the audit directly as well as through the screens. The direct
// ones fix the rules for lines and flags on which the screen tests then build.
class EvaluationTest : public test::DbTest {
protected:
    // The seed script needs the connection from the base set-up, and the screens must be
    // registered before open is called.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        sales::registerEvaluationScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // Clears the process-wide dialog maker and hand-over record, so that no test inherits them
    // from the one before.
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, true, false, false});
    }

    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // Counts by number alone, whether or not a header exists. That makes lines visible that were
    // written before their evaluation was saved.
    int lines(const QString& djbh) {
        return stored(QStringLiteral("select count(*) from CRM_CustEvaluateMx where djbh = :d"),
                      {{QStringLiteral("d"), djbh}})
            .toInt();
    }
    // The call is not wrapped in EXPECT_DB, because the procedure's refusal has to reach the
    // caller as a DbError.
    void callProc(const QString& djbh, const QString& flag) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PCrm_CustEvaluateInsert"));
        proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input, djbh);
        proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 30, db::ParamDir::Input, flag);
        proc.execute();
    }
};

TEST_F(EvaluationTest, LinesProcedureAddsMissingItemsOfTheClassAndDropsOrphans) {
    // lines is checked after refused calls too, to show that they change nothing.
    struct Case {
        const char* djbh;
        const char* flag;
        int lines;            // of the number afterwards
        const char* refusal;  // empty: runs
    };
    // The cases build on each other and must stay in this order. N1 gets 3 lines, keeps 3 when
    // asked again, and loses them in the sixth case because it has no header. N2 gets its line in
    // the fourth case and still has it after the refused flag 4.
    const Case cases[] = {
        {"N1", "1", 3, ""},  // the three 初评 items
        {"N1", "1", 3, ""},  // again: none added twice
        {"E1", "1", 3, ""},  // E1 had two of them: the third is added, the two kept
        {"N2", "2", 1, ""},  // the 结评 item
        {"E1", "3", 3, ""},  // E1 has a header: its lines stay
        {"N1", "3", 0, ""},  // no header: dropped
        {"N2", "4", 1, "评审处理标志不正确：4"},
        {"", "1", 0, "评审单号不能为空！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.djbh) + "/" + c.flag);
        const QString djbh = QString::fromUtf8(c.djbh);
        // Both ways out are checked. If a call runs although a refusal was expected, the
        // comparison with the empty text fails; if it fails unexpectedly, its message does not
        // match the empty refusal.
        try {
            callProc(djbh, QString::fromUtf8(c.flag));
            EXPECT_STREQ(c.refusal, "");
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(lines(djbh), c.lines);
    }
    // The N2 line must be a copy of item 3 as it stands in the item table: type, description and
    // full mark. Answer and score stay null, since nothing has been chosen yet.
    db::ResultSet line;
    EXPECT_DB(
        line = dm->dbcon.select(QStringLiteral(
            "select IDType, IDDesc, idmark, idresult, IdScore from CRM_CustEvaluateMx where djbh = 'N2'")));
    ASSERT_EQ(line.rows.size(), 1u);
    EXPECT_EQ(line.rows[0][0].toString(), QStringLiteral("04"));
    EXPECT_EQ(line.rows[0][1].toString(), QStringLiteral("履约"));
    EXPECT_EQ(line.rows[0][2].toDouble(), 100.0);
    EXPECT_TRUE(line.rows[0][3].isNull());
    EXPECT_TRUE(line.rows[0][4].isNull());
}

TEST_F(EvaluationTest, AuditOfBothKindsSetsTheFlagAndRefusesAStateThatHolds) {
    // shjg is the flag expected afterwards, or null where there is no evaluation to read it from.
    struct Case {
        const char* caption;
        const char* djbh;
        const char* type;
        const char* refusal;
        const char* shjg;
    };
    // E1 goes through both directions, and the order matters: 0 to 1, refused at 1, back to 0,
    // refused at 0. The flag is read after the refusals as well. F1 shows that the caption of the
    // final evaluation reaches the same kind of flag.
    const Case cases[] = {
        {"客户初评表", "E1", "Y", "", "1"}, {"客户初评表", "E1", "Y", "此单已经审核，不能重复审核！", "1"},
        {"客户初评表", "E1", "N", "", "0"}, {"客户初评表", "E1", "N", "此单尚未审核，不能反审！", "0"},
        {"客户结评表", "F1", "Y", "", "1"}, {"客户结评表", "X9", "Y", "评审单号X9不存在！", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.djbh) + c.type);
        user->clear();
        // A refusal does not come back as an exception: it is shown to the user, with a prefix in
        // front of the server's text.
        dm->AuditBill(QString::fromUtf8(c.caption), QString::fromUtf8(c.djbh), QString::fromUtf8(c.type));
        if (*c.refusal)
            EXPECT_EQ(user->texts(), QStringList{QStringLiteral("产生异常:") + QString::fromUtf8(c.refusal)});
        else
            EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
        if (c.shjg) {
            EXPECT_EQ(stored(QStringLiteral("select shjg from CRM_CustEvaluateZd where djbh = :d"),
                             {{QStringLiteral("d"), QString::fromUtf8(c.djbh)}})
                          .toString(),
                      QString::fromUtf8(c.shjg));
        }
    }
}

TEST_F(EvaluationTest, ItemsAreNumberedFromZeroAndTheSummaryFollowsEveryPost) {
    // Starts from empty tables, so that the first number drawn can be seen to be 0 and the sums
    // contain just the marks entered here.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from CRM_EvaluateMx")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from CRM_EvaluateZd")));
    auto f = open<sales::TfrmCrmReEvaluate>(QStringLiteral("评分参数设置"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cbbIdClass->currentText(), QStringLiteral("初评"));
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 0);
    const std::pair<const char*, int> items[] = {{"资信", 30}, {"规模", 40}};
    // The two items must get 0 and then 1. The number is read from the form after the save.
    int expected = 0;
    for (const auto& [desc, mark] : items) {
        user->clear();
        f->spdAddClick();
        ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
        f->dbcbbIdClass->setCurrentText(QStringLiteral("初评"));
        type(f->dbedtIDDesc, QString::fromUtf8(desc));
        type(f->dbedtIDMark, QString::number(mark));
        f->spdSaveClick();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
        EXPECT_EQ(f->qryMain.value(QStringLiteral("IDNO")).toInt(), expected++);
    }
    EXPECT_EQ(f->edtTMark->text(), QStringLiteral("100"));
    // The marks of the 初评 items, 30 + 40. The box below stays at 0 because no 结评 item has been
    // entered yet.
    EXPECT_EQ(f->edtOMark->text(), QStringLiteral("70"));
    EXPECT_EQ(f->edtEMark->text(), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("select IDNO from CRM_EvaluateZd where IDDesc = '规模'")).toInt(), 1);

    // The class box narrows the list; blank lists every class.
    f->spdAddClick();
    // The query box still says 初评 while an item of the other class is added. Its 25 marks must
    // reach the summary all the same, so the sum does not depend on the class being listed.
    f->dbcbbIdClass->setCurrentText(QStringLiteral("结评"));
    type(f->dbedtIDDesc, QStringLiteral("履约"));
    type(f->dbedtIDMark, QStringLiteral("25"));
    f->spdSaveClick();
    EXPECT_EQ(f->edtEMark->text(), QStringLiteral("25"));
    // The blank class comes between the two others, which shows that it lifts the restriction
    // instead of keeping the last one: 1 item, then 1 + 2 = 3, then 2.
    for (const auto& [cls, count] : {std::pair{"结评", 1}, std::pair{"", 3}, std::pair{"初评", 2}}) {
        f->cbbIdClass->setCurrentText(QString::fromUtf8(cls));
        f->spdQueryClick();
        EXPECT_EQ(f->qryMain.recordCount(), count) << cls;
    }
}

TEST_F(EvaluationTest, OptionsBelongToTheCurrentItemAndAreNumberedOverAllOptions) {
    auto f = open<sales::TfrmCrmReEvaluate>(QStringLiteral("评分参数设置"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_EQ(f->pgcDetail->tabText(0), QStringLiteral("评分项目得分明细"));
    // Item 0 is current after the query and owns options 1 and 2. Options 3 and 4 belong to other
    // items and must not be listed.
    EXPECT_EQ(columnValues(f->qryMx, QStringLiteral("sidno")), (QStringList{"1", "2"}));
    // Item 2 has no options yet, so whatever appears from here on was added by this test.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("IDNO")}, {2}));
    EXPECT_EQ(f->qryMx.recordCount(), 0);
    f->spdDNew->click();
    ASSERT_EQ(f->qryMx.state(), db::Dataset::State::Insert);
    f->qryMx.setValue(QStringLiteral("SIDDesc"), QStringLiteral("无拖欠"));
    f->qryMx.setValue(QStringLiteral("SMark"), 30);
    f->spdDSave->click();
    // Packs both numbers into one value: item 2 and option 5 give 2 * 100 + 5 = 205. The option
    // gets 5, one above the highest of all options, although it is the first one of its item.
    EXPECT_EQ(stored(QStringLiteral("select IDNO * 100 + sidno from CRM_EvaluateMx where SIDDesc = '无拖欠'"))
                  .toInt(),
              205);
    // Deleting asks first; 否 keeps the option.
    user->answer(ui::mbNo);
    f->spdDDel->click();
    EXPECT_EQ(user->messages.back().text, QStringLiteral("确定要删除当前项目吗？"));
    EXPECT_EQ(f->qryMx.recordCount(), 1);
    user->answer(ui::mbYes);
    f->spdDDel->click();
    // Read from the table, as an option removed from the list alone would still be offered when
    // answers are chosen.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from CRM_EvaluateMx where IDNO = 2")).toInt(), 0);
}

// The highest item number is 3, so the first save draws 4. The other station takes 4, the save
// fails, and the second save must draw 5 instead of trying 4 again.
TEST_F(EvaluationTest, ItemNumberTakenByAnotherStationIsDrawnAgainOnTheNextSave) {
    auto f = open<sales::TfrmCrmReEvaluate>(QStringLiteral("评分参数设置"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    f->spdAddClick();
    f->dbcbbIdClass->setCurrentText(QStringLiteral("结评"));
    type(f->dbedtIDDesc, QStringLiteral("配合"));
    type(f->dbedtIDMark, QStringLiteral("10"));
    // Another station posts the number just drawn before this one's row reaches the table.
    bool first = true;
    // The handler reads the number out of the row, so it relies on the form having set it by then.
    // std::exchange makes it act on the first save and not on the retry, which would otherwise
    // meet a second collision.
    f->qryMain.beforePost.add([&](db::Dataset& d) {
        if (std::exchange(first, false))
            EXPECT_DB(
                dm->dbcon.exec(QStringLiteral("insert into CRM_EvaluateZd (IDNO, IdClass, IDDesc, IDMark) "
                                              "values (:n, '结评', '别处', 5)"),
                               {{QStringLiteral("n"), d.value(QStringLiteral("IDNO"))}}));
    });
    f->spdSaveClick();
    // Just the prefix is compared, because the rest of the text comes from the database.
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")))
        << user->texts().front().toStdString();
    // The row keeps its typed values after the collision, so the user needs no more than a second
    // save.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    user->clear();
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // 5 is two above the highest seeded number, 3, since 4 belongs to the other station.
    EXPECT_EQ(stored(QStringLiteral("select IDNO from CRM_EvaluateZd where IDDesc = '配合'")).toInt(), 5);
}

// The lines are written to the table before the header is posted. The test therefore checks the
// moments at which they could be doubled or left over: a refused save, a retry, a cancel, and a
// save on closing.
TEST_F(EvaluationTest, NewInitialEvaluationGetsItsLinesOnceAndCancelLeavesNone) {
    auto f = open<sales::TfrmCrmEvaluate>(QStringLiteral("客户初评表"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // F1 is missing, because its cType is '2' and this screen lists the evaluations of type '1'.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("djbh")), (QStringList{"E1", "E2"}));
    // isVisibleTo asks whether the field would show once the form does, so the answer does not
    // depend on the window being on the screen.
    EXPECT_FALSE(f->dbedtOrderID->isVisibleTo(f.get()));

    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The number is given when the row is added, not when it is saved. The lines need it before
    // the header exists.
    const QString djbh = f->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("CP"))) << djbh.toStdString();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("ddate")).toString(),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("updID")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("cType")).toString(), QStringLiteral("1"));

    f->spdSave->click();  // no customer yet
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请输入客户编号！")});
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The customer is checked before any lines are made, so this refusal leaves nothing to tidy
    // up.
    EXPECT_EQ(lines(djbh), 0);

    // Picking the customer also fills in name, contact and mobile number from the customer's row,
    // which is checked below.
    user->onDialog(QStringLiteral("frmSelectData"), pickKey(QStringLiteral("C02")));
    f->btnCustID->click();
    EXPECT_EQ(f->dbedtCustID->text(), QStringLiteral("C02"));
    EXPECT_EQ(f->dbedtLongname->text(), QStringLiteral("乙房地产公司"));
    EXPECT_EQ(f->dbedtDirector->text(), QStringLiteral("李二"));
    EXPECT_EQ(f->dbedtDmotel->text(), QStringLiteral("13900000002"));

    // A save refused after the lines were made, then retried: still one line per item.
    bool refuse = true;
    // refuse is captured by reference, so that setting it to true again later in the test arms the
    // same handler once more.
    f->qryMain.beforePost.add([&refuse](db::Dataset&) {
        if (std::exchange(refuse, false))
            throw db::RefusedError(QStringLiteral("拒绝一次"));
    });
    user->clear();
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("拒绝一次")});
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The header was refused, but the three lines are already in the table.
    EXPECT_EQ(lines(djbh), 3);
    user->clear();
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // The retry finds the lines present and adds none, as the procedure adds just the missing
    // items. Without that there would be six.
    EXPECT_EQ(lines(djbh), 3);
    EXPECT_EQ(columnValues(f->qryMx, QStringLiteral("IDNO")), (QStringList{"0", "1", "2"}));

    // A new one refused once and then cancelled leaves no lines behind.
    refuse = true;
    // Arms the refusal again for the next save, so that lines are written for an evaluation that
    // will be given up.
    f->spdAddClick();
    const QString dropped = f->qryMain.value(QStringLiteral("djbh")).toString();
    EXPECT_NE(dropped, djbh);
    // Set straight into the dataset, as the picker has been tried already and the save just needs
    // a customer.
    f->qryMain.setValue(QStringLiteral("custID"), QStringLiteral("C01"));
    f->spdSave->click();
    EXPECT_EQ(lines(dropped), 3);
    f->spdCancel->click();
    // Cancelling has to delete the lines as well as drop the row; otherwise three lines would
    // remain under a number without an evaluation.
    EXPECT_EQ(lines(dropped), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from CRM_CustEvaluateZd where djbh = :d"),
                     {{QStringLiteral("d"), dropped}})
                  .toInt(),
              0);

    // Saved on closing the screen: with its lines as well.
    f->spdAddClick();
    // The refusal was used up by the cancelled evaluation, so the save made on closing goes
    // through.
    const QString onClose = f->qryMain.value(QStringLiteral("djbh")).toString();
    user->onDialog(QStringLiteral("frmSelectData"), pickKey(QStringLiteral("C01")));
    f->btnCustID->click();
    user->clear();
    user->answer(ui::mbYes);
    f->spdQuit->click();
    // The question comes first and then the success message, which shows that closing takes the
    // ordinary way of saving.
    EXPECT_EQ(user->texts(),
              (QStringList{QStringLiteral("数据已有修改，是否保存？"), QStringLiteral("保存成功！")}));
    EXPECT_EQ(lines(onClose), 3);
}

TEST_F(EvaluationTest, ChosenAnswerScoresItsMarksUnlessTheEvaluationIsAudited) {
    auto f = open<sales::TfrmCrmEvaluate>(QStringLiteral("客户初评表"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // E1 is not audited, and its line for item 0 has two options to choose from.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("E1")}));
    ASSERT_TRUE(f->qryMx.locate({QStringLiteral("IDNO")}, {0}));
    QStringList offered;
    user->onDialog(QStringLiteral("frmbaseData"), lookupKey(QStringLiteral("sidno"), 2, &offered));
    f->colIdResultButtonClick();
    EXPECT_EQ(offered, (QStringList{"1", "2"}));  // the options of item 0 only
    // The choice is posted at once, so no line is left in edit state for the toolbar to save.
    EXPECT_FALSE(f->qryMx.editing());
    // Combines answer and score in one number: option 2 with its 15 marks gives 2 * 1000 + 15 =
    // 2015. The score comes from the option, not from the item's full mark of 30.
    EXPECT_EQ(stored(QStringLiteral("select idresult * 1000 + IdScore from CRM_CustEvaluateMx "
                                    "where djbh = 'E1' and IDNO = 0"))
                  .toInt(),
              2015);
    const int description = 5;
    // The line stores the option's number; the grid shows its description in this column.
    EXPECT_EQ(f->gdtvMx->displayText(f->qryMx.recNo(), description), QStringLiteral("一般"));

    // An audited evaluation shows no choice.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("E2")}));
    // E2 must have a current line, or the missing dialog would prove nothing about the audit.
    ASSERT_EQ(f->qryMx.recordCount(), 1);
    // The first half of the test has already opened a dialog, so the count is compared with this
    // value and not with zero.
    const int dialogs = int(user->dialogsShown.size());
    f->colIdResultButtonClick();
    EXPECT_EQ(int(user->dialogsShown.size()), dialogs);
    EXPECT_TRUE(stored(QStringLiteral("select idresult from CRM_CustEvaluateMx where djbh = 'E2'")).isNull());
}

TEST_F(EvaluationTest, AuditButtonAuditsTheCurrentEvaluationByItsNumber) {
    auto f = open<sales::TfrmCrmEvaluate>(QStringLiteral("客户初评表"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("djbh")}, {QStringLiteral("E1")}));
    // The audit asks for confirmation first, and the answer has to be ready before the call.
    user->answer(ui::mbYes);
    f->spdAuditClick();
    // The question is the only text shown, so an audit that succeeds adds no message of its own.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您确定要审核吗?")});
    EXPECT_EQ(stored(QStringLiteral("select shjg from CRM_CustEvaluateZd where djbh = 'E1'")).toString(),
              QStringLiteral("1"));
    // The evaluation audited must still be the current one, since the next step works on its
    // lines.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("djbh")).toString(), QStringLiteral("E1"));
    const int dialogs = int(user->dialogsShown.size());
    // The same screen has to know about the new flag at once: E1 could be answered before the
    // audit and must offer no choice now.
    f->colIdResultButtonClick();
    EXPECT_EQ(int(user->dialogsShown.size()), dialogs);
}

TEST_F(EvaluationTest, QueryNarrowsByCustomerNumberAndNameAsValues) {
    auto f = open<sales::TfrmCrmEvaluate>(QStringLiteral("客户初评表"));
    ASSERT_TRUE(f);
    // The two conditions apply together. 房地 matches part of C02's name, so with the number C01
    // nothing is left. The last case is looked for as a name like any other and finds nothing.
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"", "", {"E1", "E2"}}, {"C01", "", {"E1"}},     {"", "房地", {"E2"}},
        {"C01", "房地", {}},    {"", "' or '1'='1", {}},
    };
    for (const auto& [custid, name, expected] : cases) {
        // The same screen serves all cases, so both boxes are written every time, blanks included,
        // to replace the values of the case before.
        f->edtCustid->setText(QString::fromUtf8(custid));
        f->edtCustName->setText(QString::fromUtf8(name));
        f->spdQueryClick();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("djbh")), expected) << custid << "/" << name;
    }
    // Checked once after the loop, as the messages of all five queries would have gathered by
    // then.
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
}

TEST_F(EvaluationTest, FinalEvaluationTakesAContractOfItsCustomerAndTheFinalItems) {
    auto f = open<sales::TfrmCrmCustEndEvaluate>(QStringLiteral("客户结评表"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("客户结评表"));
    // The contract field shows here and is hidden on the initial evaluation, while short name and
    // address are hidden.
    EXPECT_TRUE(f->dbedtOrderID->isVisibleTo(f.get()));
    EXPECT_FALSE(f->dbedtShortname->isVisibleTo(f.get()));
    EXPECT_FALSE(f->dbedtAddr->isVisibleTo(f.get()));
    f->spdQueryClick();
    // The mirror image of the initial screen: E1 and E2 are left out because their cType is '1'.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("djbh")), QStringList{"F1"});

    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("cType")).toString(), QStringLiteral("2"));
    const QString djbh = f->qryMain.value(QStringLiteral("djbh")).toString();
    // Final evaluations have their own prefix, JP, where the initial ones use CP.
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("JP"))) << djbh.toStdString();
    // The customer must be chosen before the contract button is used, because the contracts
    // offered are those of the customer in the row.
    user->onDialog(QStringLiteral("frmSelectData"), pickKey(QStringLiteral("C01")));
    f->btnCustID->click();
    QStringList offered;
    // HT03 is the second contract offered, so the result shows that the chosen row is taken and
    // not simply the first.
    user->onDialog(QStringLiteral("frmbaseData"),
                   lookupKey(QStringLiteral("ordid"), QStringLiteral("HT03"), &offered));
    f->btnOrderID->click();
    // HT02 is not offered, as it belongs to C02.
    EXPECT_EQ(offered, (QStringList{"HT01", "HT03"}));
    EXPECT_EQ(f->dbedtEngName->text(), QStringLiteral("三号工程"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // Joins type, contract and project name: 2, HT03 and 三号工程.
    EXPECT_EQ(
        stored(QStringLiteral("select cType || OrderID || EngName from CRM_CustEvaluateZd where djbh = :d"),
               {{QStringLiteral("d"), djbh}})
            .toString(),
        QStringLiteral("2HT03三号工程"));
    // The save made the lines of the 结评 class, which has the single item 3; the three 初评 items
    // must not appear.
    EXPECT_EQ(columnValues(f->qryMx, QStringLiteral("IDNO")), QStringList{"3"});
}

}  // namespace
