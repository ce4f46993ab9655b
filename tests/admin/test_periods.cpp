// Numbering rules, accounting periods, the month close and its re-open, and the account sets, on
// the real databases and opened as the menu opens them: the format list by the filled columns,
// the serial-length and name checks, the bound query of the rules, the period list, closing and
// re-opening a month with their refusals, and the number service refusing a closed login month
// until it is opened again and the user logs in anew.
#include "admin/UARClose.h"
#include "admin/UMMClose.h"
#include "admin/USYSBillIDsetup.h"
#include "admin/USYSyyyymm.h"
#include "admin/USysAccount.h"
#include "admin/USysAntiClose.h"
#include "app/USysLogin.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace torva;
using admin::TfrmSYSBillIDsetup;

namespace {

// Compared in whole with the recorded messages, down to the half-width or full-width punctuation.
const QString kSerialTooLong = QStringLiteral("流水号长度不要超过5位数!");
const QString kRequired = QStringLiteral("红色部分为必输项，不能为空");
const QString kSaved = QStringLiteral("保存成功！");
const QString kClosedPeriod = QStringLiteral("该月资料已经关帐，不能增加该月资料！");

// Only caption, prefix, format and date column vary. Table and field point at the rule table
// itself, and the serial length is fixed at 3, which is why the number expected at the end of this
// suite closes with 001.
constexpr char16_t kRuleSql[] =
    uR"(insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, idformat, lshlen, fldate)
values (:c, 'SYS_MaxNo', 'frmcaption', :p, :f, 3, :d))";
// The cases read the result by position: 0 and 1 are the first and last day, 2 the closed flag, 3
// the company and 4 the user. A changed column order has to be followed there.
constexpr char16_t kPeriodSql[] =
    uR"(select bdate, edate, closed, compid, updid, updtime from SYS_CloseAccount
where factid = :factid and syscode = 'MMS' and cayymm = :m)";

// Gives the form in which cayymm holds a month: February 2031 becomes 203102.
QString monthText(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMM"));
}

// Works like the fixture of the base-data screens: steps go through the screen's widgets, and the
// outcome is read back with SQL. The period helpers look at subsystem MMS and, unless told
// otherwise, at factory 01.
class PeriodsTest : public test::DbTest {
protected:
    // The cases make their own rules of the requisition captions, in place of the seeded ones.
    void SetUp() override {
        DbTest::SetUp();
        // Runs after the base set-up, which provides the connection. Without it, a case that adds
        // a rule of the same caption or expects an exact list would meet the seeded rows.
        EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_MaxNo where frmcaption like '%请购%'")));
    }
    void TearDown() override {
        // The hand-over record outlives the case, and one case here writes its NodeText directly,
        // so it is reset for the next one.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // The menu node's row: text, class, SubSysID, MainSQL, OrderSQL, parent.
    db::Row node(int id) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->conSys.select(QStringLiteral("select Text, FrmName, SubSysID, MainSQL, OrderSQL, "
                                                        "ParentID from S_Tree where NodeID = :n"),
                                         {{QStringLiteral("n"), id}}));
        EXPECT_EQ(rs.rows.size(), 1u) << id;
        // When the node is missing, an empty row of six cells comes back, so that callers indexing
        // up to 5 stay within bounds after the failure has been reported.
        return rs.rows.empty() ? db::Row(6) : rs.rows.front();
    }

    // What the menu makes of the node: its class created with the node's context and every right.
    template <class T>
    std::unique_ptr<T> open(int id) {
        return test::openMenuScreen<T>(*dm, id, {true, true, true, false, false, false});
    }

    // Sends textEdited by hand, because QLineEdit::setText does not; without it the editor would
    // show the text as if the program and not the user had put it there.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    void addRule(const QString& caption, const QString& format, const QString& fldate = {},
                 const QString& prefix = QStringLiteral("QG")) {
        // The values are bound and not pasted. With the defaults a rule has the prefix QG and no
        // date column.
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kRuleSql), {{QStringLiteral("c"), caption},
                                                                {QStringLiteral("p"), prefix},
                                                                {QStringLiteral("f"), format},
                                                                {QStringLiteral("d"), fldate}}));
    }
    db::ResultSet period(const QString& month, const QString& factid = QStringLiteral("01")) {
        db::ResultSet rs;
        EXPECT_DB(rs = dm->dbcon.select(QString::fromUtf16(kPeriodSql),
                                        {{QStringLiteral("factid"), factid}, {QStringLiteral("m"), month}}));
        return rs;
    }
    // Tells a month without a row, given as (none), from one that is there and open, given as 0.
    QString closedFlag(const QString& month) {
        const db::ResultSet rs = period(month);
        return rs.rows.empty() ? QStringLiteral("(none)") : rs.rows[0][2].toString();
    }
    static void chooseMonth(admin::TfrmMMClose& f, const QDate& month) { f.dtpMonth->setDate(month); }
    // A new rule on the numbering screen, the query run first.
    std::unique_ptr<TfrmSYSBillIDsetup> newRule() {
        auto f = open<TfrmSYSBillIDsetup>(1050);
        if (!f)
            return f;
        // The query comes before the add, so that the new row goes into an opened list. If the
        // screen did not open, null is returned and the caller has to check.
        f->spdQuery->click();
        f->spdAdd->click();
        EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
        return f;
    }
    // Runs the real login dialog on the same data module, which renews what the module keeps about
    // the login, such as PeriodClosed. The dialog is shown and clicked without running its own
    // loop, so its result can be read right after the click. A failed login prints the recorded
    // messages.
    void logInAgain() {
        app::TfrmSysLogin login(*dm);
        login.show();
        login.edtUser->setText(QStringLiteral("0001"));
        login.edtPwd->setText(QString::fromLatin1(test::kAdminPassword));
        login.btnOK->click();
        EXPECT_EQ(login.result(), QDialog::Accepted) << user->texts().join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(PeriodsTest, MenuNodesOpenTheirScreensUnderTheirBranches) {
    // The style is checked along with class and parent: the first two screens are child windows,
    // and the four others are normal ones.
    struct Case {
        int node;
        int parent;
        const char* className;
        forms::FormStyle style;
    } cases[] = {
        {1050, 1000, "TfrmSYSBillIDsetup", forms::FormStyle::Child},
        {1051, 1000, "TfrmSYSyyyymm", forms::FormStyle::Child},
        {1052, 1000, "TfrmSysAntiClose", forms::FormStyle::Normal},
        {1053, 1000, "TfrmSysAccount", forms::FormStyle::Normal},
        {5990, 5000, "TfrmMMClose", forms::FormStyle::Normal},
        {2990, 2000, "TfrmARClose", forms::FormStyle::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const db::Row row = node(c.node);
        EXPECT_EQ(row[1].toString(), QString::fromLatin1(c.className));
        EXPECT_EQ(row[5].toInt(), c.parent);
        EXPECT_NE(row[2].toInt(), 1) << "on the business database";
        const forms::FormClass* cls = forms::FormRegistry::instance().find(row[1].toString());
        ASSERT_TRUE(cls);
        EXPECT_TRUE(cls->style == c.style);
        // The caption is taken from the hand-over, so it has to be set before the screen is
        // created; a screen left over from the previous round of the loop would otherwise lend its
        // text.
        forms::handOver().NodeText = row[0].toString();
        std::unique_ptr<QWidget> screen(cls->create(nullptr));
        EXPECT_EQ(screen->windowTitle(), row[0].toString());
    }
    // Every node of the administrator's role carries its rights.
    EXPECT_EQ(
        dm->conSys
            .scalar(QStringLiteral("select count(*) from SYS_RolePermissions where RoleID = 1 and treeID in "
                                   "(1050, 1051, 1052, 1053, 5990, 2990) and fquery = 1"))
            .toInt(),
        6);
}

TEST_F(PeriodsTest, FormatListFollowsDateFactoryAndPrefix) {
    // The eight rows are the full set of combinations of the three columns. A date column gives
    // two formats, with a short and a long year; without one there is a single format. The parts
    // keep the order factory, prefix, date, serial.
    const struct Case {
        bool date, factory, prefix;
        QStringList formats;
    } cases[] = {
        {false, false, false, {"流水号"}},
        {false, false, true, {"前缀+流水号"}},
        {false, true, false, {"厂别+流水号"}},
        {false, true, true, {"厂别+前缀+流水号"}},
        {true, false, false, {"YYMMDD+流水号", "YYYYMMDD+流水号"}},
        {true, false, true, {"前缀+YYMMDD+流水号", "前缀+YYYYMMDD+流水号"}},
        {true, true, false, {"厂别+YYMMDD+流水号", "厂别+YYYYMMDD+流水号"}},
        {true, true, true, {"厂别+前缀+YYMMDD+流水号", "厂别+前缀+YYYYMMDD+流水号"}},
    };
    auto f = newRule();
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date << c.factory << c.prefix);
        // The same new row is used for all combinations, so an unfilled column has to be emptied
        // explicitly, or the text of the round before would remain.
        type(f->ffldate, c.date ? QStringLiteral("ddate") : QString());
        type(f->ffldfactid, c.factory ? QStringLiteral("factid") : QString());
        type(f->fprefix, c.prefix ? QStringLiteral("QG") : QString());
        f->fidformatDropDown();
        QStringList offered;
        for (int i = 0; i < f->fidformat->count(); ++i) offered << f->fidformat->itemText(i);
        EXPECT_EQ(offered, c.formats);
    }

    // A pick is stored; refilling the list for other columns keeps the stored format shown.
    f->fidformat->setCurrentIndex(1);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("idformat")).toString(),
              QStringLiteral("厂别+前缀+YYYYMMDD+流水号"));
    type(f->ffldate, QString());
    f->fidformatDropDown();
    // Without the date column the list shrinks to one format, and the stored one is no longer
    // among the entries. It must still be shown, since opening the list is not a choice and may
    // not change the rule.
    EXPECT_EQ(f->fidformat->count(), 1);
    EXPECT_EQ(f->fidformat->currentText(), QStringLiteral("厂别+前缀+YYYYMMDD+流水号"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("idformat")).toString(),
              QStringLiteral("厂别+前缀+YYYYMMDD+流水号"));
}

TEST_F(PeriodsTest, SerialLengthAboveFiveIsEmptiedOnLeavingTheEdit) {
    auto f = newRule();
    ASSERT_TRUE(f);
    // Qt gives keyboard focus to widgets of the active window only, and the check hangs on leaving
    // the edit.
    QApplication::setActiveWindow(f.get());
    for (const auto& [typed, refused] : {std::pair{"5", false}, std::pair{"6", true}}) {
        SCOPED_TRACE(typed);
        user->clear();
        f->flshlen->setFocus();
        type(f->flshlen, QString::fromLatin1(typed));
        // Moving the focus away is what sets off the check. The events are then processed, so that
        // focus sent back to the edit has arrived before it is looked at.
        f->ftbname->setFocus();
        QApplication::processEvents();
        if (refused) {
            EXPECT_EQ(user->texts(), QStringList{kSerialTooLong});
            EXPECT_EQ(f->flshlen->text(), QString());
            // The field itself must be null and not only the edit empty, or a save could still
            // carry the refused 6.
            EXPECT_TRUE(f->qryMain.fieldByName(QStringLiteral("lshlen")).isNull());
            EXPECT_EQ(QApplication::focusWidget(), f->flshlen);
        } else {
            EXPECT_TRUE(user->messages.empty());
            EXPECT_EQ(f->flshlen->text(), QStringLiteral("5"));
            EXPECT_EQ(QApplication::focusWidget(), f->ftbname);
        }
    }
    // Digits only.
    ASSERT_TRUE(f->flshlen->validator());
    QString text = QStringLiteral("4a");
    int at = 0;
    // A letter is rejected at once as Invalid, so it cannot even be typed; Intermediate would let
    // it stand until the edit is left.
    EXPECT_EQ(f->flshlen->validator()->validate(text, at), QValidator::Invalid);
}

TEST_F(PeriodsTest, RuleIsStoredOnlyWithItsRequiredFieldsAndPlainNames) {
    auto f = newRule();
    ASSERT_TRUE(f);
    type(f->ffrmcaption, QStringLiteral("请购作业"));
    type(f->ftbname, QStringLiteral("DM_QGD"));
    type(f->ffldname, QStringLiteral("billno"));
    type(f->ffldate, QStringLiteral("qgdate"));
    f->fidformatDropDown();
    f->fidformat->setCurrentIndex(1);  // YYYYMMDD+流水号: no prefix needed
    type(f->flshlen, QStringLiteral("3"));

    // A name that would change the statements CreateMaxNo pastes it into.
    type(f->ftbname, QStringLiteral("DM_QGD; delete from SYS_MaxNo"));
    f->spdSave->click();
    // The message joins table and field with a dot, which is why the quoted name ends in .billno.
    EXPECT_EQ(user->texts(),
              QStringList{QStringLiteral(
                  "编号规则“请购作业”的表名或字段名不合法：DM_QGD; delete from SYS_MaxNo.billno")});
    EXPECT_TRUE(f->qryMain.editing());
    type(f->ftbname, QStringLiteral("DM_QGD"));

    // A format naming the prefix needs one.
    user->clear();
    // The prefix is filled first because the list offers formats with a prefix only while one is
    // there. It is emptied again after the pick, which leaves a format that needs what is missing.
    type(f->fprefix, QStringLiteral("QG"));
    f->fidformatDropDown();
    f->fidformat->setCurrentIndex(1);  // 前缀+YYYYMMDD+流水号
    type(f->fprefix, QString());
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{kRequired});
    EXPECT_TRUE(f->qryMain.editing());

    user->clear();
    type(f->fprefix, QStringLiteral("QG"));
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    // The four values are joined into one text, so a single comparison covers the format, prefix,
    // serial length and user.
    EXPECT_EQ(dm->dbcon
                  .scalar(QStringLiteral("select idformat || '|' || prefix || '|' || lshlen || '|' || updid "
                                         "from SYS_MaxNo where frmcaption = '请购作业'"))
                  .toString(),
              QStringLiteral("前缀+YYYYMMDD+流水号|QG|3|0001"));

    // Without the prefix in the format the prefix may stay empty.
    user->clear();
    f->spdAdd->click();
    type(f->ffrmcaption, QStringLiteral("出货单"));
    type(f->ftbname, QStringLiteral("pd_shiph"));
    type(f->ffldname, QStringLiteral("shipid"));
    f->fidformatDropDown();
    // No date column, factory column or prefix was typed for this second rule, so the list has the
    // plain serial as its one entry.
    f->fidformat->setCurrentIndex(0);  // 流水号
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
}

TEST_F(PeriodsTest, QueryListsTheRulesWhoseKeyHoldsTheText) {
    // Three of the captions hold 请购, at the start or at the end, and 盘盈测试 does not, so it must be
    // left out. The set-up removed the seeded captions with that text, which makes the expected
    // list exact.
    for (const char* caption : {"请购作业", "请购单审核", "盘盈测试", "物料请购"})
        addRule(QString::fromUtf8(caption), QStringLiteral("前缀+流水号"));
    auto f = open<TfrmSYSBillIDsetup>(1050);
    ASSERT_TRUE(f);
    const auto listed = [&](const QString& text) {
        f->edtfrmcaption->setText(text);
        f->spdQuery->click();
        QStringList keys;
        // The loop condition also covers a list that was not opened: it then gives no keys instead
        // of reading from a closed dataset.
        for (int r = 0; f->qryMain.active() && r < f->qryMain.recordCount(); ++r)
            keys << f->qryMain.cell(r, f->qryMain.fieldIndex(QStringLiteral("frmcaption"))).toString();
        keys.sort();  // the engines order Chinese texts by their own collations
        return keys;
    };
    QStringList expected{"物料请购", "请购作业", "请购单审核"};
    expected.sort();
    EXPECT_EQ(listed(QStringLiteral("请购")), expected);
    EXPECT_EQ(listed(QString()).size(),
              dm->dbcon.scalar(QStringLiteral("select count(*) from SYS_MaxNo")).toInt());
    // The quotes and the or must be searched for as plain text. If they became part of the
    // statement, the condition would hold for the whole table and the list would not be empty.
    EXPECT_EQ(listed(QStringLiteral("请购' or '1'='1")), QStringList());
    EXPECT_TRUE(user->messages.empty());
    EXPECT_FALSE(f->spdSave->isEnabled());
}

TEST_F(PeriodsTest, PeriodListShowsTheMonthsAndAddsOneForTheLoginFactory) {
    auto f = open<admin::TfrmSYSyyyymm>(1051);
    ASSERT_TRUE(f);
    f->spdQuery->click();
    ASSERT_TRUE(f->qryMain.active());
    EXPECT_EQ(f->qryMain.recordCount(), 24);  // this year and the next, as torva-db init leaves them
    EXPECT_EQ(f->gdtv->column(f->gdtv->columnOfField(QStringLiteral("closed"))).editor,
              ui::EditorKind::Check);
    QStringList codes;
    for (int i = 0; i < f->cbbsyscode->count(); ++i) codes << f->cbbsyscode->itemText(i);
    EXPECT_EQ(codes.size(), 11);

    f->spdAdd->click();
    // Only month, first day and the flag are entered. That period() finds the row at all shows
    // that factory 01 and subsystem MMS were filled in by the screen.
    type(f->findChild<ui::DbEdit*>(QStringLiteral("edtcayymm")), QStringLiteral("203001"));
    f->findChild<ui::DbDateEdit*>(QStringLiteral("edtbdate"))->setDate(QDate(2030, 1, 1));
    f->findChild<ui::DbCheckBox*>(QStringLiteral("chkclosed"))->click();
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    const db::ResultSet rs = period(QStringLiteral("203001"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][2].toString(), QStringLiteral("1"));
    EXPECT_EQ(rs.rows[0][3].toString(), QStringLiteral("01"));
}

TEST_F(PeriodsTest, MonthCloseClosesOnceAndRefusesAnEmptyOrClosedMonth) {
    auto f = open<admin::TfrmMMClose>(5990);
    ASSERT_TRUE(f);
    // The screen starts on the current month; later cases press the button without choosing one
    // and rely on this.
    EXPECT_EQ(f->dtpMonth->date().toString(QStringLiteral("yyyyMM")), monthText(QDate::currentDate()));
    EXPECT_TRUE(f->lblNotice->text().startsWith(QStringLiteral("系统提示：原物料系统关帐前")));

    // A month without a row.
    const QDate month(2031, 2, 1);
    chooseMonth(*f, month);
    f->btnok->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("关帐成功！")});
    db::ResultSet rs = period(QStringLiteral("203102"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toDateTime(), QDateTime(QDate(2031, 2, 1), QTime(0, 0)));
    EXPECT_EQ(rs.rows[0][1].toDateTime(), QDateTime(QDate(2031, 2, 28), QTime(0, 0)));
    EXPECT_EQ(rs.rows[0][2].toString(), QStringLiteral("1"));
    EXPECT_EQ(rs.rows[0][4].toString(), QStringLiteral("0001"));

    user->clear();
    f->btnok->click();
    // The second close finds the flag already set and is refused.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该月已关帐，不可再关帐！")});

    user->clear();
    // An emptied date must be caught before the month is looked up.
    f->dtpMonth->clear();
    f->btnok->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请选择关帐年月！")});

    // The receivables' caption closes the same subsystem.
    auto ar = open<admin::TfrmARClose>(2990);
    ASSERT_TRUE(ar);
    EXPECT_TRUE(ar->lblNotice->text().startsWith(QStringLiteral("系统提示：应收系统关帐前")));
    user->clear();
    chooseMonth(*ar, month);
    ar->btnok->click();
    // The month was closed on the materials screen, and the receivables screen refuses it, so both
    // work on the same row. March, closed from here, is then found under MMS as well.
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该月已关帐，不可再关帐！")});
    user->clear();
    chooseMonth(*ar, QDate(2031, 3, 1));
    ar->btnok->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("关帐成功！")});
    EXPECT_EQ(closedFlag(QStringLiteral("203103")), QStringLiteral("1"));

    user->clear();
    ar->btnCancel->click();
    EXPECT_FALSE(ar->isVisible());
}

TEST_F(PeriodsTest, FailedCloseSaysSoAndLeavesTheMonthOpen) {
    // The rows can still be read, but nothing can be written to them.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("alter table VuzDb.SYS_CloseAccount rename to SYS_CloseAccount_kept")));
    // The table is replaced by a view of the same name. Its union makes it readable but not
    // writable, and the second half, with 1 = 0, adds no rows. So the check whether the month is
    // closed still works and the failure comes only when the flag is written.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("create view VuzDb.SYS_CloseAccount as select * from "
                                      "SYS_CloseAccount_kept union all select * from SYS_CloseAccount_kept "
                                      "where 1 = 0")));
    auto f = open<admin::TfrmMMClose>(5990);
    ASSERT_TRUE(f);
    f->btnok->click();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
    EXPECT_TRUE(f->isVisible());
    // Read from the renamed table and not through the view, to see the flag as it is stored.
    EXPECT_EQ(dm->dbcon
                  .scalar(QStringLiteral(
                              "select closed from SYS_CloseAccount_kept where factid = '01' and cayymm = :m"),
                          {{QStringLiteral("m"), monthText(QDate::currentDate())}})
                  .toString(),
              QStringLiteral("0"));
}

TEST_F(PeriodsTest, ReopenAsksAndOpensOnlyAClosedMonth) {
    auto f = open<admin::TfrmSysAntiClose>(1052);
    ASSERT_TRUE(f);
    // The subsystem is fixed to MMS although the list holds eleven entries, because the box is
    // disabled.
    EXPECT_EQ(f->cbbSysCode->currentText(), QStringLiteral("MMS"));
    EXPECT_FALSE(f->cbbSysCode->isEnabled());
    EXPECT_EQ(f->cbbSysCode->count(), 11);
    const QString month = monthText(QDate::currentDate());

    f->dtpMonth->clear();
    f->btnok->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("请选择反关帐年月！")});

    user->clear();
    f->dtpMonth->setDate(QDate::currentDate());
    user->answer(ui::mbYes);
    f->btnok->click();
    // The question comes first and the state of the month is looked at after Yes, so an open month
    // gives both texts.
    EXPECT_EQ(user->texts(), QStringList({"确定要反关帐吗？", "该月未关帐，不能反关帐！"}));

    // Sets the flag directly, without the closing screen, so the case depends on the re-opening
    // alone. It closes the month for whatever factory and subsystem has a row.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update SYS_CloseAccount set closed = '1' where cayymm = :m"),
                             {{QStringLiteral("m"), month}}));
    user->clear();
    user->answer(ui::mbNo);
    f->btnok->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("确定要反关帐吗？")});
    EXPECT_EQ(closedFlag(month), QStringLiteral("1"));

    user->clear();
    user->answer(ui::mbYes);
    f->btnok->click();
    EXPECT_EQ(user->texts(), QStringList({"确定要反关帐吗？", "反关帐成功！"}));
    EXPECT_EQ(closedFlag(month), QStringLiteral("0"));
}

TEST_F(PeriodsTest, ClosedLoginMonthRefusesDatedNumbersUntilReopenedAndLoggedInAgain) {
    addRule(QStringLiteral("请购作业"), QStringLiteral("前缀+YYYYMMDD+流水号"), QStringLiteral("qgdate"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // The number is expected to be prefix, date and serial run together: 5 March 2031 would give
    // QG20310305 followed by 001.
    const QString stem = QStringLiteral("QG") + today.toString(QStringLiteral("yyyyMMdd"));

    auto close = open<admin::TfrmMMClose>(5990);
    ASSERT_TRUE(close);
    // No month is chosen, so the current one is closed, which is also the month of the login and
    // of the date asked for below.
    close->btnok->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("关帐成功！")});
    // The closed state is taken over at login, so closing alone would not be enough for the
    // refusal that follows.
    logInAgain();
    EXPECT_TRUE(dm->PeriodClosed);
    user->clear();
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), dm->FactID, today), QString());
    EXPECT_EQ(user->texts(), QStringList{kClosedPeriod});

    auto reopen = open<admin::TfrmSysAntiClose>(1052);
    ASSERT_TRUE(reopen);
    user->clear();
    user->answer(ui::mbYes);
    reopen->btnok->click();
    EXPECT_EQ(user->texts(), QStringList({"确定要反关帐吗？", "反关帐成功！"}));
    // Until the next login the login period stays closed.
    user->clear();
    // The row is open again by now, but the module still holds the state from the last login and
    // returns no number.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), dm->FactID, today), QString());
    logInAgain();
    user->clear();
    // The serial is 001, so the two refused attempts used up no number.
    EXPECT_EQ(dm->NewBillNo(QStringLiteral("请购作业"), dm->FactID, today), stem + QStringLiteral("001"));
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(PeriodsTest, AccountSetIsTheBusinessDatabaseOfTheLoginCompany) {
    // The second company is there to be left out: the list must hold one account set, with the
    // long name of company 01.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into pub_company (compid, shortname, longname) values "
                                      "('01', '宏远', '宏远混凝土集团'), ('02', '别家', '别家公司')")));
    auto f = open<admin::TfrmSysAccount>(1053);
    ASSERT_TRUE(f);
    // The list is open without a query having been run, so it is filled when the screen is
    // created.
    ASSERT_TRUE(f->qryAccount.active());
    ASSERT_EQ(f->qryAccount.recordCount(), 1);
    EXPECT_EQ(f->dbgAccount->displayText(0, 0), dm->LinkBizDB);
    EXPECT_EQ(f->dbgAccount->displayText(0, 1), QStringLiteral("宏远混凝土集团"));
    // The three buttons are joined with or, so one of them being enabled is enough to fail; the
    // account set can be looked at here but not changed.
    EXPECT_FALSE(f->btnCreate->isEnabled() || f->btnEdit->isEnabled() || f->btnDelete->isEnabled());
    f->btnExit->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(user->messages.empty());
}

}  // namespace
