// The login and the password change against the real databases: the factory remembered in
// sys.ini, the login period, the user check with its refusals, the rewrite of a typed password
// as a hash, repeated logins and cancelling; the scripted user reads the messages.
#include "app/USYSedtPwd.h"
#include "app/USysLogin.h"
#include "framework/core/inifile.h"
#include "framework/core/passwords.h"
#include "framework/ui/gridview.h"
#include "server/periods.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace torva;
using app::TfrmSysLogin;

namespace {

// The password that the tests expect to work for user 0001.
const QString kAdmin = QString::fromLatin1(test::kAdminPassword);
const QString kBadLogin = QStringLiteral("用户编号或者密码不正确！");

constexpr char16_t kFactorySql[] =
    uR"(insert into pub_factory (compid, factid, factname, factprop) values ('01', :id, :name, :prop))";

// The password column is filled with the given text as it stands, which lets a test store either a
// hash or a plain password.
constexpr char16_t kUserSql[] =
    uR"(insert into SYS_users (userid, Username, deptid, roleid, Password) values (:id, '张三', 'D1', :role, :pw))";

// Sorted by factory so that the rows can be compared one by one with 01, 02 and 03.
constexpr char16_t kMonthSql[] =
    uR"(select factid, syscode, bdate, edate, closed from SYS_CloseAccount where cayymm = :m order by factid)";

// Factories and periods are written through dm->dbcon, users through dm->conSys, and the
// remembered factory through sys.ini. A test prepares these, opens the form, acts through logIn()
// or the buttons, and then checks both the form's result and the login state left in dm. That
// state outlives the form, so several forms in one test stand for successive logins in one program
// run.
class LoginTest : public test::DbTest {
protected:
    // The base class has to run first because everything here works on dm. Factory 01 is expected
    // to be in the base data, which makes three factories with properties 1, 2 and 3. The state is
    // cleared last so that whatever a test later finds in dm was put there by the login.
    void SetUp() override {
        DbTest::SetUp();
        addFactory(QStringLiteral("02"), QStringLiteral("子公司"), 2);
        addFactory(QStringLiteral("03"), QStringLiteral("一分厂"), 3);
        // Most cases are the program's first login: nothing is filled in yet.
        dm->LoggedIn = false;
        dm->UserID.clear();
        dm->UserName.clear();
        dm->FactID.clear();
        dm->CompID.clear();
        dm->FactProp = 0;
        dm->RoleID = 0;
    }

    void addFactory(const QString& id, const QString& name, int prop) {
        EXPECT_DB(dm->dbcon.exec(
            QString::fromUtf16(kFactorySql),
            {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("prop"), prop}}));
    }
    // The stored text is not hashed here; the caller decides what the column holds. A role of
    // blanks makes a user without rights.
    void addUser(const QString& id, const QString& stored, const QString& role) {
        EXPECT_DB(dm->conSys.exec(
            QString::fromUtf16(kUserSql),
            {{QStringLiteral("id"), id}, {QStringLiteral("role"), role}, {QStringLiteral("pw"), stored}}));
    }
    // Reads the table directly, so a test sees what the login or the password change really saved.
    QString storedPassword(const QString& id) {
        return dm->conSys
            .scalar(QStringLiteral("select Password from SYS_users where userid = :id"),
                    {{QStringLiteral("id"), id}})
            .toString();
    }
    // The open periods of this year for every factory, as torva-db init leaves them.
    void seedThisYear() { EXPECT_DB(server::seedPeriods(dm->dbcon, QDate::currentDate().year())); }
    // Has the same form as the cayymm column, for example "202702" for February 2027.
    static QString thisMonth() { return QDate::currentDate().toString(QStringLiteral("yyyyMM")); }
    // Only changes an existing row. The periods must have been seeded before, otherwise the update
    // matches nothing and the month stays as it was.
    void setPeriodClosed(const QString& factId, const QString& closed) {
        EXPECT_DB(dm->dbcon.exec(
            QStringLiteral("update SYS_CloseAccount set closed = :c where factid = :f and cayymm = :m"),
            {{QStringLiteral("c"), closed},
             {QStringLiteral("f"), factId},
             {QStringLiteral("m"), thisMonth()}}));
    }

    core::IniFile ini() const { return core::IniFile(dm->iniPath()); }
    // The number is kept encrypted in sys.ini, so it has to be encoded the way defFactID() decodes
    // it, with the same second argument in both.
    void setDefFactID(const QString& id) {
        ini().writeString(QStringLiteral("DBLINK"), QStringLiteral("DEF_FACTID"),
                          core::Tdm::EncryptIniText(id, {}));
    }
    QString defFactID() const {
        return core::Tdm::DecryptIniText(
            ini().readString(QStringLiteral("DBLINK"), QStringLiteral("DEF_FACTID")), {});
    }

    // Column 0 holds the factory number. Without a current row the result is an empty string,
    // which matches none of the factories.
    static QString selectedFactory(TfrmSysLogin& f) {
        const QModelIndex at = f.dbgrd1->currentIndex();
        return at.isValid() ? f.dbgrd1->displayText(at.row(), 0) : QString();
    }
    // The current cell is set in column 1, which is enough because selectedFactory() uses only its
    // row. A failed ASSERT here leaves this helper, not the calling test.
    static void chooseFactory(TfrmSysLogin& f, const QString& id) {
        for (int r = 0; r < f.dbgrd1->model()->rowCount(); ++r)
            if (f.dbgrd1->displayText(r, 0) == id)
                f.dbgrd1->setCurrentIndex(f.dbgrd1->model()->index(r, 1));
        ASSERT_EQ(selectedFactory(f), id);
    }
    // click() runs the whole login before it returns, so callers can check the result and the
    // messages straight away.
    static void logIn(TfrmSysLogin& f, const QString& userId, const QString& password) {
        f.edtUser->setText(userId);
        f.edtPwd->setText(password);
        f.btnOK->click();
    }
};

TEST_F(LoginTest, ShowSelectsTheRememberedFactoryAndListsTheMonths) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_CloseAccount")));  // only the months seeded here
    seedThisYear();
    // A second year gives 24 months, enough to see the order of the list across a change of year.
    EXPECT_DB(server::seedPeriods(dm->dbcon, QDate::currentDate().year() - 1));
    // The case without a key must come first, because each later case leaves its value in sys.ini.
    // "09" is a factory that does not exist, so the selection falls back to the first one.
    struct Case {
        const char* stored;  // nullptr: no key in sys.ini
        const char* selected;
    } cases[] = {{nullptr, "01"}, {"09", "01"}, {"03", "03"}, {"02", "02"}};
    for (const Case& c : cases) {
        if (c.stored)
            setDefFactID(QString::fromLatin1(c.stored));
        TfrmSysLogin f(*dm);
        f.show();
        // Keeps the stored number even when no factory has it: with "09" this is still "09" while
        // the grid stands on 01.
        EXPECT_EQ(f.LastFactID, c.stored ? QString::fromLatin1(c.stored) : QString()) << c.stored;
        EXPECT_EQ(selectedFactory(f), QString::fromLatin1(c.selected)) << c.stored;
        // The dataset must stand on the same row as the grid, not just look selected on screen.
        EXPECT_EQ(f.qryFact->value(QStringLiteral("factid")).toString(), QString::fromLatin1(c.selected))
            << c.stored;
        EXPECT_EQ(f.dbgrd1->model()->rowCount(), 3);
        // Filled in even though SetUp cleared dm->UserID.
        EXPECT_EQ(f.edtUser->text(), QStringLiteral("0001"));
        EXPECT_TRUE(f.edtPwd->text().isEmpty());
        EXPECT_EQ(f.edtPwd->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f.dtpDate->date(), QDate::currentDate());
        EXPECT_EQ(f.focusWidget(), f.edtUser);
        // Each month appears once, however many factories have it: three factories over two years
        // make 72 rows but 24 entries.
        ASSERT_EQ(
            f.cbxAccount->count(),
            dm->dbcon.scalar(QStringLiteral("select count(distinct cayymm) from SYS_CloseAccount")).toInt());
        // The list is filled but not shown to the user.
        EXPECT_FALSE(f.cbxAccount->isVisible());
        const int year = QDate::currentDate().year();
        // Newest month first: entry 0 is December of this year and entry 23, the last, is January
        // of the year before.
        EXPECT_EQ(f.cbxAccount->itemText(0), QString::number(year) + QStringLiteral("12"));
        EXPECT_EQ(f.cbxAccount->itemText(23), QString::number(year - 1) + QStringLiteral("01"));
        f.btnCancel->click();
        EXPECT_FALSE(dm->ini) << "closing releases the file object";
    }
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(LoginTest, LoginFillsTheStateAndALaterLoginSwitchesTheFactory) {
    seedThisYear();
    // Closing the month for factory 01 alone makes its period differ from the others, so the
    // checks below can tell whose row was used. A closed period does not prevent the login.
    setPeriodClosed(QStringLiteral("01"), QStringLiteral("1"));
    {
        TfrmSysLogin f(*dm);
        f.show();
        // The spaces around the number and the password must be ignored.
        logIn(f, QStringLiteral("  0001 "), QStringLiteral(" ") + kAdmin + QStringLiteral(" "));
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.QuitProgram);
    }
    EXPECT_TRUE(user->messages.empty()) << qPrintable(user->texts().join(QLatin1Char('|')));
    EXPECT_TRUE(dm->LoggedIn);
    EXPECT_EQ(dm->UserID, QStringLiteral("0001"));
    EXPECT_EQ(dm->UserName, QStringLiteral("系统管理员"));
    EXPECT_EQ(dm->RoleID, 1);
    EXPECT_EQ(dm->FactID, QStringLiteral("01"));
    EXPECT_EQ(dm->FactName, QStringLiteral("总部"));
    EXPECT_EQ(dm->CompID, QStringLiteral("01"));
    EXPECT_EQ(dm->FactProp, 1);
    EXPECT_EQ(dm->LogDate, QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    // The first of next month minus one day gives the last day for any month length: from 1
    // February 2027 to 1 March and back to 28 February.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    EXPECT_EQ(dm->Period, thisMonth());
    EXPECT_EQ(dm->PeriodBegin, QDateTime(first, QTime(0, 0)));
    // The end is midnight at the start of the last day, not the end of that day.
    EXPECT_EQ(dm->PeriodEnd, QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0)));
    EXPECT_TRUE(dm->PeriodClosed);
    // A successful login remembers its factory; the next form opens on it.
    EXPECT_EQ(defFactID(), QStringLiteral("01"));

    // A repeated login in a branch plant: its own open period.
    {
        TfrmSysLogin f(*dm);
        f.show();
        EXPECT_EQ(selectedFactory(f), QStringLiteral("01"));
        chooseFactory(f, QStringLiteral("03"));
        logIn(f, QStringLiteral("0001"), kAdmin);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(dm->FactID, QStringLiteral("03"));
    EXPECT_EQ(dm->FactName, QStringLiteral("一分厂"));
    EXPECT_EQ(dm->FactProp, 3);
    // Factory 03 still has its open month, so the closed flag of the first login must have been
    // replaced.
    EXPECT_FALSE(dm->PeriodClosed);
    EXPECT_EQ(defFactID(), QStringLiteral("03"));

    // A factory without a row for the month takes the first factory's row of that month.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_CloseAccount where factid = '02'")));
    {
        TfrmSysLogin f(*dm);
        f.show();
        chooseFactory(f, QStringLiteral("02"));
        logIn(f, QStringLiteral("0001"), kAdmin);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(dm->FactID, QStringLiteral("02"));
    EXPECT_EQ(dm->FactProp, 2);
    EXPECT_EQ(dm->Period, thisMonth());
    // True can only come from factory 01: factory 03 has an open month, and the login before this
    // one left the flag false.
    EXPECT_TRUE(dm->PeriodClosed) << "the row of factory 01";
    EXPECT_EQ(defFactID(), QStringLiteral("02"));
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(LoginTest, RefusalsKeepTheDialogOpenAndTheStateEmpty) {
    seedThisYear();
    // The password is right but the role is blank, which leads past the password check to the
    // refusal for missing rights.
    addUser(QStringLiteral("0007"), core::hashPassword(QStringLiteral("pw7")), QStringLiteral("  "));
    // A wrong password, an empty one and an unknown number all get the same text. The number with
    // quotes in it is looked up as a plain value and so counts as unknown.
    struct Case {
        const char* user;
        QString password;
        const char* message;
    } cases[] = {
        {"0001", QStringLiteral("wrong"), "用户编号或者密码不正确！"},
        {"0001", QString(), "用户编号或者密码不正确！"},
        {"9999", kAdmin, "用户编号或者密码不正确！"},
        {"0001' or '1'='1", kAdmin, "用户编号或者密码不正确！"},
        {"0007", QStringLiteral("pw7"), "您没有该系统任何权限！"},
    };
    for (const Case& c : cases) {
        // Messages pile up from case to case, and the check below expects exactly one.
        user->clear();
        TfrmSysLogin f(*dm);
        f.show();
        logIn(f, QString::fromLatin1(c.user), c.password);
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf8(c.message)}) << c.user;
        EXPECT_TRUE(f.isVisible()) << c.user;
        EXPECT_FALSE(dm->LoggedIn) << c.user;
        EXPECT_TRUE(dm->UserID.isEmpty()) << c.user;
    }
    // None of the refused attempts may have remembered a factory.
    EXPECT_TRUE(defFactID().isEmpty());

    // The system database cannot be reached: the error is shown and the dialog stays.
    {
        user->clear();
        TfrmSysLogin f(*dm);
        f.show();
        // Done after show(), so the form opens normally and the failure falls into the login
        // itself. Closing alone is not the whole setup: the changed database name makes a new
        // connection fail as well.
        dm->conSys.close();
        dm->LinkSysDB = QStringLiteral("nosuchdb");
        logIn(f, QStringLiteral("0001"), kAdmin);
        ASSERT_EQ(user->messages.size(), 1u);
        // Only the start is compared, because the rest of the text depends on the error.
        EXPECT_TRUE(user->messages[0].text.startsWith(QStringLiteral("产生异常:")))
            << qPrintable(user->messages[0].text);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(dm->LoggedIn);
        // The connection is restored because the cases below need the system database again.
        dm->LinkSysDB = settings.sysDb;
        dm->conSys.open(dm->linkSettings());
    }

    // Without a period of this month the period is refused first, whatever the password.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_CloseAccount where cayymm = :m"),
                             {{QStringLiteral("m"), thisMonth()}}));
    // The right and the wrong password get the same period message, which shows that the period is
    // checked before the user. The month was deleted for all factories, so there is no row of the
    // first factory to fall back on either.
    for (const QString& password : {kAdmin, QStringLiteral("wrong")}) {
        user->clear();
        TfrmSysLogin f(*dm);
        f.show();
        logIn(f, QStringLiteral("0001"), password);
        EXPECT_EQ(user->texts(), QStringList{QStringLiteral("您没有选择会计区间！")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(dm->LoggedIn);
    }
}

TEST_F(LoginTest, TypedPasswordLogsInOnceAndIsRewrittenAsAHash) {
    seedThisYear();
    // The column holds the plain text, as if someone had typed the password into the table.
    addUser(QStringLiteral("0002"), QStringLiteral("abc123"), QStringLiteral("2"));
    QString hash;
    {
        TfrmSysLogin f(*dm);
        f.show();
        logIn(f, QStringLiteral("0002"), QStringLiteral("abc123"));
        EXPECT_EQ(f.result(), QDialog::Accepted);
        hash = storedPassword(QStringLiteral("0002"));
        EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << qPrintable(hash);
        // The new hash must fit the same password and already be up to date, otherwise the next
        // login would rewrite it again.
        const core::PasswordCheck check = core::checkPassword(hash, QStringLiteral("abc123"));
        EXPECT_TRUE(check.ok);
        EXPECT_FALSE(check.needsRehash);
    }
    EXPECT_EQ(dm->UserID, QStringLiteral("0002"));
    EXPECT_EQ(dm->UserName, QStringLiteral("张三"));
    EXPECT_EQ(dm->DeptID, QStringLiteral("D1"));
    EXPECT_EQ(dm->RoleID, 2);

    // The hash now answers; a wrong password after the rewrite is refused as before.
    for (const auto& [password, accepted] :
         {std::pair{QStringLiteral("abc123"), true}, std::pair{QStringLiteral("abc12"), false}}) {
        // Each attempt uses a new form, while dm still holds the earlier login. So the form's
        // result is checked here and not dm->LoggedIn.
        TfrmSysLogin f(*dm);
        f.show();
        logIn(f, QStringLiteral("0002"), password);
        EXPECT_EQ(f.result() == QDialog::Accepted, accepted) << qPrintable(password);
    }
    // Argon2 hashes carry a random salt, so a second rewrite would show as a different text even
    // for the same password.
    EXPECT_EQ(storedPassword(QStringLiteral("0002")), hash);
    // One message for three logins: only "abc12" was refused.
    EXPECT_EQ(user->texts(), QStringList{kBadLogin});
    for (const QString& text : user->texts()) EXPECT_FALSE(text.contains(QLatin1String("argon2")));
}

TEST_F(LoginTest, CancelEndsTheProgramOnlyAtTheFirstLogin) {
    seedThisYear();
    {
        TfrmSysLogin f(*dm);
        f.show();
        f.btnCancel->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
        // Nobody is logged in yet, so cancelling has to end the program.
        EXPECT_TRUE(f.QuitProgram);
    }
    {
        TfrmSysLogin f(*dm);
        f.show();
        logIn(f, QStringLiteral("0001"), kAdmin);
        ASSERT_EQ(f.result(), QDialog::Accepted);
    }
    // Remembered to show that the refused attempt below leaves the period of the first login in
    // place.
    const QString period = dm->Period;
    // A repeated login: another factory, a wrong password, then cancel keeps the first login.
    setPeriodClosed(QStringLiteral("03"), QStringLiteral("1"));
    {
        TfrmSysLogin f(*dm);
        f.show();
        chooseFactory(f, QStringLiteral("03"));
        logIn(f, QStringLiteral("0001"), QStringLiteral("wrong"));
        EXPECT_TRUE(f.isVisible());
        f.btnCancel->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
        // With a login already in force, cancelling only closes the dialog.
        EXPECT_FALSE(f.QuitProgram);
    }
    EXPECT_TRUE(dm->LoggedIn);
    EXPECT_EQ(dm->UserID, QStringLiteral("0001"));
    EXPECT_EQ(dm->FactID, QStringLiteral("01"));
    EXPECT_EQ(dm->FactProp, 1);
    EXPECT_EQ(dm->Period, period);
    // Factory 03's month was closed before the refused attempt, so true here would mean that its
    // period had been taken over before the password was checked.
    EXPECT_FALSE(dm->PeriodClosed);
    EXPECT_EQ(defFactID(), QStringLiteral("01"));
}

TEST_F(LoginTest, EnterMovesToThePasswordAndThenLogsIn) {
    seedThisYear();
    TfrmSysLogin f(*dm);
    f.show();
    // The user number is not typed: the test relies on the form opening with 0001 filled in.
    f.edtPwd->setText(kAdmin);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes directly to the field, so the test does not depend on which window is active on
    // the desktop.
    QApplication::sendEvent(f.edtUser, &enter);
    EXPECT_EQ(f.focusWidget(), f.edtPwd);
    // The password is already correct at this point, so a first Enter that logged in at once would
    // be noticed here.
    EXPECT_TRUE(f.isVisible());
    QKeyEvent enterAgain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.edtPwd, &enterAgain);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(dm->LoggedIn);
}

TEST_F(LoginTest, SeededPeriodsCoverEveryFactoryOnceAndKeepExistingRows) {
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_CloseAccount")));  // from an empty list
    const int year = 2027;
    int added = 0;
    EXPECT_DB(added = server::seedPeriods(dm->dbcon, year));
    // Twelve months for each of the three factories.
    EXPECT_EQ(added, 36);
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update SYS_CloseAccount set closed = '1' where cayymm = '202702'")));
    // The second run for the same year finds all 36 rows and must add none. February was closed
    // for all factories in between, and the loop below checks that it still is, so existing rows
    // are not reset either.
    EXPECT_DB(added = server::seedPeriods(dm->dbcon, year));
    EXPECT_EQ(added, 0);
    db::Dataset q(nullptr, &dm->dbcon);
    q.setSQL(QString::fromUtf16(kMonthSql));
    // One long month, one short month and the last of the year. 2027 is not a leap year, so
    // February ends on the 28th.
    struct Month {
        const char* cayymm;
        QDate begin, end;
        const char* closed;
    } months[] = {{"202701", {2027, 1, 1}, {2027, 1, 31}, "0"},
                  {"202702", {2027, 2, 1}, {2027, 2, 28}, "1"},
                  {"202712", {2027, 12, 1}, {2027, 12, 31}, "0"}};
    for (const Month& m : months) {
        // The query is closed and opened again for each month so that it runs with the new
        // parameter.
        q.close();
        q.setParam(QStringLiteral("m"), QString::fromLatin1(m.cayymm));
        EXPECT_DB(q.open());
        // Stops the test if a factory is missing or doubled, since the inner loop steps through
        // exactly three rows.
        ASSERT_EQ(q.recordCount(), 3) << m.cayymm;
        for (const char* factory : {"01", "02", "03"}) {
            EXPECT_EQ(q.value(QStringLiteral("factid")).toString(), QString::fromLatin1(factory));
            EXPECT_EQ(q.value(QStringLiteral("syscode")).toString(), QStringLiteral("MMS"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("bdate")).asDateTime(), QDateTime(m.begin, QTime(0, 0)))
                << m.cayymm;
            EXPECT_EQ(q.fieldByName(QStringLiteral("edate")).asDateTime(), QDateTime(m.end, QTime(0, 0)))
                << m.cayymm;
            EXPECT_EQ(q.value(QStringLiteral("closed")).toString(), QString::fromLatin1(m.closed))
                << m.cayymm;
            q.next();
        }
    }
}

// Builds on the login fixture, so a test can change the password and then log in with it.
class PasswordTest : public LoginTest {
protected:
    // The base SetUp clears the login state, so the user has to be set after it. The password
    // dialog works on dm->UserID and shows it.
    void SetUp() override {
        LoginTest::SetUp();
        dm->LoggedIn = true;
        dm->UserID = QStringLiteral("0001");
    }
    // Fills in the old password and the new one twice, then confirms. The click has been fully
    // handled when this returns.
    static void type(app::TfrmSYSedtPwd& f, const QString& old, const QString& new1, const QString& new2) {
        f.edtoldpsd->setText(old);
        f.edtnewpsd1->setText(new1);
        f.edtnewpsd2->setText(new2);
        f.btn1->click();
    }
};

TEST_F(PasswordTest, RefusalsWriteNothing) {
    const QString before = storedPassword(QStringLiteral("0001"));
    // The first case has the right old password, and the new ones differ only in the case of one
    // letter. In the other two the new passwords agree, so only the old one can be the cause.
    struct Case {
        QString old, new1, new2;
        const char* message;
    } cases[] = {{kAdmin, QStringLiteral("n3w"), QStringLiteral("n3W"), "前后两次新密码输入不同！"},
                 {QStringLiteral("wrong"), QStringLiteral("n3w"), QStringLiteral("n3w"), "原密码不正确！"},
                 {QString(), QStringLiteral("n3w"), QStringLiteral("n3w"), "原密码不正确！"}};
    for (const Case& c : cases) {
        user->clear();
        app::TfrmSYSedtPwd f(*dm);
        f.show();
        EXPECT_EQ(f.lblEmpid->text(), QStringLiteral("0001"));
        type(f, c.old, c.new1, c.new2);
        EXPECT_EQ(user->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(f.isVisible());
    }
    // Has to be read before the connection is closed below.
    EXPECT_EQ(storedPassword(QStringLiteral("0001")), before);

    // A database failure leaves the dialog open and says nothing.
    user->clear();
    app::TfrmSYSedtPwd f(*dm);
    f.show();
    // Closed only after the dialog is open, so the failure happens when the change is confirmed.
    dm->conSys.close();
    type(f, kAdmin, QStringLiteral("n3w"), QStringLiteral("n3w"));
    EXPECT_TRUE(user->messages.empty());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PasswordTest, ChangeStoresANewHashThatChecks) {
    const QString before = storedPassword(QStringLiteral("0001"));
    app::TfrmSYSedtPwd f(*dm);
    f.show();
    // The spaces are placed unevenly on purpose: the first new password has them on both sides,
    // the second has none. The change succeeds only if they are removed before the two are
    // compared and before the old one is checked.
    type(f, QStringLiteral(" ") + kAdmin, QStringLiteral(" n3w-Pass "), QStringLiteral("n3w-Pass"));
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("密码修改成功！")});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const QString after = storedPassword(QStringLiteral("0001"));
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.startsWith(QLatin1String("$argon2id$")));
    // The hash belongs to the password without the spaces, and the old password no longer fits it.
    EXPECT_TRUE(core::checkPassword(after, QStringLiteral("n3w-Pass")).ok);
    EXPECT_FALSE(core::checkPassword(after, kAdmin).ok);

    // The login takes the new password.
    seedThisYear();
    // The periods seeded just before are needed because a login without this month's period is
    // refused before the password is looked at.
    TfrmSysLogin login(*dm);
    login.show();
    logIn(login, QStringLiteral("0001"), QStringLiteral("n3w-Pass"));
    EXPECT_EQ(login.result(), QDialog::Accepted);
}

}  // namespace
