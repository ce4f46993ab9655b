// The roles' alert permissions and the assignment of alert items to users: the three procedures
// and their two dialogs, on the real databases of both engines.
#include "admin/UWnDispacherUserItem.h"
#include "admin/UWnItemPower.h"
#include "framework/db/storedproc.h"
#include "framework/forms/formregistry.h"
#include "framework/ui/gridview.h"
#include "tests/support/testdb.h"

#include <QLineEdit>
#include <QPushButton>

using namespace torva;

namespace {

// Three items in two categories. X01 and W01 have sfkj '1'; W02 has '0', so it gets permission
// rows like the others but must never be offered to a user.
constexpr char16_t kItems[] =
    uR"(insert into Wn_Yjxmlb (lbbm, lbmc) values ('02', '销售预警'), ('07', '物料预警');
insert into Wn_Yjxmbm (xmbm, lbbm, xmmc, xmyy, sfkj) values ('X01', '02', '客户信用异常', '信用', '1'),
  ('W01', '07', '物料低于安全库存', '库存', '1'), ('W02', '07', '不可订购', '', '0');)";
// 0002 and A10 hold role 2, 1003 holds none. Role 1 and user 0001 are not inserted here; the tests
// count on the database already having them.
constexpr char16_t kUsers[] =
    uR"(insert into SYS_Roles (RoleID, Description) values (2, '仓管员');
insert into SYS_users (userid, Username, roleid) values ('0002', '甲', '2'), ('A10', '乙', '2'), ('1003', '丙', '');)";

class AlertRightsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The alert tables are reached through dbcon, roles and users through conSys, so the two
        // scripts cannot be merged.
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kItems)));
        EXPECT_DB(dm->conSys.execScript(QString::fromUtf16(kUsers)));
    }
    int count(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v.toInt();
    }
    // The three procedure helpers let a DbError pass. The tests wrap them in EXPECT_DB, and the
    // unknown-flag check needs the exception itself.
    void genItemPower() {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PWn_GenItemPower"));
        proc.execute();
    }
    // Fills Wn_Fpyjxm with the assignment rows of one workstation address and administrator. That
    // pair is the key that keeps two administrators apart.
    void prepare(const QString& ip, const QString& admin, int flag = 2) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PWn_GetYjxmlb"));
        proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, ip);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 30, db::ParamDir::Input, admin);
        proc.addParam(QStringLiteral("@iFlag"), db::ParamType::Integer, 0, db::ParamDir::Input, flag);
        proc.execute();
    }
    // Works on the rows prepared under the same address and administrator, so prepare must run
    // first with the same pair.
    void assign(const QString& ip, const QString& admin) {
        db::StoredProc proc(dm->dbcon, QStringLiteral("PWn_Fpyjxm"));
        proc.addParam(QStringLiteral("@ipid"), db::ParamType::Text, 30, db::ParamDir::Input, ip);
        proc.addParam(QStringLiteral("@userid"), db::ParamType::Text, 30, db::ParamDir::Input, admin);
        proc.execute();
    }
    int factories() { return count(QStringLiteral("select count(*) from pub_factory")); }
};

// The table holds one row per role, factory and item. With two factories, say, that is 2 * 2 * 3 =
// 12 rows at first and 2 * 2 * 4 = 16 after the fourth item is added.
TEST_F(AlertRightsTest, RegeneratingKeepsTicksAddsNewItemsAndDropsGoneRoles) {
    EXPECT_DB(genItemPower());
    // With no factory the expected counts would all be 0 and the checks would prove nothing.
    ASSERT_GT(factories(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx")), 2 * factories() * 3);
    // New rows start unticked and carry the role's and the category's names, not only their codes.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Wn_Yjxmqx where chk = '0' and roleName = '仓管员' and "
                             "lbmc = '物料预警' and xmbm = 'W01'")),
        factories());
    // This tick, one row per factory, is what the second run must keep.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("update Wn_Yjxmqx set chk = '1' where roleid = '2' and xmbm = 'W01'")));
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into Wn_Yjxmbm (xmbm, lbbm, xmmc, sfkj) values ('X02', '02', '新项目', '1')")));
    // The second run must also refresh names in rows that already exist, not just insert new ones.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Wn_Yjxmbm set xmmc = '改名' where xmbm = 'X01'")));
    EXPECT_DB(
        dm->conSys.exec(QStringLiteral("insert into SYS_Roles (RoleID, Description) values (3, '调度员')")));
    // Role 3 comes and role 1 goes, so the number of roles stays 2. The total alone would not show
    // the exchange, hence the separate count for role 1 below.
    EXPECT_DB(dm->conSys.exec(QStringLiteral("delete from SYS_Roles where RoleID = 1")));
    EXPECT_DB(genItemPower());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx")), 2 * factories() * 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx where roleid = '1'")), 0);
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from Wn_Yjxmqx where roleid = '2' and xmbm = 'W01' and chk = '1'")),
              factories());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx where xmbm = 'X02' and chk = '0'")),
              2 * factories());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx where xmbm = 'X01' and xmmc = '改名'")),
              2 * factories());
}

TEST_F(AlertRightsTest, TwoAdministratorsPrepareAndAssignOnTheirOwn) {
    EXPECT_DB(genItemPower());
    // Ticks all three items for role 2 in factory 01, W02 included, so only its sfkj can keep W02
    // out of the offer.
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update Wn_Yjxmqx set chk = '1' where roleid = '2' and factid = '01'")));
    // An existing subscription of 0002: prepare must bring its channels into the offer, here yjdg
    // on and zmtz off.
    EXPECT_DB(
        dm->dbcon.exec(QStringLiteral("insert into Wn_Yhydxm (userid, factid, xmbm, zmtz, yjdg, dxdg) values "
                                      "('0002', '01', 'X01', '0', '1', '0')")));
    EXPECT_DB(prepare(QStringLiteral("10.0.0.1"), QStringLiteral("0001")));
    EXPECT_DB(prepare(QStringLiteral("10.0.0.2"), QStringLiteral("0009")));
    // Users with a role, the items their role may take (not W02, which may not be subscribed).
    const QString mine =
        QStringLiteral("select count(*) from Wn_Fpyjxm where ipid = '10.0.0.1' and userid = '0001'");
    // Users 0002 and A10 times items X01 and W01 gives four rows.
    EXPECT_EQ(count(mine), 2 * 2);
    EXPECT_EQ(
        count(mine + QStringLiteral(" and empid = '0002' and xmbm = 'X01' and yjdg = '1' and zmtz = '0'")),
        1);
    // 1003 has no role, and 0001 is not in role 2, the only role with ticks.
    EXPECT_EQ(count(mine + QStringLiteral(" and empid in ('1003', '0001')")), 0);

    // The two updates leave A10 with one channel on W01 and 0002 with none at all.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "update Wn_Fpyjxm set zmtz = '1' where ipid = '10.0.0.1' and empid = 'A10' and xmbm = 'W01'")));
    EXPECT_DB(dm->dbcon.exec(
        QStringLiteral("update Wn_Fpyjxm set yjdg = '0' where ipid = '10.0.0.1' and empid = '0002'")));
    // Only a row with some channel set becomes a subscription. Of the four prepared rows that is
    // A10 with W01, and the old row of 0002 has to go.
    EXPECT_DB(assign(QStringLiteral("10.0.0.1"), QStringLiteral("0001")));
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from Wn_Yhydxm where userid = 'A10' and xmbm = 'W01' and zmtz = '1'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yhydxm")), 1);  // 0002's only channel was cleared
    // The other administrator's rows are untouched by the first one's work.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Wn_Fpyjxm where ipid = '10.0.0.2' and userid = '0009' and "
                             "empid = '0002' and yjdg = '1'")),
        1);
    // Preparing again must leave the other address's four rows alone.
    EXPECT_DB(prepare(QStringLiteral("10.0.0.1"), QStringLiteral("0001")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Fpyjxm where ipid = '10.0.0.2'")), 4);
    // The failure is recorded only if the call returns. The expected DbError must name the
    // rejected flag in its message.
    try {
        prepare(QStringLiteral("10.0.0.1"), QStringLiteral("0001"), 1);
        ADD_FAILURE() << "an unknown flag was taken";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1")));
    }
}

// Drives the dialog through its own buttons and reads the table after each step, so saving and
// regenerating are checked in the database as well as on screen.
TEST_F(AlertRightsTest, PermissionDialogSavesInPlaceAndRegenerates) {
    EXPECT_DB(genItemPower());
    const forms::FormClass* c = forms::FormRegistry::instance().find(QStringLiteral("TfrmWnItemPower"));
    ASSERT_TRUE(c);
    // The registry hands back a general form; the cast gives null if the name leads to another
    // class, which the next assertion catches.
    std::unique_ptr<admin::TfrmWnItemPower> f(dynamic_cast<admin::TfrmWnItemPower*>(c->create(nullptr)));
    ASSERT_TRUE(f);
    f->show();
    ASSERT_EQ(f->qryRoles.recordCount(), 2);
    ASSERT_TRUE(f->qryRoles.locate({QStringLiteral("roleid")}, {QStringLiteral("2")}));
    ASSERT_TRUE(f->qryPower.active());
    // Only the selected role's rows are shown: each factory times three items.
    EXPECT_EQ(f->qryPower.recordCount(), factories() * 3);
    // Lands on a single W01 row, that of one factory, which is why one tick and not factories() is
    // expected after saving.
    ASSERT_TRUE(f->qryPower.locate({QStringLiteral("xmbm")}, {QStringLiteral("W01")}));
    f->qryPower.edit();
    f->qryPower.setValue(QStringLiteral("chk"), QStringLiteral("1"));
    // The edit is not posted here, so the save button has to take it in itself.
    f->btnSave->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx where roleid = '2' and chk = '1'")), 1);
    // Added behind the open dialog's back; the fourth item can show only after regenerating.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral(
        "insert into Wn_Yjxmbm (xmbm, lbbm, xmmc, sfkj) values ('X02', '02', '新项目', '1')")));
    f->btnGen->click();
    EXPECT_TRUE(user->texts().isEmpty());
    // Regenerating reloads the data but must keep role 2 selected, and the saved tick with it.
    EXPECT_EQ(f->qryRoles.value(QStringLiteral("roleid")).toString(), QStringLiteral("2"));
    EXPECT_EQ(f->qryPower.recordCount(), factories() * 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Wn_Yjxmqx where roleid = '2' and chk = '1'")), 1);
}

TEST_F(AlertRightsTest, AssignmentDialogFiltersUsersAndAssignsTheirTickedItems) {
    EXPECT_DB(genItemPower());
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("update Wn_Yjxmqx set chk = '1' where factid = '01'")));
    const forms::FormClass* c =
        forms::FormRegistry::instance().find(QStringLiteral("TfrmWnDispacherUserItem"));
    ASSERT_TRUE(c);
    std::unique_ptr<admin::TfrmWnDispacherUserItem> f(
        dynamic_cast<admin::TfrmWnDispacherUserItem*>(c->create(nullptr)));
    ASSERT_TRUE(f);
    f->show();
    // Reads the rows as they stand at each call, so it can be called again after every change of
    // the filter.
    const auto empids = [&] {
        QStringList out;
        for (int r = 0; r < f->qryUsers.recordCount(); ++r)
            out << f->qryUsers.cell(r, f->qryUsers.fieldIndex(QStringLiteral("empid"))).toString();
        return out;
    };
    EXPECT_EQ(empids(), (QStringList{"0001", "0002", "A10"}));
    // Typing alone refilters; no button is pressed. 1003 also contains 00 but is not listed in the
    // first place, having no role.
    f->edtEmpid->setText(QStringLiteral("00"));
    EXPECT_EQ(empids(), (QStringList{"0001", "0002"}));
    // The quote must be compared as plain text. Read as SQL, the condition would hold for every
    // user.
    f->edtEmpid->setText(QStringLiteral("' or 1=1 --"));
    EXPECT_TRUE(empids().isEmpty());
    f->edtEmpid->clear();
    ASSERT_TRUE(f->qryUsers.locate({QStringLiteral("empid")}, {QStringLiteral("0002")}));
    EXPECT_EQ(f->qryUsers.value(QStringLiteral("Username")).toString(), QStringLiteral("甲"));
    EXPECT_EQ(f->qryUsers.value(QStringLiteral("roleName")).toString(), QStringLiteral("仓管员"));
    ASSERT_TRUE(f->qryItems.active());
    // All three items are ticked for the role in factory 01, but W02 is not open to subscription.
    EXPECT_EQ(f->qryItems.recordCount(), 2);
    ASSERT_TRUE(f->qryItems.locate({QStringLiteral("xmbm")}, {QStringLiteral("X01")}));
    f->qryItems.edit();
    f->qryItems.setValue(QStringLiteral("dxdg"), QStringLiteral("1"));
    f->btnAssign->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("操作成功！")});
    ASSERT_TRUE(f->qryOwned.active());
    // Only X01 was given a channel, so one of the two offered items is owned afterwards.
    EXPECT_EQ(f->qryOwned.recordCount(), 1);
    EXPECT_EQ(f->qryOwned.value(QStringLiteral("xmbm")).toString(), QStringLiteral("X01"));
    EXPECT_EQ(f->qryOwned.value(QStringLiteral("dxdg")).toString(), QStringLiteral("1"));
}

}  // namespace
