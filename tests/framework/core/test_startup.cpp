// The start-up of the data module, the connection dialog and the reading of sys.ini, run against
// the test's own databases: each start-up builds a data module on the test's folder and a
// sys.ini written there (or none), and the scripted user plays the person at the dialog.
#include "framework/core/UDBlink.h"
#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"
#include "framework/ui/Usplash.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

using namespace torva;

namespace {

// The texts below are compared as whole strings with what the data module shows, so a change of
// one character there, even a dot, must be repeated here.
const QString kException = QStringLiteral("产生异常:");
const QString kSplashNoIni = QStringLiteral("配置文件不存在，请设置连接参数......");
const QString kSplashSysFailed = QStringLiteral("服务器连接失败，请设置连接参数......");
const QString kSplashBiz = QStringLiteral("正在连接业务数据库......");
const QString kSplashParms = QStringLiteral("正在读取系统参数信息......");

// Converts to a UTF-8 std::string because gtest prints that as readable text when a comparison
// fails.
std::string s8(const QString& text) {
    return text.toStdString();
}
std::string s8(const QStringList& list) {
    return list.join(QStringLiteral(" | ")).toStdString();
}

// The five link values, in the order of the dialog's edits.
QStringList linkOf(const db::ConnectionSettings& s) {
    // This order is a contract: 0 server, 1 system database, 2 business database, 3 user, 4
    // password. The helpers and tests below index lists by it, for instance link[4] for the
    // password.
    return {s.server, s.sysDb, s.bizDb, s.user, s.password};
}

core::TfrmDBlink& linkDialog(QDialog& d) {
    // The cast is to a reference, so a dialog of another class throws std::bad_cast instead of
    // handing back a null pointer.
    return dynamic_cast<core::TfrmDBlink&>(d);
}

QStringList editsOf(const core::TfrmDBlink& f) {
    return {f.edtIP->text(), f.edtsys->text(), f.edtBIZ->text(), f.edtUserid->text(), f.edtPwd->text()};
}

// Replaces the text of all five edits and presses nothing; the caller clicks a button afterwards.
// The list must hold five entries, since they are read by index.
void type(core::TfrmDBlink& f, const QStringList& link) {
    f.edtIP->setText(link[0]);
    f.edtsys->setText(link[1]);
    f.edtBIZ->setText(link[2]);
    f.edtUserid->setText(link[3]);
    f.edtPwd->setText(link[4]);
}

// The visible splash, if any.
ui::Tfsplash* visibleSplash() {
    // Qt lists hidden top-level widgets as well, so finding a splash object is not enough; it must
    // also be visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<ui::Tfsplash*>(w); splash && splash->isVisible())
            return splash;
    return nullptr;
}

// Gives each test one data module at a time, held in dm, and helpers that prepare sys.ini and the
// parameter rows. Files and rows must be in place before start(), because the start-up reads them
// while it runs.
class StartupTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Each test starts from its own sys.ini, or from none.
        dm.reset();
        QFile::remove(iniPath());
    }

    QString iniPath() const { return QDir(folder()).filePath(QStringLiteral("sys.ini")); }

    // Destroys the previous module before building the next, so two never exist together. The
    // returned reference is good only until the next newDm() or start().
    core::Tdm& newDm() {
        dm.reset();
        dm = std::make_unique<core::Tdm>(nullptr, iniPath());
        // Takes away the minimum display time of the splash, 2000 ms by default, which tests with
        // several start-ups would otherwise pay each time.
        dm->splashMinimumMs = 0;
        return *dm;
    }

    // Construction alone does not start anything; DataModuleCreate does the work. It may open the
    // modal connection dialog, so a test must register its dialog answer before calling this.
    core::Tdm& start() {
        core::Tdm& d = newDm();
        d.DataModuleCreate();
        return d;
    }

    // What a person types to reach this test's databases; the dialog refuses an empty password,
    // which the embedded databases and a trusting server ignore.
    QStringList goodLink() const {
        QStringList link = linkOf(settings);
        // Trimmed, because the dialog treats a password of blanks like an empty one.
        if (link[4].trimmed().isEmpty())
            link[4] = QStringLiteral("pw");
        return link;
    }

    // A server that cannot be reached on either engine: a missing folder, or a closed port.
    db::ConnectionSettings unreachable() const {
        // Only the server is changed; database names, user and password stay good, so a failure
        // can come from the server alone.
        db::ConnectionSettings s = settings;
        s.server = test::onPostgres() ? QStringLiteral("127.0.0.1:1")
                                      : QDir(folder()).filePath(QStringLiteral("no/such/folder"));
        return s;
    }

    // On a server the name of the database that holds the two schemas is not a dialog value;
    // the installation writes it. A start from a missing sys.ini needs it there as well.
    void writePgDatabase() {
        if (test::onPostgres())
            core::IniFile(iniPath()).writeString(QStringLiteral("DBLINK"), QStringLiteral("PGDATABASE"),
                                                 settings.pgDatabase);
    }

    // The values are enciphered in the file, so each is deciphered before it is compared with
    // typed text. The keys follow the order of linkOf.
    QStringList storedLink() const {
        const core::IniFile ini(iniPath());
        QStringList out;
        for (const char* key : {"IP", "SYSDB", "BIZDB", "SA", "PWD"})
            out << core::decryptIniText(ini.readString(QStringLiteral("DBLINK"), QString::fromLatin1(key)),
                                        {});
        return out;
    }

    // Uses a connection of its own, so it works while dm is null and needs no open connection in
    // the data module.
    void sysExec(const QString& sql, const db::Params& params = {}) {
        db::Connection sys(db::Database::System);
        sys.open(settings);
        sys.exec(sql, params);
    }

    // Sets the parameter's value (the column pUseVal names), or removes its row.
    void setParm(const QString& name, const std::optional<QString>& value, int useVal = 1) {
        if (!value) {
            sysExec(QStringLiteral("delete from SYS_Parm where pEnName = :n"), {{QStringLiteral("n"), name}});
            return;
        }
        // Another column holds something else, so only the one named can give the value.
        const QString other = useVal == 1 ? QStringLiteral("pValue2") : QStringLiteral("pValue1");
        // %2 stands twice and both places get useVal. For useVal 4 this gives pValue1 = 'x',
        // pValue4 = :v, pUseVal = 4; for useVal 1 it gives pValue2 = 'x', pValue1 = :v, pUseVal =
        // 1. Names of columns cannot be bound as parameters, so they are put into the text, while
        // the value and the row name are bound.
        sysExec(QStringLiteral("update SYS_Parm set %1 = 'x', pValue%2 = :v, pUseVal = %2 where pEnName = :n")
                    .arg(other)
                    .arg(useVal),
                {{QStringLiteral("v"), *value}, {QStringLiteral("n"), name}});
    }

    // Every message shown was a warning with "产生异常:" and the server's message; there were count.
    void expectExceptionWarnings(size_t count) {
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_EQ(user->messages.size(), count) << s8(user->texts());
        for (const auto& m : user->messages) {
            EXPECT_EQ(m.kind, ui::MsgKind::Warning);
            EXPECT_TRUE(m.text.startsWith(kException)) << s8(m.text);
            EXPECT_GT(m.text.size(), kException.size()) << "no server message";
        }
    }

    // Needed between cases that share one test, so that counts of messages and dialogs start again
    // from zero.
    void resetUser() {
        user->clear();
        user->dialogsShown.clear();
    }
};

TEST_F(StartupTest, StartsFromSysIniAndCachesTheSeededParameters) {
    writeSysIni(settings);
    core::Tdm& d = start();
    EXPECT_TRUE(d.StartOK);
    EXPECT_TRUE(d.conSys.isOpen());
    EXPECT_TRUE(d.dbcon.isOpen());
    EXPECT_EQ(s8(QStringList{d.LinkIP, d.LinkSysDB, d.LinkBizDB, d.LinkUser, d.LinkPassword}),
              s8(linkOf(settings)));
    EXPECT_TRUE(user->messages.empty()) << s8(user->texts());
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    // The module remembers the last text after the splash has gone, so the final step reached can
    // be checked even though no splash is visible.
    EXPECT_EQ(s8(d.lastSplashText()), s8(kSplashParms));
    EXPECT_EQ(visibleSplash(), nullptr) << "the splash outlives the start-up";

    // The seed: 询价单, 请购单 and 采购单 need an audit, batch numbers by rule 3, all else off.
    EXPECT_FALSE(d.DV_Integer);
    EXPECT_FALSE(d.DM_Store_Enable);
    EXPECT_TRUE(d.DM_XJD_SH);
    EXPECT_TRUE(d.DM_QGD_SH);
    EXPECT_TRUE(d.Dm_CGD_SH);
    EXPECT_FALSE(d.DM_YXFKC);
    EXPECT_FALSE(d.DM_BatchNumber_Auto);
    EXPECT_EQ(d.DM_BatchNumber_Type, 3);
    EXPECT_FALSE(d.SD_CHILD_FACT);
}

// Turns on one switch at a time and checks all eight fields, so two fields swapped in the reading
// would show up. That is eight start-ups and 64 field checks.
TEST_F(StartupTest, EachSwitchParameterReachesItsOwnField) {
    struct Switch {
        const char* name;
        bool core::Tdm::*field;
    };
    const Switch switches[] = {
        {"DV_Integer", &core::Tdm::DV_Integer},
        {"DM_Store_Enable", &core::Tdm::DM_Store_Enable},
        {"DM_XJD_SH", &core::Tdm::DM_XJD_SH},
        {"DM_QGD_SH", &core::Tdm::DM_QGD_SH},
        {"Dm_CGD_SH", &core::Tdm::Dm_CGD_SH},
        {"DM_YXFKC", &core::Tdm::DM_YXFKC},
        {"DM_BatchNumber_Auto", &core::Tdm::DM_BatchNumber_Auto},
        {"SD_CHILD_FACT", &core::Tdm::SD_CHILD_FACT},
    };
    writeSysIni(settings);
    // The seed has three switches on, so all are set to 0 first; otherwise those three would be
    // true in every round.
    for (const Switch& s : switches) setParm(QString::fromLatin1(s.name), QStringLiteral("0"));
    for (const Switch& on : switches) {
        SCOPED_TRACE(on.name);
        // Through another value column, so the column pUseVal names is the one read.
        setParm(QString::fromLatin1(on.name), QStringLiteral("1"), 4);
        core::Tdm& d = start();
        ASSERT_TRUE(d.StartOK);
        // Compares addresses within the one array, so exactly one entry, the switch now on, is
        // expected to be true.
        for (const Switch& s : switches) EXPECT_EQ(d.*s.field, &s == &on) << s.name;
        // Goes back through the first value column. The fourth still holds 1, but pUseVal no
        // longer names it, so the next round reads 0.
        setParm(QString::fromLatin1(on.name), QStringLiteral("0"));
    }
}

TEST_F(StartupTest, BatchNumberTypeOutsideOneToFiveBecomesThree) {
    // 1 and 5 are the ends of the valid range, 0 and 6 lie just outside it. The others cover a
    // negative number, text that is no number and a row that does not exist.
    const struct {
        std::optional<QString> stored;
        int expected;
    } cases[] = {
        {QStringLiteral("5"), 5}, {QStringLiteral("1"), 1},  {QStringLiteral("0"), 3},
        {QStringLiteral("6"), 3}, {QStringLiteral("-2"), 3}, {QStringLiteral("abc"), 3},
        {std::nullopt, 3},
    };
    writeSysIni(settings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? s8(*c.stored) : std::string("missing"));
        // The missing case must stay last: it deletes the row, and setParm only updates, so a
        // later case would find nothing to change.
        setParm(QStringLiteral("DM_BatchNumber_Type"), c.stored);
        core::Tdm& d = start();
        EXPECT_TRUE(d.StartOK);
        EXPECT_EQ(d.DM_BatchNumber_Type, c.expected);
        // Messages are not cleared between the cases, so this holds only if no start so far has
        // warned, not even for "abc".
        EXPECT_TRUE(user->messages.empty()) << s8(user->texts());
    }
}

TEST_F(StartupTest, ReadParmTakesTheColumnThatPUseValNames) {
    // A module that is already connected is enough here; the readers are called directly, without
    // a start-up.
    dm = connectedDm();
    setParm(QStringLiteral("DM_YXFKC"), QStringLiteral("1"), 9);
    // The blanks around the number are deliberate: the integer reader must still give 42.
    setParm(QStringLiteral("DM_BatchNumber_Type"), QStringLiteral(" 42 "), 2);
    setParm(QStringLiteral("DV_Integer"), QStringLiteral("abc"), 3);
    setParm(QStringLiteral("SD_CHILD_FACT"), QStringLiteral("2"));

    EXPECT_TRUE(core::ReadParmBool(QStringLiteral("DM_YXFKC")));
    EXPECT_FALSE(core::ReadParmBool(QStringLiteral("SD_CHILD_FACT")));  // only "1" is on
    EXPECT_FALSE(core::ReadParmBool(QStringLiteral("no_such_parm")));
    EXPECT_EQ(core::ReadParmInt(QStringLiteral("DM_BatchNumber_Type")), 42);
    EXPECT_EQ(core::ReadParmInt(QStringLiteral("no_such_parm")), 0);
    // A missing row reads as 0, but a stored text that is no number throws. The start-up
    // nevertheless turns "abc" into its default for the batch number type.
    EXPECT_THROW(core::ReadParmInt(QStringLiteral("DV_Integer")), db::DbError);
    EXPECT_EQ(s8(core::ReadParmStr(QStringLiteral("DV_Integer"))), "abc");
    EXPECT_EQ(s8(core::ReadParmStr(QStringLiteral("no_such_parm"))), "");

    // The rows are still there, yet with this connection closed the readers quietly return false
    // and 0 instead of throwing.
    dm->dbcon.close();
    EXPECT_FALSE(core::ReadParmBool(QStringLiteral("DM_YXFKC")));
    EXPECT_EQ(core::ReadParmInt(QStringLiteral("DM_BatchNumber_Type")), 0);
}

TEST_F(StartupTest, SplashStaysTwoSecondsFromTheStart) {
    writeSysIni(settings);
    // Built directly and not through newDm(), which would set the minimum display time to 0.
    dm = std::make_unique<core::Tdm>(nullptr, iniPath());
    EXPECT_EQ(dm->splashMinimumMs, 2000);
    QElapsedTimer timer;
    timer.start();
    dm->DataModuleCreate();
    // Taken straight after the start-up, so the time of the checks below is not counted.
    const qint64 elapsed = timer.elapsed();
    EXPECT_TRUE(dm->StartOK);
    EXPECT_GE(elapsed, 2000);
    // A wide upper limit: it catches a start-up that hangs without failing on a slow machine.
    EXPECT_LT(elapsed, 10000);
}

TEST_F(StartupTest, MissingSysIniAsksForTheLinkAndStartsWithIt) {
    QStringList shownEdits;
    QString splashAtDialog;
    // Registered before start(), since the dialog runs inside the start-up and its answer is
    // needed before start() returns. The captured locals carry what was seen there out to the
    // checks.
    user->onDialog(QStringLiteral("frmDBlink"), [&](QDialog& dialog) {
        auto& f = linkDialog(dialog);
        shownEdits = editsOf(f);
        const ui::Tfsplash* splash = visibleSplash();
        // The splash is looked up while the dialog is open, as it is hidden again by the time
        // start() returns.
        splashAtDialog = splash ? splash->text() : QStringLiteral("(no splash)");
        type(f, goodLink());
        writePgDatabase();
        f.btnOK->click();
    });
    core::Tdm& d = start();
    // With no file, the two database names are filled in with defaults, while server, user and
    // password stay empty.
    EXPECT_EQ(s8(shownEdits), s8(QStringList{{}, QStringLiteral("REZOZO"), QStringLiteral("ZIVIR"), {}, {}}));
    EXPECT_EQ(s8(splashAtDialog), s8(kSplashNoIni));
    EXPECT_EQ(s8(user->dialogsShown), "frmDBlink");
    EXPECT_EQ(s8(storedLink()), s8(goodLink()));
    EXPECT_TRUE(d.StartOK);
    EXPECT_TRUE(d.conSys.isOpen());
    EXPECT_TRUE(d.dbcon.isOpen());
    EXPECT_TRUE(user->messages.empty()) << s8(user->texts());
    EXPECT_EQ(s8(d.lastSplashText()), s8(kSplashParms));
    // This parameter is on in the seed, so true proves that the parameters were read after the
    // dialog and not merely left at false.
    EXPECT_TRUE(d.DM_XJD_SH);
}

TEST_F(StartupTest, MissingSysIniAndCancelStopsBeforeAnyConnection) {
    user->onDialog(QStringLiteral("frmDBlink"),
                   [](QDialog& dialog) { linkDialog(dialog).btnCancel->click(); });
    core::Tdm& d = start();
    EXPECT_EQ(s8(user->dialogsShown), "frmDBlink");
    EXPECT_FALSE(d.StartOK);
    EXPECT_FALSE(d.conSys.isOpen());
    EXPECT_FALSE(d.dbcon.isOpen());
    EXPECT_TRUE(user->messages.empty()) << s8(user->texts());
    // Cancel must leave no file behind, so the next start would ask again.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    EXPECT_EQ(s8(d.lastSplashText()), s8(kSplashNoIni));
}

// Crosses two kinds of broken server value with three answers at the dialog. In every case the
// dialog appears once: a second failure ends the start-up instead of asking again.
TEST_F(StartupTest, FailedSystemConnectionShowsTheErrorAndAsksOnce) {
    enum class Reply { Fix, KeepBad, Cancel };
    enum class Bad { Server, NotHex };
    const struct {
        Bad bad;
        Reply reply;
    } cases[] = {
        {Bad::Server, Reply::Fix}, {Bad::Server, Reply::KeepBad}, {Bad::Server, Reply::Cancel},
        {Bad::NotHex, Reply::Fix}, {Bad::NotHex, Reply::KeepBad}, {Bad::NotHex, Reply::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bad " << int(c.bad) << ", reply " << int(c.reply));
        resetUser();
        // The previous case may have stored a good link through the dialog, so the file is removed
        // before the broken one is written.
        QFile::remove(iniPath());
        QString badIp;
        if (c.bad == Bad::Server) {
            writeSysIni(unreachable());
            badIp = unreachable().server;
        } else {
            // Edited by hand: deciphers to an empty server, the embedded data folder, which is missing.
            writeSysIni(settings);
            core::IniFile(iniPath()).writeString(QStringLiteral("DBLINK"), QStringLiteral("IP"),
                                                 QStringLiteral("not hex!"));
        }

        size_t messagesAtDialog = 0;
        QStringList shownEdits;
        QString splashAtDialog;
        user->onDialog(QStringLiteral("frmDBlink"), [&](QDialog& dialog) {
            auto& f = linkDialog(dialog);
            messagesAtDialog = user->messages.size();
            shownEdits = editsOf(f);
            // Reads through the fixture's dm because d is not bound until start() returns; newDm()
            // has set dm before the start-up begins.
            splashAtDialog = dm->lastSplashText();
            if (c.reply == Reply::Cancel) {
                f.btnCancel->click();
                return;
            }
            // KeepBad sends back what the dialog showed, so the second attempt fails in the same
            // way as the first.
            QStringList link = editsOf(f);
            if (c.reply == Reply::Fix)
                link = goodLink();
            // A blank password would be refused with an extra warning and leave the dialog open,
            // which would upset the message counts below.
            if (link[4].trimmed().isEmpty())
                link[4] = QStringLiteral("pw");
            type(f, link);
            f.btnOK->click();
        });
        core::Tdm& d = start();

        EXPECT_EQ(s8(user->dialogsShown), "frmDBlink");
        EXPECT_EQ(messagesAtDialog, 1u) << "the error comes before the dialog";
        EXPECT_EQ(s8(splashAtDialog), s8(kSplashSysFailed));
        // Guards the index on the next line: the list is empty if the dialog never opened.
        ASSERT_EQ(shownEdits.size(), 5);
        EXPECT_EQ(s8(shownEdits[0]), s8(badIp)) << "the dialog shows the link that failed";
        switch (c.reply) {
            case Reply::Fix:
                expectExceptionWarnings(1);
                EXPECT_TRUE(d.StartOK);
                EXPECT_TRUE(d.conSys.isOpen());
                EXPECT_TRUE(d.dbcon.isOpen());
                EXPECT_EQ(s8(d.LinkIP), s8(settings.server));
                EXPECT_EQ(s8(d.lastSplashText()), s8(kSplashParms));
                EXPECT_TRUE(d.DM_XJD_SH);
                break;
            case Reply::KeepBad:
                // One warning for the first attempt and one for the retry with the unchanged link.
                expectExceptionWarnings(2);
                EXPECT_FALSE(d.StartOK);
                EXPECT_FALSE(d.conSys.isOpen());
                EXPECT_FALSE(d.dbcon.isOpen());
                break;
            case Reply::Cancel:
                expectExceptionWarnings(1);
                EXPECT_FALSE(d.StartOK);
                EXPECT_FALSE(d.conSys.isOpen());
                EXPECT_FALSE(d.dbcon.isOpen());
                break;
        }
    }
}

TEST_F(StartupTest, FailedBusinessConnectionStopsWithoutTheDialog) {
    db::ConnectionSettings s = settings;
    // The system link stays good, so the start-up passes its first connection and fails at the
    // second.
    s.bizDb = QStringLiteral("nosuchdb");
    writeSysIni(s);
    core::Tdm& d = start();
    EXPECT_TRUE(user->dialogsShown.isEmpty()) << s8(user->dialogsShown);
    expectExceptionWarnings(1);
    EXPECT_FALSE(d.StartOK);
    // The first connection stays open after the failure; only StartOK tells that the start-up did
    // not finish.
    EXPECT_TRUE(d.conSys.isOpen());
    EXPECT_FALSE(d.dbcon.isOpen());
    EXPECT_EQ(s8(d.lastSplashText()), s8(kSplashBiz));
    // The seed has this parameter on, so false means the start-up stopped before reading it.
    EXPECT_FALSE(d.DM_XJD_SH) << "the parameters are read after a failed start";
}

TEST_F(StartupTest, DialogShowsTheLinkAndCancelWritesNothing) {
    // Empty database names are shown as their defaults and given ones as they are; the other three
    // edits show the field unchanged, even when it is empty.
    const struct {
        QStringList link;
        QStringList shown;
    } cases[] = {
        {{QStringLiteral("srv:5433"), {}, {}, QStringLiteral("sa"), QStringLiteral("pw")},
         {QStringLiteral("srv:5433"), QStringLiteral("REZOZO"), QStringLiteral("ZIVIR"), QStringLiteral("sa"),
          QStringLiteral("pw")}},
        {{{}, QStringLiteral("SYS2"), QStringLiteral("BIZ2"), {}, {}},
         {{}, QStringLiteral("SYS2"), QStringLiteral("BIZ2"), {}, {}}},
    };
    writeSysIni(settings);
    const QStringList before = storedLink();
    for (const auto& c : cases) {
        SCOPED_TRACE(s8(c.link));
        core::Tdm& d = newDm();
        d.LinkIP = c.link[0];
        d.LinkSysDB = c.link[1];
        d.LinkBizDB = c.link[2];
        d.LinkUser = c.link[3];
        d.LinkPassword = c.link[4];
        QStringList shown;
        user->onDialog(QStringLiteral("frmDBlink"), [&](QDialog& dialog) {
            auto& f = linkDialog(dialog);
            shown = editsOf(f);
            // These differ from the stored link in every field, so a write on Cancel could not go
            // unnoticed.
            type(f, {QStringLiteral("other"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("u"),
                     QStringLiteral("p")});
            f.btnCancel->click();
        });
        core::TfrmDBlink dialog(d);
        EXPECT_EQ(ui::runModal(dialog), QDialog::Rejected);
        EXPECT_EQ(s8(shown), s8(c.shown));
        EXPECT_FALSE(dialog.Confirmed);
        EXPECT_EQ(s8(storedLink()), s8(before));
    }
    EXPECT_TRUE(user->messages.empty()) << s8(user->texts());
}

TEST_F(StartupTest, DialogOkNeedsAPasswordAndStoresTheValuesAsTyped) {
    // The blanks in user and password check that nothing is trimmed on the way to the file,
    // although the test for an empty password ignores blanks.
    const QStringList typed{settings.server, settings.sysDb, settings.bizDb, QStringLiteral("sa  "),
                            QStringLiteral(" p w ")};
    core::Tdm& d = newDm();
    // Each starts at the opposite of the expected value, so the checks fail if the dialog answer
    // never runs.
    bool visibleAfterRefusal = false, confirmedAfterRefusal = true, iniAfterRefusal = true;
    QStringList messagesAfterRefusal;
    user->onDialog(QStringLiteral("frmDBlink"), [&](QDialog& dialog) {
        auto& f = linkDialog(dialog);
        type(f, typed);
        f.edtPwd->setText(QStringLiteral("   "));
        f.btnOK->click();
        // click() runs the button's handler before it returns, so the state seen here is already
        // the result of the refusal.
        visibleAfterRefusal = f.isVisible();
        confirmedAfterRefusal = f.Confirmed;
        iniAfterRefusal = QFileInfo::exists(iniPath());
        messagesAfterRefusal = user->texts();
        f.edtPwd->setText(typed[4]);
        f.btnOK->click();
    });
    core::TfrmDBlink dialog(d);
    EXPECT_EQ(ui::runModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(visibleAfterRefusal) << "a blank password closes the dialog";
    EXPECT_FALSE(confirmedAfterRefusal);
    EXPECT_FALSE(iniAfterRefusal) << "a blank password was written";
    EXPECT_EQ(s8(messagesAfterRefusal), "密码不能为空!");
    // One message in all: the refusal. The second OK stores the values and closes without a word.
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].kind, ui::MsgKind::Warning);
    EXPECT_TRUE(dialog.Confirmed);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s8(storedLink()), s8(typed));

    // Read back by a new data module, blanks and all.
    core::Tdm& reread = newDm();
    // Fills the link fields from sys.ini without a start-up, so no connection is needed for the
    // comparison.
    reread.ReadSettings();
    EXPECT_EQ(s8(QStringList{reread.LinkIP, reread.LinkSysDB, reread.LinkBizDB, reread.LinkUser,
                             reread.LinkPassword}),
              s8(typed));
}

TEST_F(StartupTest, DialogTestTriesTheSystemDatabaseAndWritesNothing) {
    const QString ok = QStringLiteral("测试连接成功!");
    const QString failed = QStringLiteral("测试连接失败，请重新设置!");
    const QStringList good = goodLink();
    QStringList badSys = good, badBiz = good, badServer = good;
    badSys[1] = QStringLiteral("nosuchdb");
    badBiz[2] = QStringLiteral("nosuchdb");
    badServer[0] = unreachable().server;
    const struct {
        const char* name;
        QStringList link;
        ui::MsgKind kind;
        QString text;
    } cases[] = {
        {"good", good, ui::MsgKind::Information, ok},
        {"business name is not tried", badBiz, ui::MsgKind::Information, ok},
        {"wrong system name", badSys, ui::MsgKind::Warning, failed},
        {"wrong server", badServer, ui::MsgKind::Warning, failed},
    };
    core::Tdm& d = newDm();
    // Set by hand because this module has read no sys.ini; on a server the connection needs it and
    // the dialog has no edit for it.
    d.PgDatabase = settings.pgDatabase;
    bool stayedOpen = true;
    user->onDialog(QStringLiteral("frmDBlink"), [&](QDialog& dialog) {
        auto& f = linkDialog(dialog);
        for (const auto& c : cases) {
            type(f, c.link);
            f.btnTest->click();
            // Gathers all rounds: once the dialog has closed after a test, the result stays false.
            stayedOpen = stayedOpen && f.isVisible();
        }
        f.btnCancel->click();
    });
    core::TfrmDBlink dialog(d);
    ui::runModal(dialog);
    EXPECT_TRUE(stayedOpen);
    // One message per click, in the order of the cases. The loop below pairs them by index, so the
    // counts must agree first.
    ASSERT_EQ(user->messages.size(), std::size(cases)) << s8(user->texts());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(user->messages[i].kind, cases[i].kind);
        EXPECT_EQ(s8(user->messages[i].text), s8(cases[i].text));
    }
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    EXPECT_FALSE(dialog.Confirmed);
}

TEST_F(StartupTest, ReadSettingsTakesStoredColoursAndFallsBackToDefaults) {
    struct Colour {
        const char* key;
        // A pointer to member names the style that belongs to each key, so one loop can set and
        // check all six.
        ui::GridStyle ui::GridStyleSheet::*style;
        int defaultColor;
    };
    const Colour colours[] = {
        {"ClTitle", &ui::GridStyleSheet::styheader, 13882071},
        {"clOdd", &ui::GridStyleSheet::styOdd, 15196371},
        {"clContent", &ui::GridStyleSheet::stycontent, 0xFFFFFF},
        {"clSelect", &ui::GridStyleSheet::stySelect, 0x00FFFF},
        {"clSummary", &ui::GridStyleSheet::stySummary, 16744703},
        {"clEdit", &ui::GridStyleSheet::styEnter, 0xFFFFFF},
    };
    enum class File { Missing, NoColour, Stored };
    const struct {
        File file;
        // Expected colour per key; nullopt: the default.
        std::optional<int> expected[6];
        QString menuStyle;
    } cases[] = {
        {File::Missing, {}, QStringLiteral("树形")},
        {File::NoColour, {}, QStringLiteral("树形")},
        {File::Stored,
         {0x00112233, 0x0000FF, std::nullopt, 0x00ABCDEF, std::nullopt, 0x00FF00},
         QStringLiteral("平铺")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.file));
        QFile::remove(iniPath());
        if (c.file != File::Missing)
            writeSysIni(settings);
        if (c.file == File::Stored) {
            core::IniFile ini(iniPath());
            const QString section = QStringLiteral("COLOR");
            ini.writeString(section, QStringLiteral("ClTitle"), QStringLiteral("$00112233"));
            // Named colours are accepted besides $ numbers. Red sits in the low byte, so clRed
            // becomes 0x0000FF and clLime 0x00FF00.
            ini.writeString(section, QStringLiteral("clOdd"), QStringLiteral("clRed"));
            ini.writeString(section, QStringLiteral("clContent"), QStringLiteral("not a colour"));
            ini.writeString(section, QStringLiteral("clSelect"), QStringLiteral("$00ABCDEF"));
            ini.writeString(section, QStringLiteral("clEdit"), QStringLiteral("clLime"));
            ini.writeString(QStringLiteral("OPER"), QStringLiteral("STYMENU"), QStringLiteral("平铺"));
        }
        core::Tdm& d = newDm();
        // Colours left from an earlier reading must not survive.
        for (const Colour& col : colours) (d.sty1.*col.style).color = 0x123456;
        // Every style holds 0x123456 before this call, so a key that is missing or unreadable must
        // be set to its default actively, not just skipped.
        d.ReadSettings();
        for (size_t i = 0; i < std::size(colours); ++i)
            EXPECT_EQ((d.sty1.*colours[i].style).color, c.expected[i].value_or(colours[i].defaultColor))
                << colours[i].key;
        EXPECT_EQ(s8(d.MenuStyle), s8(c.menuStyle));
    }
}

}  // namespace
