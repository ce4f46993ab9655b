// The finance code lists opened from their menu rows on the real databases: the chart of accounts
// by type, check-item classes with their items, voucher words with their lookups, standard texts,
// the voucher screen under its four menu texts and the opening-balance layout.
#include "finance/UFIAccountItems.h"
#include "finance/UFIActStart.h"
#include "finance/UFICheckItem.h"
#include "finance/UFIUsuallyDocket.h"
#include "finance/UFIVoucher.h"
#include "finance/UFIVoucherNumber.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

// Two companies' accounts: the second company's must never show.
constexpr char16_t kRows[] =
    uR"(insert into FI_AccountItems (compid, acid, UPID, acname, typeid, Level) values
  ('01', '1001', null, '库存现金', '1', 1), ('01', '1002', null, '银行存款', '1', 1),
  ('01', '100201', '1002', '工商银行', '1', 2), ('01', '1122', null, '应收账款', '1', 1),
  ('01', '2202', null, '应付账款', '2', 1), ('01', '5001', null, '生产成本', '4', 1),
  ('02', '1009', null, '别家现金', '1', 1);
update FI_VoucherNumber set DebitY = '1001' where compid = '01' and VID = '2';
insert into FI_CheckItemCls (compid, clsID, clsName, pid, clsLevel) values
  ('01', '01', '客户', null, 0), ('01', '02', '供应商', null, 0), ('01', '0201', '水泥供应商', '02', 1),
  ('01', '03', '部门', null, 0);
insert into FI_CheckItem (compid, clsid, itemid, itemLName, itemSName) values
  ('01', '01', 'C01', '甲建设公司', '甲建设'), ('01', '0201', 'V01', '乙水泥公司', '乙水泥');
insert into FI_UsuallyDocket (compid, code, cdesc, ctype) values ('01', '001', '收到货款', '01');)";

// Returns the field's values in record order, turned into text so that a test can compare the
// whole column with a plain string list in one check.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    // An index below zero ends the loop before its first cell, so a field that is not in the
    // dataset gives an empty list and no cell is read.
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// Keeps the stored order of a lookup list and drops the display names, so a test can check which
// keys a column offers and in what order.
QStringList itemKeys(const std::vector<std::pair<QVariant, QString>>& items) {
    QStringList out;
    for (const auto& [key, name] : items) out << key.toString();
    return out;
}

// The tests share one set of rows, run in anew by SetUp before each of them, so a test may delete
// or change accounts and classes without regard to the others.
class FinanceTest : public test::DbTest {
protected:
    // The base class goes first, because the script runs on the connection of dm. The script
    // updates voucher word 2 instead of inserting it, so that row has to be there by then.
    void SetUp() override {
        DbTest::SetUp();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kRows)));
    }
    // handOver() gives a reference to state that outlives a form. Assigning a default-made value
    // keeps what one test's screen left there from reaching the next test.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // Opens the screen of a menu row as the main window does: the row's context, its class from
    // the registry, then shown.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText, bool canAudit = false) {
        // A row's place in the menu is checked before its screen is opened: its parent has to be
        // node 9000. The menu text is added to the message because several tests come through
        // here.
        EXPECT_EQ(dm->conSys
                      .scalar(QStringLiteral("select ParentID from S_Tree where Text = :t"),
                              {{QStringLiteral("t"), menuText}})
                      .toInt(),
                  9000)
            << menuText.toStdString();
        // The fourth flag is the audit right and the one a caller can choose; the other five are
        // the same for each screen opened here.
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, canAudit, false, false});
    }

    // Reads one value straight from the database, so a test sees what was stored and not what a
    // form's dataset still holds. The variable is declared outside the macro because the result
    // has to outlive the checked statement.
    QVariant stored(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
};

// Of the seven accounts in the script four have type 1 and company 01. 2202 and 5001 drop out by
// type, 1009 by company.
TEST_F(FinanceTest, AccountPagesShowTheLoginCompanysAccountsOfTheirTypeAsATree) {
    auto f = open<finance::TfrmFIAccountItems>(QStringLiteral("会计科目"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    EXPECT_EQ(f->AccountType, QStringLiteral("1"));
    // The order is that of text, not of numbers: 1002 comes before 100201, and 100201 before 1122.
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("acid")),
              (QStringList{"1001", "1002", "100201", "1122"}));
    // 100201 names 1002 in its UPID, and that link alone makes it a child; the tree item's first
    // column holds the account code.
    QTreeWidgetItem* bank = f->tvAccounts->itemForKey(QStringLiteral("1002"));
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->childCount(), 1);
    EXPECT_EQ(bank->child(0)->text(0), QStringLiteral("100201"));
    EXPECT_TRUE(f->spdAdd->isEnabled());
    EXPECT_FALSE(f->spdSave->isEnabled());

    // The type is the page index plus one. Page 0 comes last because it is already current at the
    // start: setting a tab widget to its current index signals no change, so the way back to type
    // 1 is tested only after another page.
    const std::pair<int, const char*> pages[] = {{1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}, {0, "1"}};
    for (const auto& [page, type] : pages) {
        f->PageControl1->setCurrentIndex(page);
        EXPECT_EQ(f->AccountType, QString::fromLatin1(type)) << page;
        // Page 1 has 2202 to check and page 3 has 5001. No account of types 3 and 5 exists, so
        // there the loop body does not run and the check of AccountType carries the case.
        for (const QString& t : columnValues(f->qryMain, QStringLiteral("typeid")))
            EXPECT_EQ(t, QString::fromLatin1(type));
    }
    // The same button hides and shows the edit panel, so two clicks must end where they began.
    // isHidden reads the panel's own flag and does not depend on whether the window is on the
    // screen.
    f->btnList->click();
    EXPECT_TRUE(f->pnlEdit->isHidden());
    f->btnList->click();
    EXPECT_FALSE(f->pnlEdit->isHidden());
}

// The test sets just the code and the parent. Type, name, flags, company and user must therefore
// come from the screen itself.
TEST_F(FinanceTest, AccountAddedOnTheCostPageGetsItsTypeAndClearedFlags) {
    auto f = open<finance::TfrmFIAccountItems>(QStringLiteral("会计科目"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // Page index 3 stands for type 4, the value expected in typeid below. The caption check that
    // follows stops the test if the pages are ever put in another order.
    f->PageControl1->setCurrentIndex(3);  // 成本
    ASSERT_EQ(f->PageControl1->tabText(3), QStringLiteral("成本"));
    f->spdAdd->click();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_TRUE(f->spdSave->isEnabled());
    f->qryMain.setValue(QStringLiteral("acid"), QStringLiteral("500101"));
    f->qryMain.setValue(QStringLiteral("UPID"), QStringLiteral("5001"));
    f->spdSave->click();
    EXPECT_FALSE(f->qryMain.editing());
    db::ResultSet row;
    // The checks below read the row by position, so the column order matters: 0 to 2 are type,
    // name and level, 3 to 10 the eight flags, 11 the company and 12 the user.
    EXPECT_DB(
        row = dm->dbcon.select(QStringLiteral(
            "select typeid, acname, Level, CashFlag, BankFlag, CashEque, ForeignCheck, NumberCheck, "
            "InvoiceCheck, HelpCheck, CAGCheck, compid, updid from FI_AccountItems where acid = '500101'")));
    ASSERT_EQ(row.rows.size(), 1u);
    const db::Row& r = row.rows[0];
    EXPECT_EQ(r[0].toString(), QStringLiteral("4"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("NewItem"));
    EXPECT_EQ(r[2].toInt(), 0);
    // The flags must be stored as the text 0. A null would read as an empty string and fail here,
    // although toInt would have made 0 of it.
    for (int flag = 3; flag < 11; ++flag) EXPECT_EQ(r[flag].toString(), QStringLiteral("0")) << flag;
    EXPECT_EQ(r[11].toString(), dm->CompID);
    EXPECT_EQ(r[12].toString(), dm->UserID);
    // The new account shows under its typed parent.
    QTreeWidgetItem* parent = f->tvAccounts->itemForKey(QStringLiteral("5001"));
    // The test runs no query after the save, so the screen has to bring its tree up to date by
    // itself.
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->childCount(), 1);
}

// Deleting acts on the current record, so each case first locates its account and then clicks. The
// two refused accounts are held by different things but give the same message.
TEST_F(FinanceTest, AccountWithSubAccountsOrNamedByAVoucherRuleIsNotDeleted) {
    auto f = open<finance::TfrmFIAccountItems>(QStringLiteral("会计科目"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    // 1002 has a sub-account, 1001 is the debit rule of 收; 1122 is free.
    for (const char* acid : {"1002", "1001"}) {
        // Messages pile up from one step to the next. The exact comparison below needs an empty
        // list at the start of each pass.
        user->clear();
        ASSERT_TRUE(f->qryMain.locate({QStringLiteral("acid")}, {QString::fromLatin1(acid)}));
        f->spdDelete->click();
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该科目有下级科目或已被引用，不能删除！")})
            << acid;
    }
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("acid")}, {QStringLiteral("1122")}));
    user->clear();
    // The answer has to be waiting before the click, because the question is asked while the click
    // is still being handled.
    user->answer(ui::mbOK);
    f->spdDelete->click();
    // Four accounts of type 1 less the deleted 1122 leave three, counted in the database; the next
    // check looks for the same three in the dataset on the screen.
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from FI_AccountItems where compid = '01' and typeid = '1'"))
            .toInt(),
        3);
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("acid")), (QStringList{"1001", "1002", "100201"}));
}

// One run through the life of a class: refused without a parent, refused under a class with items,
// then started, refused without its code, mended and stored. The later steps build on the state
// the earlier ones leave.
TEST_F(FinanceTest, CheckItemClassesTakeSubClassesOnlyWithoutItems) {
    auto f = open<finance::TfrmFICheckItem>(QStringLiteral("核算项目"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("clsID")), (QStringList{"01", "02", "0201", "03"}));

    // Clearing the current tree item takes away the parent that N4 needs, and the message must
    // then ask for one.
    f->tvLeft->setCurrentItem(nullptr);
    f->N4->trigger();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请先选择上层目录！")});

    // 客户 has an item: no sub-class.
    user->clear();
    // Moving the tree's current item is how the test picks a parent. Class 01 holds item C01,
    // which rules out a sub-class.
    f->tvLeft->setCurrentItem(f->tvLeft->itemForKey(QStringLiteral("01")));
    f->N4->trigger();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("此目录已经含有明细项目，不能再增加子目录！")});
    EXPECT_FALSE(f->qryMain.editing());

    // 部门 has none: the sub-class is named after it, sits under it and is one level down.
    user->clear();
    f->tvLeft->setCurrentItem(f->tvLeft->itemForKey(QStringLiteral("03")));
    f->N4->trigger();
    ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    // The proposed name is put together from a fixed prefix and the parent's name, and pid is
    // filled with the parent's code, both before anything is saved.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("clsName")).toString(), QStringLiteral("Child of 部门"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("pid")).toString(), QStringLiteral("03"));
    // Without a code the class is refused and stays to be mended.
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    // The refused record is still in Insert state with its name and parent, so adding the missing
    // code is enough for the second save.
    f->qryMain.setValue(QStringLiteral("clsID"), QStringLiteral("0301"));
    f->spdSave->click();
    EXPECT_FALSE(f->qryMain.editing());
    db::ResultSet row;
    EXPECT_DB(row = dm->dbcon.select(
                  QStringLiteral("select pid, clsLevel, compid from FI_CheckItemCls where clsID = '0301'")));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("03"));
    // The level is the parent's plus one: 部门 has level 0, so the new class gets 1.
    EXPECT_EQ(row.rows[0][1].toInt(), 1);
    EXPECT_EQ(row.rows[0][2].toString(), dm->CompID);

    // 增加节点 and 新增 add a top class.
    for (QToolButton* add : {static_cast<QToolButton*>(nullptr), f->spdAdd}) {
        // The null entry stands for the menu action N19, which is no tool button. The first pass
        // goes through the menu and the second through spdAdd, with the same checks after both.
        if (add)
            add->click();
        else
            f->N19->trigger();
        ASSERT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
        EXPECT_EQ(f->qryMain.value(QStringLiteral("clsName")).toString(), QStringLiteral("NewItem"));
        // A null pid marks a top class, just as in the classes the script inserts.
        EXPECT_TRUE(f->qryMain.value(QStringLiteral("pid")).isNull());
        // Dropping the record takes the dataset out of Insert state, so the next pass starts
        // afresh and neither trial class is stored.
        f->qryMain.cancel();
    }
}

TEST_F(FinanceTest, CheckItemsGoOnlyUnderTheLowestClasses) {
    auto f = open<finance::TfrmFICheckItem>(QStringLiteral("核算项目"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_TRUE(f->spdDDelete->isHidden());
    // Class 02 has the sub-class 0201. The item V01 of that sub-class must not be listed here, and
    // no item may be added at this level.
    f->tvLeft->setCurrentItem(f->tvLeft->itemForKey(QStringLiteral("02")));
    EXPECT_EQ(columnValues(f->qryItem, QStringLiteral("itemid")), QStringList{});
    f->spdDNew->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("只能在最底层目录增加！")});
    EXPECT_FALSE(f->qryItem.editing());

    user->clear();
    f->tvLeft->setCurrentItem(f->tvLeft->itemForKey(QStringLiteral("0201")));
    EXPECT_EQ(columnValues(f->qryItem, QStringLiteral("itemid")), QStringList{"V01"});
    // Class 0201 has no sub-class, so the same button now starts a record. SpeedButton2 saves it.
    f->spdDNew->click();
    ASSERT_EQ(f->qryItem.state(), db::Dataset::State::Insert);
    EXPECT_TRUE(f->SpeedButton2->isEnabled());
    f->qryItem.setValue(QStringLiteral("itemid"), QStringLiteral("V02"));
    f->qryItem.setValue(QStringLiteral("itemLName"), QStringLiteral("丙水泥公司"));
    f->SpeedButton2->click();
    EXPECT_TRUE(user->texts().isEmpty()) << user->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->qryItem.editing());
    // Joining the three columns checks them in one comparison. In standard SQL a null in any of
    // them makes the whole text null, so the match also shows that the screen filled in class and
    // company.
    EXPECT_EQ(
        stored(
            QStringLiteral(
                "select clsid || '/' || compid || '/' || itemLName from FI_CheckItem where itemid = 'V02'"))
            .toString(),
        QStringLiteral("0201/01/丙水泥公司"));

    // 修改 then 取消 leaves the item as it was.
    f->spdDEdit->click();
    // Editing works on the item just saved. Its short name was never set, so after SpeedButton3
    // drops the change the stored value must still be null.
    ASSERT_EQ(f->qryItem.state(), db::Dataset::State::Edit);
    f->qryItem.setValue(QStringLiteral("itemSName"), QStringLiteral("丙"));
    f->SpeedButton3->click();
    EXPECT_FALSE(f->qryItem.editing());
    EXPECT_TRUE(stored(QStringLiteral("select itemSName from FI_CheckItem where itemid = 'V02'")).isNull());

    // A class that still holds sub-classes or items is kept, from the toolbar and from the tree.
    for (const char* cls : {"02", "0201"}) {
        // 02 is held by its sub-class 0201, and 0201 by its items V01 and V02. Button and tree
        // menu are both tried for each, hence the same message twice.
        user->clear();
        f->tvLeft->setCurrentItem(f->tvLeft->itemForKey(QString::fromLatin1(cls)));
        f->spdDelete->click();
        f->N2->trigger();
        EXPECT_EQ(user->texts(), (QStringList{QStringLiteral("该类别下有子类别或明细项目，不能删除！"),
                                              QStringLiteral("该类别下有子类别或明细项目，不能删除！")}))
            << cls;
    }
    user->clear();
    user->answer(ui::mbOK);
    // 03 has neither sub-classes nor items in this test, so after the answer the tree menu really
    // deletes it.
    f->tvLeft->setCurrentItem(f->tvLeft->itemForKey(QStringLiteral("03")));
    f->N2->trigger();
    EXPECT_EQ(stored(QStringLiteral("select count(*) from FI_CheckItemCls where clsID = '03'")).toInt(), 0);
}

// The four voucher words are a fixed set: they may be changed, but their number has to stay the
// same.
TEST_F(FinanceTest, VoucherWordsAreEditedButNeitherAddedNorDeleted) {
    auto f = open<finance::TfrmFIVoucherNumber>(QStringLiteral("凭证字号"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("VCode")), (QStringList{"记", "收", "付", "转"}));
    // The lookups: the categories of 凭证模式 and the login company's accounts.
    EXPECT_EQ(f->dblcbVMode->count(), 4);
    // The column is looked up by field and checked for a negative index first, because
    // column(debit) below would otherwise be asked for a column that does not exist.
    const int debit = f->gdtv->columnOfField(QStringLiteral("DebitY"));
    ASSERT_GE(debit, 0);
    // The lookup offers the accounts of all types, six in all. 1009 is left out because it belongs
    // to company 02.
    EXPECT_EQ(itemKeys(f->gdtv->column(debit).lookupItems),
              (QStringList{"1001", "1002", "100201", "1122", "2202", "5001"}));
    // Rows count from 0, so row 1 is 收, whose debit account the script set to 1001. The cell must
    // show the account's name and not its code.
    EXPECT_EQ(f->gdtv->displayText(1, debit), QStringLiteral("库存现金"));
    EXPECT_EQ(f->gdtv->displayText(1, f->gdtv->columnOfField(QStringLiteral("VMode"))),
              QStringLiteral("收款凭证"));

    // The handlers are called directly, so the test holds whether or not their buttons can be
    // clicked. Neither may start a record or remove one.
    f->spdAddClick();
    f->spdDeleteClick();
    EXPECT_FALSE(f->qryMain.editing());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from FI_VoucherNumber")).toInt(), 4);

    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("VID")}, {QStringLiteral("3")}));
    f->spdEdit->click();
    // The number identifies the word and stays locked even in edit; the lender account beside it
    // can be changed.
    EXPECT_TRUE(f->dbedtVID->isReadOnly());
    f->qryMain.setValue(QStringLiteral("LenderY"), QStringLiteral("1002"));
    f->spdSave->click();
    EXPECT_EQ(stored(QStringLiteral("select LenderY from FI_VoucherNumber where VID = '3'")).toString(),
              QStringLiteral("1002"));
}

TEST_F(FinanceTest, StandardTextsAreKeptWithTheirCategory) {
    auto f = open<finance::TfrmFIUsuallyDocket>(QStringLiteral("常用摘要"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    EXPECT_EQ(columnValues(f->qryMain, QStringLiteral("code")), QStringList{"001"});
    EXPECT_EQ(f->dblcbCtype->count(), 4);
    // The grid turns the stored category 01 into its name through the lookup.
    EXPECT_EQ(f->gdtv->displayText(0, f->gdtv->columnOfField(QStringLiteral("ctype"))),
              QStringLiteral("收款"));
    f->spdAdd->click();
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    user->clear();
    // The refused record is still being edited, so the three values go into that same record and
    // the second save stores it.
    f->qryMain.setValue(QStringLiteral("code"), QStringLiteral("002"));
    f->qryMain.setValue(QStringLiteral("cdesc"), QStringLiteral("支付材料款"));
    f->qryMain.setValue(QStringLiteral("ctype"), QStringLiteral("02"));
    f->spdSave->click();
    EXPECT_EQ(stored(QStringLiteral("select cdesc || '/' || ctype || '/' || compid from FI_UsuallyDocket "
                                    "where code = '002'"))
                  .toString(),
              QStringLiteral("支付材料款/02/01"));
}

// One form class serves four menu rows and takes its captions, buttons and panels from the menu
// text. The table holds what differs; the loop also checks what has to be the same for all four.
TEST_F(FinanceTest, VoucherScreenBehavesByItsMenuText) {
    struct Case {
        const char16_t* menu;
        const char16_t* audit;
        const char16_t* antiAudit;
        bool antiAuditShown, editButtons, editPanel;
    };
    // 凭证录入 alone has the edit buttons, 凭证查询 alone lacks the edit panel, and 凭证检查 alone hides the
    // second audit button, though its caption is still set.
    const Case cases[] = {{u"凭证录入", u"审核", u"反审", true, true, true},
                          {u"凭证查询", u"审核", u"反审", true, false, false},
                          {u"凭证检查", u"检查", u"反审", false, false, true},
                          {u"凭证过账", u"入账", u"撤账", true, false, true}};
    for (const Case& c : cases) {
        const QString menu = QString::fromUtf16(c.menu);
        // The audit right is granted here, so a hidden button in the loop is the doing of the menu
        // text and not of a lacking right.
        auto f = open<finance::TfrmFIvoucher>(menu, true);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), menu);
        EXPECT_FALSE(f->spdAudit->isHidden()) << menu.toStdString();
        EXPECT_EQ(f->spdAudit->text(), QString::fromUtf16(c.audit)) << menu.toStdString();
        EXPECT_EQ(f->spdAntiAudit->text(), QString::fromUtf16(c.antiAudit)) << menu.toStdString();
        EXPECT_EQ(!f->spdAntiAudit->isHidden(), c.antiAuditShown) << menu.toStdString();
        for (QToolButton* b : {f->spdRefresh, f->spdSave, f->spdCancel})
            EXPECT_EQ(!b->isHidden(), c.editButtons) << menu.toStdString();
        EXPECT_EQ(!f->pnlMain->isHidden(), c.editPanel) << menu.toStdString();
        f->spdQueryClick();
        EXPECT_TRUE(f->qryMain.active());
        // The counts of columns and header fields are the same under each menu text, so a change
        // to the layout has to be carried over here.
        EXPECT_EQ(f->gdtv->columnCount(), 9);
        EXPECT_EQ(f->headerEdits.size(), 14u);
        EXPECT_EQ(f->gdtvLines->columnCount(), 11);
        EXPECT_TRUE(f->gdtvLines->footerVisible());
    }
    // Without the audit right neither audit button shows.
    auto f = open<finance::TfrmFIvoucher>(QStringLiteral("凭证录入"), false);
    // 凭证录入 is used because it shows both buttons when the right is there; the lacking right is
    // then the one difference.
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->spdAudit->isHidden());
    EXPECT_TRUE(f->spdAntiAudit->isHidden());
}

TEST_F(FinanceTest, OpeningBalancesShowTheirLayout) {
    auto f = open<finance::TfrmFIActStart>(QStringLiteral("起初"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("起初"));
    ASSERT_EQ(f->gdtvStart->columnCount(), 11);
    EXPECT_EQ(f->gdtvStart->column(0).caption, QStringLiteral("科目代号"));
    // Columns count from 0, so column 10 is the last of the eleven. Checking both ends catches a
    // column that was lost or moved across them.
    EXPECT_EQ(f->gdtvStart->column(10).caption, QStringLiteral("部门代号"));
    f->spdQuery->click();
    EXPECT_TRUE(user->texts().isEmpty());
}

}  // namespace
