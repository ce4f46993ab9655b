// Menu, users, roles and rights, the level flags, pick lists, audit workflows, and backup and
// restore, on the real databases of both engines.
#include "admin/UDBbackUp.h"
#include "admin/UPubAuditSet.h"
#include "admin/URolePermissions.h"
#include "admin/USysDownList.h"
#include "admin/USysMenu.h"
#include "admin/USysUser.h"
#include "admin/USysUserMenu.h"
#include "admin/dbbackup.h"
#include "framework/core/passwords.h"
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/report/reporttemplate.h"
#include "framework/ui/dbnavigator.h"
#include "server/server.h"
#include "tests/support/menuscreen.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>

using namespace torva;

namespace {

// A small menu branch four levels deep and one employee list.
constexpr char16_t kMenuRows[] =
    uR"(insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, azxt, azxs, azxc, showt, shows, showc) values
  (90, '测试一级', 0, 90, '', 1, '1', '1', '1', '1', '1', '1', '1'),
  (91, '测试二级', 90, 1, '', 1, '1', '1', '1', '1', '1', '1', '1'),
  (92, '测试三级', 91, 1, '', 1, '1', '1', '1', '1', '1', '1', '1'),
  (93, '测试四级', 92, 1, 'TfrmSysDownList', 1000, '1', '1', '1', '1', '1', '1', '1');)";
// E01 is employed and has every contact field, so a pick can be checked field by field. E02 has
// onoff '0' and is expected to be missing from the pick. E0123456789X is employed but 12
// characters long, which is wider than a user number may be.
constexpr char16_t kEmployees[] =
    uR"(insert into hr_employee (compid, empid, empname, deptid, sex, tel, email, onoff) values
  ('01', 'E01', '林一', '02', '女', '13800000001', 'lin@example.com', '1'),
  ('01', 'E02', '林二', '02', '男', '13800000002', '', '0'),
  ('01', 'E0123456789X', '林长', '02', '男', '', '', '1');)";

// Reads one column over all records by index, in record order, without locating a row. A field the
// dataset doesn't have gives a negative index, which stops the loop at once and returns an empty
// list.
QStringList columnValues(db::Dataset& d, const QString& field) {
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
    return out;
}

// Fixture for the screen tests. It relies on DbTest for the data module dm, the scripted user that
// answers dialogs and collects messages, the connection settings and a working folder.
class RightsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
    }
    // The hand-over record and the tool folder are reached through references to state that lives
    // longer than one test. They are reset here so that, for example, a tool folder set by one
    // test isn't used by the next.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        admin::backup::toolFolder().clear();
        DbTest::TearDown();
    }

    // Reads one value from the system database through dm's own connection, so it shows what is
    // stored, not what a form holds in memory. If the query throws, v stays an empty QVariant,
    // which converts to 0 or empty text; the error itself is reported by EXPECT_DB.
    QVariant sysValue(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->conSys.scalar(sql, params));
        return v;
    }
    // Same as sysValue, but for the business database, where the pick lists, workflow steps and
    // factories are stored.
    QVariant bizValue(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }

    // The screen of a menu row, made as the main window makes it.
    template <class Screen>
    std::unique_ptr<Screen> open(const QString& menuText) {
        return test::openMenuScreen<Screen>(*dm, menuText, {true, true, true, false, false, false});
    }

    // The QFile is destroyed on return, which flushes and closes it, so the caller can hand the
    // path to a form straight away. An existing file of that name is replaced.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(folder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// First checks the values a fresh database has, then blanks them to imitate older rows, runs the
// upgrade and expects the columns to be filled again from the menu tree and the user list.
TEST_F(RightsTest, UpgradeFillsTheNewColumnsOfExistingRows) {
    EXPECT_EQ(sysValue(QStringLiteral("select Description from SYS_Roles where RoleID = 1")).toString(),
              QStringLiteral("系统管理员"));
    EXPECT_EQ(sysValue(QStringLiteral(
                           "select treeCaption from SYS_RolePermissions where RoleID = 1 and treeID = 1201"))
                  .toString(),
              QStringLiteral("菜单管理"));
    // Rows as an older build left them.
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("update SYS_RolePermissions set PID = null, treeCaption = null")));
    EXPECT_DB(dm->conSys.exec(QStringLiteral("update SYS_users set ID = null")));
    // This row gives no ID, so together with the update above both users lack one. The upgrade is
    // expected to number them 1 for 0001 and 2 for 0002.
    EXPECT_DB(dm->conSys.exec(
        QStringLiteral("insert into SYS_users (userid, Username, roleid) values ('0002', '乙', '1')")));
    server::BuildOptions options;
    options.versionText = QStringLiteral(TORVA_VERSION_TEXT);
    EXPECT_DB(server::upgradeDatabases(settings, options));
    EXPECT_EQ(
        sysValue(QStringLiteral(
                     "select count(*) from SYS_RolePermissions where PID is null or treeCaption is null"))
            .toInt(),
        0);
    // The count above only shows that no gaps are left. This one shows that the value is right:
    // node 1201 gets the number of its parent in the menu, 1200.
    EXPECT_EQ(
        sysValue(QStringLiteral("select PID from SYS_RolePermissions where RoleID = 1 and treeID = 1201"))
            .toInt(),
        1200);
    EXPECT_EQ(sysValue(QStringLiteral("select ID from SYS_users where userid = '0001'")).toInt(), 1);
    EXPECT_EQ(sysValue(QStringLiteral("select ID from SYS_users where userid = '0002'")).toInt(), 2);
}

// sys_CreatePermissionList brings the rights of one role in line with the menu. Afterwards there
// must be one row for each S_Tree node: known nodes keep their ticks, new nodes start without any,
// and rows whose node no longer exists are dropped.
TEST_F(RightsTest, PermissionListAddsKeepsAndDropsRows) {
    EXPECT_DB(dm->conSys.execScript(QString::fromUtf16(kMenuRows)));
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("insert into SYS_Roles (RoleID, Description) values (7, '质检员')")));
    // Two rows that need opposite treatment. Node 93 exists but carries an outdated parent 1 and
    // an old caption, while 999999 has no node in S_Tree.
    EXPECT_DB(dm->conSys.exec(QStringLiteral(
        "insert into SYS_RolePermissions (RoleID, treeID, PID, treeCaption, fquery, fadd, fedit, fdelete, "
        "ftoexcel, fprint, faudit) "
        "values (7, 93, 1, '旧名', 1, 1, 0, 0, 1, 0, 1), (7, 999999, 0, '已删节点', 1, 1, 1, 1, 1, 1, 1)")));
    // The lambda doesn't catch anything itself, so the same call serves both the runs wrapped in
    // EXPECT_DB and the try block at the end, which needs to see the DbError.
    const auto run = [&](int role) {
        db::StoredProc proc(dm->conSys, QStringLiteral("sys_CreatePermissionList"));
        proc.addParam(QStringLiteral("@roleid"), db::ParamType::Integer, 0, db::ParamDir::Input, role);
        proc.execute();
    };
    EXPECT_DB(run(7));
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_RolePermissions where RoleID = 7")).toInt(),
              sysValue(QStringLiteral("select count(*) from S_Tree")).toInt());
    db::ResultSet kept;
    EXPECT_DB(kept = dm->conSys.select(QStringLiteral(
                  "select PID, treeCaption, fquery, fadd, fedit, ftoexcel, faudit from SYS_RolePermissions "
                  "where RoleID = 7 and treeID = 93")));
    ASSERT_EQ(kept.rows.size(), 1u);
    // Parent and caption are refreshed from the menu: PID goes from 1 to 92 and the old name
    // becomes the node's present text.
    EXPECT_EQ(kept.rows[0][0].toInt(), 92);
    EXPECT_EQ(kept.rows[0][1].toString(), QStringLiteral("测试四级"));
    // The ticks are the part an administrator has set, so they must come through unchanged. The
    // row was inserted with query 1, add 1, edit 0, export 1 and audit 1, and the same five values
    // are expected here.
    EXPECT_EQ((QList<int>{kept.rows[0][2].toInt(), kept.rows[0][3].toInt(), kept.rows[0][4].toInt(),
                          kept.rows[0][5].toInt(), kept.rows[0][6].toInt()}),
              (QList<int>{1, 1, 0, 1, 1}));
    EXPECT_EQ(sysValue(QStringLiteral(
                           "select count(*) from SYS_RolePermissions where RoleID = 7 and treeID = 999999"))
                  .toInt(),
              0);
    // Node 91 had no row for this role before the run. Its new row must grant nothing, so the
    // seven flags add up to 0.
    EXPECT_EQ(sysValue(QStringLiteral("select fquery + fadd + fedit + fdelete + ftoexcel + fprint + faudit "
                                      "from SYS_RolePermissions where RoleID = 7 and treeID = 91"))
                  .toInt(),
              0);
    // Other roles are left alone; an unknown role is refused.
    EXPECT_EQ(
        sysValue(QStringLiteral("select count(*) from SYS_RolePermissions where RoleID = 1 and treeID = 90"))
            .toInt(),
        0);
    // ADD_FAILURE is reached only if run returns normally. The refusal must arrive as a DbError
    // whose text names the role number that was passed in.
    try {
        run(42);
        ADD_FAILURE() << "an unknown role was taken";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("角色 42 不存在"));
    }
}

TEST_F(RightsTest, MenuEditorNumbersDeletesAndSwitchesNodes) {
    EXPECT_DB(dm->conSys.execScript(QString::fromUtf16(kMenuRows)));
    // One right on the leaf that is deleted later and one on the top node that stays. Together
    // they show that a delete takes the rights of its own node and no others.
    EXPECT_DB(dm->conSys.exec(QStringLiteral(
        "insert into SYS_RolePermissions (RoleID, treeID, fquery) values (1, 93, 1), (1, 90, 1)")));
    auto f = open<admin::TfrmSysMenu>(QStringLiteral("菜单管理"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());

    // A node with children has its pages disabled; a leaf gets them with its rows.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {92}));
    EXPECT_FALSE(f->pgcDetail->isEnabled());
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {93}));
    EXPECT_TRUE(f->pgcDetail->isEnabled());
    ASSERT_TRUE(f->qryQry.active());
    // Only paraID is set here. The screen has to supply tree_id from the current menu node, 93,
    // and number the rows itself, which gives the ids 1 and 2 checked below.
    for (const char* field : {"q1", "q2"}) {
        f->qryQry.append();
        f->qryQry.setValue(QStringLiteral("paraID"), QString::fromLatin1(field));
        f->qryQry.post();
    }
    EXPECT_EQ(columnValues(f->qryQry, QStringLiteral("tree_id")), (QStringList{"93", "93"}));
    EXPECT_EQ(columnValues(f->qryQry, QStringLiteral("id")), (QStringList{"1", "2"}));
    f->qryPara.append();
    f->qryPara.setValue(QStringLiteral("paId"), QStringLiteral("factid"));
    f->qryPara.post();
    // Counting by tree_id in the database proves two things at once: the parameter row was really
    // posted, and it was linked to node 93 although the test never set that link.
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from S_Tree_frmPara where tree_id = 93")).toInt(), 1);

    // Disabling under the top node hides its second and third levels, not the fourth or itself.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {90}));
    f->btnDisableChildNodes->click();
    EXPECT_EQ(user->texts().last(), QStringLiteral("系统执行成功！"));
    db::ResultSet visible;
    EXPECT_DB(visible = dm->conSys.select(QStringLiteral(
                  "select Visible from S_Tree where NodeID between 90 and 93 order by NodeID")));
    ASSERT_EQ(visible.rows.size(), 4u);
    // The values are in the order of nodes 90, 91, 92, 93. Only the two in the middle turn to 0.
    EXPECT_EQ((QStringList{visible.rows[0][0].toString(), visible.rows[1][0].toString(),
                           visible.rows[2][0].toString(), visible.rows[3][0].toString()}),
              (QStringList{"1", "0", "0", "1"}));
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {90}));
    // Enabling is the way back for 91 and 92. As 90 and 93 were never hidden, all four nodes must
    // then be visible.
    f->btnEnableChildNodes->click();
    EXPECT_EQ(sysValue(QStringLiteral(
                           "select count(*) from S_Tree where NodeID between 90 and 93 and Visible = '1'"))
                  .toInt(),
              4);

    // A node with children stays; a leaf goes with its rights and its rows.
    user->clear();
    // No answer is queued for this delete, because the screen should refuse with a message before
    // it asks anything. The comparison with a list of one text also rules out a further question.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {92}));
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("该节点下还有子节点，不能删除！")});
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from S_Tree where NodeID = 92")).toInt(), 1);
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {93}));
    // The confirmation is asked inside spdDeleteClick, so the answer has to be queued before the
    // call.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from S_Tree where NodeID = 93")).toInt(), 0);
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_RolePermissions where treeID = 93")).toInt(),
              0);
    // The query and parameter rows added earlier in this test hang on node 93. They must go with
    // it, or they would stay behind without a node.
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from S_Tree_Qry where tree_id = 93")).toInt(), 0);
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from S_Tree_frmPara where tree_id = 93")).toInt(), 0);
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_RolePermissions where treeID = 90")).toInt(),
              1);

    // New nodes count from 100000 up.
    for (int expected : {100000, 100001}) {
        // The number is read after the save. The second round expects 100001 because the first has
        // stored 100000; the low numbers of the existing menu don't affect the count.
        f->spdAddClick();
        f->qryMain.setValue(QStringLiteral("Text"), QStringLiteral("新节点"));
        f->spdSaveClick();
        EXPECT_EQ(f->qryMain.value(QStringLiteral("NodeID")).toInt(), expected);
    }
    // Nodes added this way are top nodes, with parent 0.
    EXPECT_EQ(sysValue(QStringLiteral("select ParentID from S_Tree where NodeID = 100001")).toInt(), 0);
}

// Tries a missing file, an unreadable template and a valid one in turn. The first two may only
// produce a message, and the row count shows that nothing was stored before the valid one is
// tried.
TEST_F(RightsTest, TemplatesAreStoredUnderTheirBaseNameOnlyWhenValid) {
    EXPECT_DB(dm->conSys.execScript(QString::fromUtf16(kMenuRows)));
    auto f = open<admin::TfrmSysMenu>(QStringLiteral("菜单管理"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("NodeID")}, {93}));
    ASSERT_TRUE(f->qryTemp.active());
    const QString count = QStringLiteral("select count(*) from S_Tree_rptTemp where tree_id = 93");

    f->TemplateFile = QDir(folder()).filePath(QStringLiteral("无此文件.rls"));
    f->SpeedButton3Click();
    EXPECT_EQ(user->messages.back().text, QStringLiteral("找不到文件") + f->TemplateFile);
    EXPECT_EQ(user->messages.back().caption, QStringLiteral("错误"));

    f->TemplateFile = writeFile(QStringLiteral("坏模板.rls"), "not a template");
    f->SpeedButton3Click();
    EXPECT_TRUE(user->messages.back().text.startsWith(QStringLiteral("报表模板无效：")));
    // The text must be longer than the fixed prefix, which means that a reason has to follow it.
    EXPECT_GT(user->messages.back().text.size(), QStringLiteral("报表模板无效：").size());
    EXPECT_EQ(sysValue(count).toInt(), 0);

    // A template with nothing but a name set is enough to count as valid, so its JSON can serve as
    // the good file.
    report::ReportTemplate t;
    t.name = QStringLiteral("库存月报");
    f->TemplateFile = writeFile(QStringLiteral("库存月报.rls"), t.toJson());
    // A new row has to be open for the button to fill. The test posts nothing itself, yet the
    // select below finds the row, so the button also saves it.
    f->qryTemp.append();
    f->SpeedButton3Click();
    db::ResultSet stored;
    EXPECT_DB(stored = dm->conSys.select(QStringLiteral(
                  "select rptName, ext, rptEntity, updatedate from S_Tree_rptTemp where tree_id = 93")));
    ASSERT_EQ(stored.rows.size(), 1u);
    // The file 库存月报.rls is stored as a name without its extension, with .rls in a column of its
    // own. The content must match the file byte for byte, and updatedate is filled in without the
    // test setting it.
    EXPECT_EQ(stored.rows[0][0].toString(), QStringLiteral("库存月报"));
    EXPECT_EQ(stored.rows[0][1].toString(), QStringLiteral(".rls"));
    EXPECT_EQ(stored.rows[0][2].toByteArray(), t.toJson());
    EXPECT_FALSE(stored.rows[0][3].isNull());
}

// Follows one user from the employee pick through a refused save, a save with a password and an
// edit without one, then tries an employee whose number doesn't fit. Each step builds on the row
// left by the one before.
TEST_F(RightsTest, UsersComeFromEmployeesAndKeepTheirPasswordHashed) {
    EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kEmployees)));
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("insert into SYS_Roles (RoleID, Description) values (2, '仓管员')")));
    auto f = open<admin::TfrmSysUser>(QStringLiteral("用户管理"));
    ASSERT_TRUE(f);
    // Role 1 comes with the database and role 2 was inserted just above. The insert has to come
    // before the screen is opened, as the list is checked before any query is run.
    EXPECT_EQ(f->edtRoleID->count(), 2);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());

    // Picks an employee in the lookup dialog and returns the numbers that were offered. The
    // handler must be registered before the button is clicked, because the dialog opens and closes
    // within that click; shown is therefore filled by the time the click returns.
    const auto pick = [&](const QString& empid) {
        QStringList shown;
        user->onDialog(QStringLiteral("frmbaseData"), [&, empid](QDialog& d) {
            auto& lookup = static_cast<forms::TfrmbaseData&>(d);
            shown = columnValues(lookup.qryHelp, QStringLiteral("empid"));
            EXPECT_TRUE(lookup.qryHelp.locate({QStringLiteral("empid")}, {empid}));
            lookup.btnOk->click();
        });
        f->btnUseridPropertiesButtonClick();
        return shown;
    };
    // The pick is only for a row being edited, and offers only employed people.
    f->btnUseridPropertiesButtonClick();
    EXPECT_TRUE(user->dialogsShown.isEmpty());
    f->spdAddClick();
    ASSERT_TRUE(f->qryMain.editing()) << user->texts().join(QLatin1Char('|')).toStdString();
    // Two of the three employees are offered. E02 is left out because of its onoff value '0'.
    EXPECT_EQ(pick(QStringLiteral("E01")), (QStringList{"E01", "E0123456789X"}));
    // The pick copies the employee into the user row under other field names: empid becomes
    // userid, empname becomes Username and tel becomes Phone.
    EXPECT_EQ(f->qryMain.value(QStringLiteral("userid")).toString(), QStringLiteral("E01"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Username")).toString(), QStringLiteral("林一"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("deptid")).toString(), QStringLiteral("02"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Sex")).toString(), QStringLiteral("女"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Phone")).toString(), QStringLiteral("13800000001"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("Email")).toString(), QStringLiteral("lin@example.com"));
    const int role = f->edtRoleID->findText(QStringLiteral("仓管员"));
    f->edtRoleID->setCurrentIndex(role);
    // Qt sends activated only when a person chooses an entry, not on setCurrentIndex. The signal
    // is sent by hand so that the form's handler runs and writes roleid into the row.
    emit f->edtRoleID->activated(role);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("roleid")).toString(), QStringLiteral("2"));

    // Without a password the new user is refused and the edit turns red.
    user->clear();
    f->spdSave->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("红色部分为必输项，不能为空")});
    EXPECT_TRUE(f->edtPassword->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_users where userid = 'E01'")).toInt(), 0);
    // The refused save left the new row open with its data, so adding the password and saving
    // again is enough. No second pick is needed.
    f->edtPassword->setText(QStringLiteral("新密码1"));
    f->spdSave->click();
    const QString hash =
        sysValue(QStringLiteral("select Password from SYS_users where userid = 'E01'")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id")));
    // An Argon2 hash contains a random salt, so its text can't be predicted. The password is
    // checked against the hash instead.
    EXPECT_TRUE(core::checkPassword(hash, QStringLiteral("新密码1")).ok);
    // The field must be empty after a save, both to keep the plain text off the screen and because
    // the next save takes an empty field to mean that the password is unchanged.
    EXPECT_TRUE(f->edtPassword->text().isEmpty());
    EXPECT_EQ(sysValue(QStringLiteral("select roleid from SYS_users where userid = 'E01'")).toString(),
              QStringLiteral("2"));

    // An edit without a password keeps the stored hash.
    f->spdEditClick();
    f->qryMain.setValue(QStringLiteral("Phone"), QStringLiteral("13800009999"));
    f->spdSave->click();
    // The whole hash is compared. Hashing the same password again would use a new salt and give a
    // different text, so equality shows that the column was not written anew.
    EXPECT_EQ(sysValue(QStringLiteral("select Password from SYS_users where userid = 'E01'")).toString(),
              hash);

    // An employee number wider than a user number is refused.
    user->clear();
    f->spdAddClick();
    pick(QStringLiteral("E0123456789X"));
    f->edtPassword->setText(QStringLiteral("pw"));
    f->spdSave->click();
    ASSERT_EQ(user->texts().size(), 1);
    // The number picked has 12 characters, and the message must name the limit of 10. The size is
    // asserted first so that reading the first text can't run past the end of the list.
    EXPECT_TRUE(user->texts()[0].contains(QStringLiteral("10")));
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_users where userid like 'E0123%'")).toInt(),
              0);
}

// Creates role 5, ticks one right in its tree, reopens the rights by clicking the role and finally
// deletes it. The database is read after each change to see what was really stored.
TEST_F(RightsTest, RightsTicksAreStoredAndGoWithTheirRole) {
    auto f = open<admin::TfrmRolePermissions>(QStringLiteral("角色权限管理"));
    ASSERT_TRUE(f);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryMain.active());
    f->qryMain.append();
    f->qryMain.setValue(QStringLiteral("RoleID"), 5);
    f->qryMain.setValue(QStringLiteral("Description"), QStringLiteral("调度员"));
    f->qryMain.post();
    f->mniN1Click();
    EXPECT_EQ(f->RightsRole, 5);
    const int nodes = sysValue(QStringLiteral("select count(*) from S_Tree")).toInt();
    int shown = 0;
    QTreeWidgetItem* menuItem = nullptr;
    // Without flags the iterator visits items on every level, including those under collapsed
    // parents, so the count can be compared with the number of rows in S_Tree.
    for (QTreeWidgetItemIterator it(f->tlRights); *it; ++it) {
        ++shown;
        if ((*it)->text(0) == QStringLiteral("菜单管理"))
            menuItem = *it;
    }
    EXPECT_EQ(shown, nodes);
    ASSERT_TRUE(menuItem);
    ASSERT_TRUE(menuItem->parent());
    EXPECT_EQ(menuItem->parent()->text(0), QStringLiteral("系统维护"));
    // Column 4 stands for fdelete. There is no save step after it: the tick itself has to write
    // the flag, since the next query reads it from the database.
    menuItem->setCheckState(4, Qt::Checked);  // 删除
    EXPECT_EQ(
        sysValue(QStringLiteral("select fdelete from SYS_RolePermissions where RoleID = 5 and treeID = 1201"))
            .toInt(),
        1);
    // A click on the role shows its stored rights.
    f->OpenRights(0);
    // The rights were switched to role 0 just before. Without that, RightsRole would still be 5
    // from earlier and the check below would prove nothing about the click.
    f->gdtvCellClick();
    EXPECT_EQ(f->RightsRole, 5);

    user->answer(ui::mbYes);
    // The navigator asks before it deletes, hence the queued answer. The rights must go with the
    // role, or a later role with number 5 would inherit them.
    f->navRoles->deleteClick();
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_Roles where RoleID = 5")).toInt(), 0);
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_RolePermissions where RoleID = 5")).toInt(),
              0);
}

TEST_F(RightsTest, ClearedBranchExecuteFlagRefusesChangesAtBranchPlants) {
    const forms::FormClass* c = forms::FormRegistry::instance().find(QStringLiteral("TfrmSysUserMenu"));
    ASSERT_TRUE(c);
    // Each call builds a new dialog without a parent, owned by the caller. Every block below
    // therefore starts from what is stored, not from ticks left over in an earlier window.
    const auto dialog = [&] {
        return std::unique_ptr<admin::TfrmSysUserMenu>(
            dynamic_cast<admin::TfrmSysUserMenu*>(c->create(nullptr)));
    };
    const QString azxc = QStringLiteral("select azxc from S_Tree where NodeID = 1205");
    {
        auto f = dialog();
        ASSERT_TRUE(f);
        QTreeWidgetItem* item = f->itemOf(1205);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->parent());
        EXPECT_EQ(item->parent()->text(0), QStringLiteral("系统维护"));
        EXPECT_EQ(f->tlMenu->topLevelItem(0)->parent(), nullptr);
        // Cancelling drops the pending change.
        item->setCheckState(5, Qt::Unchecked);
        f->btnCancelClick();
    }
    // Read after the dialog is gone, so a change written on closing would be noticed as well.
    EXPECT_EQ(sysValue(azxc).toString(), QStringLiteral("1"));
    {
        auto f = dialog();
        f->itemOf(1205)->setCheckState(5, Qt::Unchecked);
        f->itemOf(1206)->setCheckState(6, Qt::Unchecked);  // posts the first change
        // Read before OK is clicked. Moving on to another item has already stored the change to
        // 1205, while the change to 1206 is still pending until btnOKClick posts it.
        EXPECT_EQ(sysValue(azxc).toString(), QStringLiteral("0"));
        f->btnOKClick();
    }
    EXPECT_EQ(sysValue(QStringLiteral("select showc from S_Tree where NodeID = 1206")).toString(),
              QStringLiteral("0"));
    // With FactProp at 3 the azxc flag decides. The pick list screen, whose flag was cleared
    // above, is refused with a message, while the workflow screen, whose azxc was not changed, is
    // allowed.
    dm->FactProp = 3;
    EXPECT_FALSE(dm->CheckFactProp(QStringLiteral("系统下拉列表设置")));
    EXPECT_TRUE(user->texts().last().contains(QStringLiteral("是分厂版本！该功能不能执行！")));
    EXPECT_TRUE(dm->CheckFactProp(QStringLiteral("审核流程设置")));
    auto list = open<admin::TfrmSysDownList>(QStringLiteral("系统下拉列表设置"));
    ASSERT_TRUE(list);
    list->spdQueryClick();
    list->spdAddClick();
    // The screen can still be opened and queried. Only the change is stopped: after the add click
    // no row is being edited.
    EXPECT_FALSE(list->qryMain.editing());
}

TEST_F(RightsTest, PickListsAndWorkflowSteps) {
    // Set before the screen is used, because the saved row is expected to carry this company
    // number. The test doesn't fill in compid, updid or updtime itself.
    dm->CompID = QStringLiteral("02");
    auto lists = open<admin::TfrmSysDownList>(QStringLiteral("系统下拉列表设置"));
    ASSERT_TRUE(lists);
    lists->spdQueryClick();
    lists->spdAddClick();
    lists->qryMain.setValue(QStringLiteral("djlx"), QStringLiteral("测试列表"));
    lists->qryMain.setValue(QStringLiteral("fld1Name"), QStringLiteral("code"));
    lists->spdSaveClick();
    db::ResultSet row;
    EXPECT_DB(row = dm->dbcon.select(QStringLiteral(
                  "select compid, updid, updtime from pub_GenQueryData where djlx = '测试列表'")));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("02"));
    EXPECT_EQ(row.rows[0][1].toString(), QStringLiteral("0001"));
    EXPECT_FALSE(row.rows[0][2].isNull());

    auto flows = open<admin::TfrmPubAuditSet>(QStringLiteral("审核流程设置"));
    ASSERT_TRUE(flows);
    flows->spdQueryClick();
    // Two flows with the same step numbers 01 and 02. Only the flow type tells the steps apart, so
    // a filter or delete that ignored it would show up in the counts below.
    for (const char* type : {"A1", "B1"}) {
        flows->spdAddClick();
        flows->qryMain.setValue(QStringLiteral("FlowtypeNO"), QString::fromLatin1(type));
        flows->qryMain.setValue(QStringLiteral("FlowtypeName"), QStringLiteral("流程"));
        flows->spdSaveClick();
        for (const char* step : {"01", "02"}) {
            flows->qryFlow.append();
            flows->qryFlow.setValue(QStringLiteral("FlowNO"), QString::fromLatin1(step));
            flows->qryFlow.post();
        }
    }
    EXPECT_EQ(
        bizValue(QStringLiteral("select count(*) from SYS_WorkFlowSetupA where FlowTypeNO = 'B1'")).toInt(),
        2);
    ASSERT_TRUE(flows->qryMain.locate({QStringLiteral("FlowtypeNO")}, {QStringLiteral("A1")}));
    // Moving to A1 has to reload the step list. B1 was the last flow edited, so a list that didn't
    // follow would still show B1 twice.
    EXPECT_EQ(columnValues(flows->qryFlow, QStringLiteral("FlowTypeNO")), (QStringList{"A1", "A1"}));
    user->answer(ui::mbOK);
    flows->spdDeleteClick();
    EXPECT_EQ(
        bizValue(QStringLiteral("select count(*) from SYS_WorkFlowSetupA where FlowTypeNO = 'A1'")).toInt(),
        0);
    // The steps of B1 have the same numbers as those just deleted and must still be there, both of
    // them.
    EXPECT_EQ(
        bizValue(QStringLiteral("select count(*) from SYS_WorkFlowSetupA where FlowTypeNO = 'B1'")).toInt(),
        2);
}

class BackupTest : public RightsTest {
protected:
    // Creates the backup window through the form registry and shows it. The cast gives null for a
    // form of another type, so callers assert on the result before they use it.
    std::unique_ptr<admin::TfrmDBbackUp> window() {
        const forms::FormClass* c = forms::FormRegistry::instance().find(QStringLiteral("TfrmDBbackUp"));
        EXPECT_TRUE(c);
        std::unique_ptr<admin::TfrmDBbackUp> w(dynamic_cast<admin::TfrmDBbackUp*>(c->create(nullptr)));
        if (w)
            w->show();
        return w;
    }
    // Serves as the sign of whether a restore took place: the table is emptied after the backup,
    // so 0 means the data is untouched and the earlier count means it came back.
    int factories() { return bizValue(QStringLiteral("select count(*) from pub_factory")).toInt(); }
};

TEST_F(BackupTest, SwitchingTheDatabaseChangesTheNamesAndEmptiesThePaths) {
    auto w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edtDBName1->text(), settings.bizDb);
    EXPECT_TRUE(w->edtDBName1->isReadOnly());
    w->edtPath1->setText(QStringLiteral("/tmp/a.bak"));
    w->edtPath2->setText(QStringLiteral("/tmp/b.bak"));
    // The switch must empty both paths, so that a file chosen for one database isn't used for the
    // other. It also sets up the next step, as the backup is then started without a path.
    w->rdSys->click();
    EXPECT_EQ(w->edtDBName1->text(), settings.sysDb);
    EXPECT_EQ(w->edtDBName2->text(), settings.sysDb);
    EXPECT_TRUE(w->edtPath1->text().isEmpty());
    EXPECT_TRUE(w->edtPath2->text().isEmpty());
    w->Button2->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("路径不应为空")});
}

TEST_F(BackupTest, RestoreBringsBackADeletedRowAndRefusesOtherFiles) {
    const int before = factories();
    // With no factories to begin with, an emptied table and a restored one would look the same.
    ASSERT_GT(before, 0);
    // The apostrophe and the space are deliberate: a path that isn't quoted properly on its way to
    // the database or its tools makes the backup fail.
    const QString dir = QDir(folder()).filePath(QStringLiteral("it's here"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("biz.bak"));
    auto w = window();
    ASSERT_TRUE(w);
    w->edtPath1->setText(file);
    w->Button2->click();
    ASSERT_EQ(user->texts(), QStringList{QStringLiteral("备份成功!")});
    EXPECT_TRUE(QFileInfo(file).isFile());
    // Hidden files are counted too, so a temporary file whose name starts with a dot would be
    // found. The single entry is biz.bak.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from pub_factory")));

    // 否 changes nothing.
    user->clear();
    w->edtPath2->setText(file);
    user->answer(ui::mbNo);
    w->Button1->click();
    // Exactly one message, the question itself: after a no, neither success nor failure may be
    // reported.
    ASSERT_EQ(user->messages.size(), 1u);
    EXPECT_EQ(user->messages[0].text,
              QStringLiteral("恢复将覆盖数据库%1的全部数据，确定要恢复吗？").arg(settings.bizDb));
    EXPECT_EQ(factories(), 0);

    // A file that is no backup of this database, and a backup of the other one, are refused.
    const QString junk = writeFile(QStringLiteral("junk.bak"), "no backup");
    const QString sysFile = QDir(dir).filePath(QStringLiteral("sys.bak"));
    // A good backup, but of the system database. It shows that the check looks at which database a
    // file belongs to, not only at whether it is a backup.
    EXPECT_DB(admin::backup::backupDatabase(dm->conSys.settings(), db::Database::System, sysFile));
    for (const QString& bad : {junk, sysFile}) {
        user->clear();
        w->edtPath2->setText(bad);
        // The answer is yes each time, so the refusal has to come from the check of the file.
        // Three texts are expected in order: the question, the reason and the failure.
        user->answer(ui::mbYes);
        w->Button1->click();
        EXPECT_EQ(
            user->texts(),
            (QStringList{QStringLiteral("恢复将覆盖数据库%1的全部数据，确定要恢复吗？").arg(settings.bizDb),
                         QStringLiteral("产生异常:不是该数据库的备份文件"), QStringLiteral("恢复失败!")}))
            << bad.toStdString();
        // The count serves two ends: the emptied table is unchanged, and the business connection
        // can still be used after a failed restore.
        EXPECT_EQ(factories(), 0);
    }

    if (test::onPostgres()) {
        // Another session on the database stops the restore.
        db::Connection other(db::Database::Business);
        // The connection lives only in this block. It has to be gone before the restore further
        // down, which needs the database to itself.
        EXPECT_DB(other.open(settings));
        user->clear();
        w->edtPath2->setText(file);
        user->answer(ui::mbYes);
        w->Button1->click();
        // The first text is the question, already checked above, so the comparison starts with the
        // second.
        EXPECT_EQ(user->texts().mid(1), (QStringList{QStringLiteral("产生异常:数据库正在被其他用户使用"),
                                                     QStringLiteral("恢复失败!")}));
        EXPECT_EQ(factories(), 0);
    }

    user->clear();
    w->edtPath2->setText(file);
    user->answer(ui::mbYes);
    w->Button1->click();
    EXPECT_EQ(user->texts().last(), QStringLiteral("恢复成功!"));
    // The restore can't run while other sessions use the database, so the program's own
    // connections matter here. Both must be open again afterwards, without a restart.
    EXPECT_TRUE(dm->dbcon.isOpen());
    EXPECT_TRUE(dm->conSys.isOpen());
    EXPECT_EQ(factories(), before);
    EXPECT_EQ(sysValue(QStringLiteral("select count(*) from SYS_users where userid = '0001'")).toInt(), 1);
}

// The tools see the password only in their environment: wrappers named as the tools record their
// own command line and environment from /proc before they hand over to the real ones.
TEST_F(BackupTest, ThePasswordReachesTheToolsOnlyThroughTheirEnvironment) {
    if (!test::onPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    const QString tools = QDir(folder()).filePath(QStringLiteral("tools"));
    QDir().mkpath(tools);
    for (const QString& tool : {QStringLiteral("pg_dump"), QStringLiteral("pg_restore")}) {
        // The full path of the real tool is looked up first and written into the wrapper, so the
        // wrapper's exec can't end up calling itself.
        const QString real = QStandardPaths::findExecutable(tool);
        ASSERT_FALSE(real.isEmpty()) << tool.toStdString();
        const QString path = QDir(tools).filePath(tool);
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // In the script $$ is the shell's own process, so /proc shows the arguments and
        // environment it was started with. Command lines are appended, so that every call of a
        // tool is kept, while the environment file holds the last call only. exec then replaces
        // the shell and passes on all arguments unchanged.
        script.write(QStringLiteral("#!/bin/sh\nd=$(dirname \"$0\")\n"
                                    "cat /proc/$$/cmdline >> \"$d/%1.cmdline\"\n"
                                    "cat /proc/$$/environ > \"$d/%1.environ\"\n"
                                    "exec '%2' \"$@\"\n")
                         .arg(tool, real)
                         .toUtf8());
        // Closing writes out the buffered text, so the script is complete before anything starts
        // it. It also needs the execute permission set next.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    admin::backup::toolFolder() = tools;
    // A server that asks for a password gets its own; one that does not, any password.
    db::ConnectionSettings s = dm->dbcon.settings();
    // An empty password would make the search below meaningless, since every text contains the
    // empty string.
    if (s.password.isEmpty())
        s.password = QStringLiteral("pw-Secret-42");
    const QByteArray password = s.password.toUtf8();
    // The connection is opened again with s, so that the settings it carries hold the password the
    // checks look for.
    dm->dbcon.close();
    EXPECT_DB(dm->dbcon.open(s));

    const QString file = QDir(folder()).filePath(QStringLiteral("b.bak"));
    auto w = window();
    ASSERT_TRUE(w);
    w->edtPath1->setText(file);
    // The backup runs the pg_dump wrapper and the restore below runs the pg_restore one, so both
    // leave their records. The success text at the end shows that the wrappers passed the work on
    // properly.
    w->Button2->click();
    w->edtPath2->setText(file);
    user->answer(ui::mbYes);
    w->Button1->click();
    EXPECT_EQ(user->texts().last(), QStringLiteral("恢复成功!"));
    const auto read = [&](const QString& name) {
        QFile f(QDir(tools).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    };
    for (const QString& tool : {QStringLiteral("pg_dump"), QStringLiteral("pg_restore")}) {
        const QByteArray cmdline = read(tool + QStringLiteral(".cmdline"));
        // An empty record would pass the next check without proving anything, so it is ruled out
        // first.
        EXPECT_FALSE(cmdline.isEmpty());
        EXPECT_FALSE(cmdline.contains(password)) << tool.toStdString();
        // Entries in /proc environ are separated by NUL bytes. After the split each entry is
        // compared as a whole, so a password that was cut short or had something added would not
        // match.
        const QList<QByteArray> env = read(tool + QStringLiteral(".environ")).split('\0');
        EXPECT_TRUE(env.contains("PGPASSWORD=" + password)) << tool.toStdString();
        EXPECT_TRUE(env.contains("PGCONNECT_TIMEOUT=15")) << tool.toStdString();
    }
    // Arguments in cmdline also end in NUL, so this looks for -Fc directly followed by -n: the
    // custom format, which pg_restore reads, and a choice of schema. The length 7 is given because
    // the text contains NUL bytes and would otherwise end after -Fc.
    EXPECT_TRUE(read(QStringLiteral("pg_dump.cmdline")).contains(QByteArray("-Fc\0-n\0", 7)));
}

}  // namespace
