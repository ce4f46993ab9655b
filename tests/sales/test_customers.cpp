// The customer screens opened from their menu rows on the real databases: customers with the
// short-name rule, salesmen and monthly lines; contacts with their relatives; prospects with their
// pickers; visits with their own query panel, numbering and customer and contract checks.
#include "framework/forms/USelectData.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "sales/UCRMcust.h"
#include "sales/UCrmContacter.h"
#include "sales/UCrmPotential.h"
#include "sales/UCrmVisitList.h"
#include "sales/registry.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

// The rows are chosen to differ in one respect each. S009 is a salesman with onoff '0', so lists
// that filter on isSaler show him and lists that filter on onoff do not. C01 has two monthly lines
// and C02 one, K01 has a relative and K02 none, and each customer owns one contract. Changing a
// row here shifts the exact lists and counts the tests expect.
constexpr char16_t kRows[] =
    uR"(insert into hr_employee (compid, empid, empname, isSaler, onoff) values ('01', 'S001', '张销售', '1', '1'),
  ('01', 'S002', '李销售', '1', '1'), ('01', 'E001', '王会计', '0', '1'), ('01', 'S009', '赵离职', '1', '0');
insert into crm_customer (custid, longname, shortname, custType, empid, useing, factid, compid) values
  ('C01', '甲建设工程公司', '甲建设工', '施工方', 'S001', '1', '01', '01'),
  ('C02', '乙房地产公司', '乙房地产', '开发商', 'S002', '1', '01', '01');
insert into crm_CustomerA (custid, yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt) values
  ('C01', '202610', 100, 35000, 30000, 20000, 15000), ('C01', '202611', 80, 28000, 28000, 28000, 0),
  ('C02', '202611', 50, 18000, 0, 0, 18000);
insert into CRM_PreCust (custid, longname, shortname, custType, empid, crlevel, useing, compid) values
  ('P01', '丙置业公司', '丙置业公', '业主', 'S001', '01', '1', '01');
insert into SD_Ordh (ordid, Custid, EngName) values ('HT01', 'C01', '一号工程'), ('HT02', 'C02', '二号工程');
insert into CRM_Contact (CtNo, name, CustID) values ('K01', '王一', 'C01'), ('K02', '李二', 'C02');
insert into CRM_ContactA (CtNo, Relation, Name) values ('K01', '配偶', '刘一');
insert into pub_factory (compid, factid, factname, factprop) values ('01', '02', '二厂', 3);)";

// Visits are inserted apart from kRows because their dates depend on the day of the run. The
// columns the tests filter or look up by are bound, the rest is fixed text.
constexpr char16_t kVisitSql[] =
    uR"(insert into CRM_VisitList (idno, factid, empid, ddate, visType, VisMan, TelNo, cmpName, custid)
values (:idno, :factid, :empid, :ddate, '收款客户', '某人', '1390000', '某公司', :custid))";

// Gives the date as eight digits, the form in which ddate is kept. The visit post test also
// compares the default date of a new row with daysAgo(0).
QString daysAgo(int days) {
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyyMMdd"));
}

// Returns the column in row order, so comparisons check sorting as well as content. A negative
// field index skips the loop and gives an empty list, the same result as a dataset without rows.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// setText alone does not emit textEdited, which Qt sends for the user's own typing. Emitting it by
// hand makes the edit behave as if the text had been keyed in.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it is
// sent here. A key that is not in the list gives index -1, which clears the selection instead of
// failing at this point.
void choose(ui::DbLookupCombo* combo, const QString& key) {
    const int at = combo->findData(key);
    combo->setCurrentIndex(at);
    Q_EMIT combo->activated(at);
}

// The pick dialog's script: query, move to the row with this key, double-click it.
test::ScriptedUser::DialogScript pickKey(const QString& key) {
    // The key is captured by copy because the script runs later, when the dialog opens. The cast
    // is unchecked, so the script must be registered for the frmSelectData dialog and no other.
    return [key](QDialog& d) {
        auto& s = static_cast<forms::TfrmSelectData&>(d);
        // The query has to run first, since locate searches its result. A missing key ends the
        // script before the double click, so no wrong row is taken; the ASSERT leaves this lambda,
        // not the calling test.
        s.btnQuery->click();
        ASSERT_TRUE(s.qryQuery.locate({s.KeyField}, {key}));
        s.dgvSelCellDblClick();
    };
}

// Each test starts from the seeded rows and drives one screen through its public buttons and
// editors. Results are checked twice where it matters: in the form's dataset, and in the table
// itself through stored or a select.
class CustomersTest : public test::DbTest {
protected:
    // The base set-up comes first because the inserts below go through dm. The dialog bases and
    // the customer screens must be registered before a test calls open, which finds the screen
    // through the registry.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        sales::registerCustomerScreens();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
        // Visits around today: the default query range is the last seven days.
        const std::tuple<int, const char*, const char*, int, const char*> visits[] = {
            {1, "01", "S001", 0, "C01"},
            {2, "02", "S002", 3, "C02"},
            {3, "01", "S001", 1, "P01"},
            {4, "01", "S001", 30, "C01"},
            {5, "02", "S002", 2, "P01"}};
        // Visits 1, 2 and 4 belong to customers, 3 and 5 to the prospect P01. Visit 4 is 30 days
        // old and so falls outside the default range. The highest number is 5, which is why the
        // numbering test expects its first new visit to be 6.
        for (const auto& [idno, factid, empid, days, custid] : visits)
            EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kVisitSql), {{QStringLiteral("idno"), idno},
                                                                     {QStringLiteral("factid"), factid},
                                                                     {QStringLiteral("empid"), empid},
                                                                     {QStringLiteral("ddate"), daysAgo(days)},
                                                                     {QStringLiteral("custid"), custid}}));
    }
    // The dialog maker and the hand-over record are shared by the whole process, not owned by the
    // fixture. They are reset here so that the next test does not start with what this one left in
    // them.
    void TearDown() override {
        core::Tdm::setLookupDialogMaker(nullptr);
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Opens the screen of a menu row as the main window does: the row's context, its class from
    // the registry, then shown.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, false, false, false});
    }

    // Reads over the connection and not through the form's dataset, so a value seen here has
    // really reached the table.
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
};

TEST(CustomerShortName, KeepsAtMostEightGbkBytesAndWholeCharacters) {
    // The limit counts bytes, with two for a Chinese character and one for a Latin letter. Ten
    // letters are therefore cut to eight, while a name within the limit and an empty one come back
    // unchanged.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"上海建工集团", u"上海建工"},  // six Chinese characters: the first four
        {u"AB中国人民", u"AB中国人"},    // 1 + 1 + 2 + 2 + 2 bytes
        {u"A中国人民", u"A中国人"},      // 7 bytes; the next character would need 9
        {u"ABCDEFGHIJ", u"ABCDEFGH"},   {u"甲乙", u"甲乙"}, {u"", u""},
    };
    for (const auto& [longName, shortName] : cases)
        EXPECT_EQ(sales::crmShortName(QString::fromUtf16(longName)), QString::fromUtf16(shortName))
            << QString::fromUtf16(longName).toStdString();
}

// Follows one new customer from defaults through a refused save to a complete one. The order
// matters: the refused save must leave the typed values in place, because the second save fills in
// only what was missing.
TEST_F(CustomersTest, CustomerIsAddedWithItsDefaultsShortNameAndRequiredFields) {
    auto f = open<sales::TfrmCRMcust>(QStringLiteral("客户信息设置"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("客户信息设置"));
    f->spdQueryClick();
    // An ASSERT, because the display check and the browsing check below rely on C01 being the
    // first row.
    ASSERT_EQ(columnValues(f->qryMain, QStringLiteral("custid")), (QStringList{"C01", "C02"}));
    // Salesmen are the employees marked isSaler; the list shows their names.
    QStringList salesmen;
    for (int i = 0; i < f->dblcbEmpid->count(); ++i) salesmen << f->dblcbEmpid->itemData(i).toString();
    // S009 is listed although his onoff is '0', and E001 is not, because his isSaler is '0'. The
    // prospect screen's employee list works the other way round.
    EXPECT_EQ(salesmen, (QStringList{"S001", "S002", "S009"}));
    // The row stores S001; the grid has to translate it into the name.
    EXPECT_EQ(f->gdtv->displayText(0, f->gdtv->columnOfField(QStringLiteral("empid"))),
              QStringLiteral("张销售"));

    // Leaving the long name of a browsed row changes nothing.
    Q_EMIT f->dbedtLongname->editingFinished();
    // Qt also emits editingFinished when the focus leaves an unchanged field. The handler must
    // therefore not put a browsed row into edit state, or merely tabbing through the form would
    // leave a change to save.
    EXPECT_FALSE(f->qryMain.editing());

    f->spdAddClick();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The defaults are in the row as soon as it is added, before anything is typed. The check box
    // must show the same value as the field.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("useing")).toString(), QStringLiteral("1"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("factid")).toString(), QStringLiteral("01"));
    EXPECT_TRUE(f->dbchkUseing->isChecked());
    type(f->dbedtCustid, QStringLiteral("C03"));
    type(f->dbedtLongname, QStringLiteral("上海建工集团"));
    // The short name is worked out when the long name is left, and type does not send that signal.
    // The name typed has six characters, 12 bytes, so the first four, 8 bytes, remain.
    Q_EMIT f->dbedtLongname->editingFinished();
    EXPECT_EQ(f->dbedtShortname->text(), QStringLiteral("上海建工"));

    f->spdSaveClick();  // type and salesman missing
    // The whole message list is compared, so this also proves that no success message followed the
    // refusal.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    EXPECT_TRUE(f->dblcbEmpid->styleSheet().contains(QStringLiteral("red")));
    // A refused save keeps the row in Insert, which lets the user complete it and save again. The
    // count below still being 2 shows that nothing was written.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from crm_customer")).toInt(), 2);

    // Messages add up over a test. Without clearing, the refusal above would still be in the list
    // compared after the next save.
    user->clear();
    f->dbcbbCustType->setCurrentText(QStringLiteral("开发商"));
    choose(f->dblcbEmpid, QStringLiteral("S002"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    db::ResultSet saved;
    EXPECT_DB(saved = dm->dbcon.select(QStringLiteral(
                  "select shortname, custType, empid, useing, factid, compid, updid from crm_customer "
                  "where custid = 'C03'")));
    ASSERT_EQ(saved.rows.size(), 1u);
    QStringList values;
    for (const QVariant& v : saved.rows[0]) values << v.toString();
    // The values stand in the order of the select. The last two, compid and updid, were not typed
    // in this test; they are filled in on the way to the table.
    EXPECT_EQ(values, (QStringList{"上海建工", "开发商", "S002", "1", "01", "01", "0001"}));
}

TEST_F(CustomersTest, AccountLinesFollowTheCurrentCustomer) {
    auto f = open<sales::TfrmCRMcust>(QStringLiteral("客户信息设置"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pgcDetail->tabText(0), QStringLiteral("销售收款明细"));
    f->spdQueryClick();
    // The query leaves C01 as the current row, so its two months are shown without any further
    // step.
    EXPECT_EQ(columnValues(f->qryCustA, QStringLiteral("yyyymm")), (QStringList{"202610", "202611"}));
    // Record numbers count from zero, so 1 is the second customer, C02.
    f->qryMain.setRecNo(1);
    EXPECT_EQ(columnValues(f->qryCustA, QStringLiteral("leftamt")), QStringList{"18000"});
    // A customer being added shows no lines of the one before; dropping it brings them back.
    f->spdAddClick();
    // The row being added has no saved customer behind it, so the lines must go empty instead of
    // staying with C02.
    EXPECT_EQ(f->qryCustA.recordCount(), 0);
    f->spdCancelClick();
    // Cancelling returns to the row that was current before the add. The single month 202611 shows
    // that this is C02; C01 would give two months.
    EXPECT_EQ(columnValues(f->qryCustA, QStringLiteral("yyyymm")), QStringList{"202611"});
    EXPECT_TRUE(f->qryCustA.readOnly());
}

// Fills editors from several pages of the form and saves once, which shows that they all write
// into the same contact row.
TEST_F(CustomersTest, ContactIsKeptOnItsPagesWithTheDateAsDigits) {
    auto f = open<sales::TfrmCrmContacter>(QStringLiteral("联系人管理"));
    ASSERT_TRUE(f);
    QStringList pages;
    for (int i = 0; i < f->pgcContact->count(); ++i) pages << f->pgcContact->tabText(i);
    EXPECT_EQ(pages, (QStringList{"基本信息", "联系信息", "工作信息", "其他", "关系人"}));
    f->spdQueryClick();
    f->spdAddClick();
    type(f->dbedtCtNo, QStringLiteral("K03"));
    type(f->dbedtName, QStringLiteral("赵三"));
    f->dbcbbSex->setCurrentText(QStringLiteral("女"));
    // The date editor shows 1980/01/02 but the column holds 19800102. Both forms are checked after
    // the save, so a change to either side of the conversion is noticed.
    f->dbdtBirthday->setDate(QDate(1980, 1, 2));
    f->dbcbbPolitics->setCurrentText(QStringLiteral("党员"));
    type(f->dbedtEmail, QStringLiteral("zs@example.com"));
    type(f->dbedtCustID, QStringLiteral("C02"));
    type(f->dbedtLike, QStringLiteral("钓鱼"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    db::ResultSet saved;
    EXPECT_DB(saved = dm->dbcon.select(QStringLiteral("select name, sex, birthday, Politics, EMAIL, CustID, "
                                                      "likes from CRM_Contact where CtNo = 'K03'")));
    ASSERT_EQ(saved.rows.size(), 1u);
    QStringList values;
    for (const QVariant& v : saved.rows[0]) values << v.toString();
    // In the order of the select. The last value comes from the dbedtLike editor, whose column is
    // called likes.
    EXPECT_EQ(values, (QStringList{"赵三", "女", "19800102", "党员", "zs@example.com", "C02", "钓鱼"}));
    EXPECT_EQ(f->dbdtBirthday->text(), QStringLiteral("1980/01/02"));
}

TEST_F(CustomersTest, RelativesBelongToTheCurrentSavedContact) {
    auto f = open<sales::TfrmCrmContacter>(QStringLiteral("联系人管理"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // K01 is current after the query and has one relative, which is the starting count for the
    // numbers below.
    EXPECT_EQ(columnValues(f->qryContactA, QStringLiteral("Name")), QStringList{"刘一"});
    QAbstractItemModel* grid = f->gdtvContactA->model();
    const int name = f->gdtvContactA->columnOfField(QStringLiteral("Name"));
    const int relation = f->gdtvContactA->columnOfField(QStringLiteral("Relation"));
    // Goes through the grid's model, as typing in a cell does. Row 0 is the new-item row, above
    // the existing relatives. The result is false when the grid refuses the text, which the last
    // part of the test relies on.
    auto typeNewRelative = [&](const QString& who) { return grid->setData(grid->index(0, name), who); };
    const QString relativesOfK01 = QStringLiteral("select count(*) from CRM_ContactA where CtNo = 'K01'");

    // Typed in the new-item row, saved with the toolbar's save.
    ASSERT_TRUE(typeNewRelative(QStringLiteral("王小一")));
    // The toolbar's save must post the relative although the contact itself was not changed. K01
    // then has 1 + 1 = 2 relatives.
    f->spdSaveClick();
    EXPECT_EQ(stored(relativesOfK01).toInt(), 2);

    // One still being typed goes with its contact when the list moves to the next contact.
    ASSERT_TRUE(typeNewRelative(QStringLiteral("王二")));
    // The second cell goes to the same row 0, so name and relation belong to one unsaved relative.
    ASSERT_TRUE(grid->setData(grid->index(0, relation), QStringLiteral("子女")));
    // Moving on must post the pending relative before the list changes. It has to be stored under
    // K01, the contact being left, and neither dropped nor given to K02; the count rises to 3.
    f->qryMain.setRecNo(1);
    EXPECT_EQ(stored(relativesOfK01).toInt(), 3);
    EXPECT_EQ(stored(QStringLiteral("select Relation from CRM_ContactA where Name = '王二'")).toString(),
              QStringLiteral("子女"));
    EXPECT_EQ(f->qryContactA.recordCount(), 0);  // K02 has none

    // A contact still being added takes no relatives.
    f->spdAddClick();
    EXPECT_EQ(f->qryContactA.recordCount(), 0);
    EXPECT_FALSE(typeNewRelative(QStringLiteral("无主")));
    // The messages were not cleared in this test, so a list with just this text also shows that
    // the earlier save and the move to K02 reported nothing.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先保存主表数据!")});
    // Still the three of K01: the refused name left no row without a contact.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from CRM_ContactA")).toInt(), 3);
    f->spdCancelClick();
    // K02 was current before the add, and cancelling comes back to it.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("CtNo")).toString(), QStringLiteral("K02"));
}

TEST_F(CustomersTest, ProspectPickersWriteOnlyIntoTheRowBeingEdited) {
    auto f = open<sales::TfrmCrmPotential>(QStringLiteral("潜在客户"));
    ASSERT_TRUE(f);
    // Loaded on show: the company's active employees and the credit levels.
    EXPECT_EQ(columnValues(f->qryEmployee, QStringLiteral("empid")), (QStringList{"E001", "S001", "S002"}));
    QStringList levels = columnValues(f->qryCrlevel, QStringLiteral("code"));
    // Sorted first, so the test fixes which levels exist and not the order they are loaded in.
    // They are not in kRows and come with the database.
    levels.sort();
    EXPECT_EQ(levels, (QStringList{"01", "02", "03", "04"}));
    f->spdQueryClick();
    EXPECT_EQ(f->gdtv->displayText(0, f->gdtv->columnOfField(QStringLiteral("crlevel"))),
              QStringLiteral("优良"));

    // No script is registered for these two clicks, because on a browsed row the buttons must
    // neither open a dialog nor start an edit.
    f->btnEmpid->click();
    f->btnCrlevel->click();
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    EXPECT_FALSE(f->qryMain.editing());

    f->spdEditClick();
    // The script has to be registered before the click, as the dialog runs inside it. The two
    // pickers use the same dialog name, so each script is set just before its own button.
    user->onDialog(QStringLiteral("frmSelectData"), pickKey(QStringLiteral("S002")));
    f->btnEmpid->click();
    user->onDialog(QStringLiteral("frmSelectData"), pickKey(QStringLiteral("03")));
    f->btnCrlevel->click();
    EXPECT_EQ(f->dbedtEmpid->text(), QStringLiteral("S002"));
    EXPECT_EQ(f->dbedtCrlevel->text(), QStringLiteral("03"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // Joins both columns to check them with one read: S002 and 03 give S00203.
    EXPECT_EQ(
        stored(QStringLiteral("select empid || crlevel from CRM_PreCust where custid = 'P01'")).toString(),
        QStringLiteral("S00203"));

    user->clear();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("useing")).toString(), QStringLiteral("1"));
    type(f->dbedtCustid, QStringLiteral("P02"));
    type(f->dbedtLongname, QStringLiteral("丁投资控股有限公司"));
    Q_EMIT f->dbedtLongname->editingFinished();
    // The salesman is left empty too, but this screen does not insist on one: once the type is
    // chosen, the same row is saved. The customer screen refuses a row without a salesman.
    f->spdSaveClick();  // no type yet
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    f->dbcbbCustType->setCurrentText(QStringLiteral("业主"));
    f->spdSaveClick();
    // The prospect screen uses the same short-name limit: nine characters are cut to four, 8
    // bytes.
    EXPECT_EQ(stored(QStringLiteral("select shortname from CRM_PreCust where custid = 'P02'")).toString(),
              QStringLiteral("丁投资控"));
}

TEST_F(CustomersTest, VisitListShowsCustomersOrProspectsByItsMenuText) {
    // narrow changes one filter before the query; null keeps the defaults. The expected numbers
    // are compared in order, oldest visit first, which in this data is also the highest number
    // first.
    struct Case {
        const char* menu;
        std::function<void(sales::TfrmCrmVisitList&)> narrow;
        QStringList visits;
    };
    // Each narrowed case starts from the default result of its menu row. Factory 02 leaves visit 2
    // of {2, 1}. The salesman typed with blanks around him still matches visit 3. Beginning 60
    // days back adds visit 4, and ending yesterday drops visit 1, which is dated today.
    const Case cases[] = {
        {"现有客户拜访记录", nullptr, {"2", "1"}},
        {"潜在客户拜访记录", nullptr, {"5", "3"}},
        {"现有客户拜访记录",
         [](auto& f) { f.cbbFact->setCurrentIndex(f.cbbFact->findText(QStringLiteral("02   二厂"))); },
         {"2"}},
        {"潜在客户拜访记录", [](auto& f) { f.edtEmpid->setText(QStringLiteral(" S001 ")); }, {"3"}},
        {"现有客户拜访记录",
         [](auto& f) { f.dtpBegin->setDate(QDate::currentDate().addDays(-60)); },
         {"4", "2", "1"}},
        {"现有客户拜访记录", [](auto& f) { f.dtpEnd->setDate(QDate::currentDate().addDays(-1)); }, {"2"}},
        // A typed number is a value, never SQL.
        {"现有客户拜访记录", [](auto& f) { f.edtEmpid->setText(QStringLiteral("S001' or '1'='1")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // A new screen for every case, so no filter carries over from the case before, and the
        // default dates are checked again each time.
        auto f = open<sales::TfrmCrmVisitList>(QString::fromUtf8(c.menu));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->dtpBegin->date(), QDate::currentDate().addDays(-7));
        EXPECT_EQ(f->dtpEnd->date(), QDate::currentDate());
        EXPECT_EQ(f->cbbFact->itemText(1), QStringLiteral("01   总部"));
        if (c.narrow)
            c.narrow(*f);
        f->spdQueryClick();
        // Also covers the case with quotes in the number: it must end in an empty list and not in
        // an error message from the database.
        EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(u'\n').toStdString();
        EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("idno")), c.visits);
    }
}

TEST_F(CustomersTest, VisitPostNumbersItAndChecksCustomerAndContract) {
    auto f = open<sales::TfrmCrmVisitList>(QStringLiteral("现有客户拜访记录"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // One attempt to save a visit. The refusal is the full text expected, with the typed numbers
    // filled in.
    struct Case {
        const char* custid;
        const char* ordid;
        QString refusal;  // empty: saved
    };
    // P01 is found among the prospects, X99 in neither table. An empty contract number is
    // accepted, as the P01 case shows. HT02 does exist, so its refusal proves that the contract is
    // looked up together with the customer.
    const Case cases[] = {
        {"C01", "HT01", {}},
        {"P01", "", {}},  // a prospect's number is accepted
        {"X99", "", QStringLiteral("客户编号:X99不存在！")},
        {"C01", "HT02",
         QStringLiteral("客户编号:C01的合同编号:HT02不存在！")},  // another customer's contract
        {"C01", "HT99", QStringLiteral("客户编号:C01的合同编号:HT99不存在！")},
    };
    // One above the highest seeded visit, 5. It goes up after a saved case, so C01 gets 6 and P01
    // gets 7.
    int next = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custid + std::string(" ") + c.ordid);
        user->clear();
        f->spdAddClick();
        ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
        EXPECT_EQ(f->qryMain.value(QStringLiteral("ddate")).toString(), daysAgo(0));
        choose(f->dblcbFactid, QStringLiteral("01"));
        type(f->dbedtEmpid, QStringLiteral("S001"));
        f->dbcbbVisType->setCurrentText(QStringLiteral("待签客户"));
        type(f->dbedtVisMan, QStringLiteral("某人"));
        type(f->dbedtTelNo, QStringLiteral("1390000"));
        type(f->dbedtCmpName, QStringLiteral("某公司"));
        type(f->dbedtCustid, QString::fromUtf8(c.custid));
        type(f->dbedtOrdid, QString::fromUtf8(c.ordid));
        // Taken just before the save, so that a refused case can show the table did not grow.
        const int before = stored(QStringLiteral("select count(*) from CRM_VisitList")).toInt();
        f->spdSave->click();  // a refusal reaches the user through the button's handler
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
            // Checks the number in the form and then looks the row up by it in the table, which
            // shows that the screen displays the number really stored.
            EXPECT_EQ(f->qryMain.value(QStringLiteral("idno")).toInt(), next);
            EXPECT_EQ(stored(QStringLiteral("select custid from CRM_VisitList where idno = :n"),
                             {{QStringLiteral("n"), next}})
                          .toString(),
                      QString::fromUtf8(c.custid));
            ++next;
        } else {
            EXPECT_EQ(user->texts(), QStringList{c.refusal});
            // The refused visit is still being added, with the typed values kept. It has to be
            // cancelled before the loop starts another row.
            EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
            EXPECT_EQ(stored(QStringLiteral("select count(*) from CRM_VisitList")).toInt(), before);
            f->spdCancelClick();
        }
    }
}

TEST_F(CustomersTest, VisitButtonsPickTheSalesmanAndTheCustomersContracts) {
    auto f = open<sales::TfrmCrmVisitList>(QStringLiteral("现有客户拜访记录"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Visit 2 is listed first, so the row must be chosen. Visit 1 belongs to C01, and the
    // contracts offered below depend on that.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("idno")}, {1}));
    f->btnEmpid->click();
    f->btnOrdid->click();
    EXPECT_TRUE(user->dialogsShown.isEmpty());  // only while a row is edited

    f->spdEditClick();
    user->onDialog(QStringLiteral("frmSelectData"), pickKey(QStringLiteral("S002")));
    f->btnEmpid->click();
    EXPECT_EQ(f->dbedtEmpid->text(), QStringLiteral("S002"));
    QStringList offered;
    // offered is captured by reference, which works because the dialog opens and closes inside the
    // click on btnOrdid, while the list still exists.
    user->onDialog(QStringLiteral("frmbaseData"), [&](QDialog& d) {
        auto& lookup = static_cast<forms::TfrmbaseData&>(d);
        offered = columnValues(lookup.qryHelp, QStringLiteral("ordid"));
        lookup.qryHelp.first();
        lookup.btnOk->click();
    });
    f->btnOrdid->click();
    EXPECT_EQ(offered, QStringList{"HT01"});  // C01's contracts only
    EXPECT_EQ(f->dbedtOrdid->text(), QStringLiteral("HT01"));
    // The name of the project was not typed; it comes with the chosen contract.
    EXPECT_EQ(f->dbedtEngName->text(), QStringLiteral("一号工程"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("保存成功！")});
    // Salesman and contract joined, S002 and HT01, to show that both picks were saved in the one
    // edit.
    EXPECT_EQ(stored(QStringLiteral("select empid || ordid from CRM_VisitList where idno = 1")).toString(),
              QStringLiteral("S002HT01"));
}

}  // namespace
