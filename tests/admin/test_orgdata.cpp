// The organisation's base-data screens, opened as the menu opens them (their S_Tree rows), on
// the real databases: companies with their hashed password, factories with the plant-import
// rows and their enciphered connection strings, departments as list and tree, areas, units,
// strength grades, job posts, employees with their photo, and suppliers with their numbers and
// products.
#include "admin/UHRDuty.h"
#include "admin/UHREmployee.h"
#include "admin/UPubArea.h"
#include "admin/UPubCorp.h"
#include "admin/UPubDepartment.h"
#include "admin/UPubDept.h"
#include "admin/UPubFact.h"
#include "admin/UPubStrength.h"
#include "admin/UPubUnit.h"
#include "admin/UScmSuppler.h"
#include "framework/core/passwords.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "tests/support/menuscreen.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <sodium.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace torva;

namespace {

// These texts are compared in whole with what the test user recorded, in order and with nothing
// extra, so a reworded message or one additional box fails a case even when the stored data is
// right.
const QString kAskDelete = QStringLiteral("确定要删除当前记录吗？");
const QString kRequired = QStringLiteral("红色部分为必输项，不能为空");
const QString kSaved = QStringLiteral("保存成功！");

using test::jpegOf;

// Cases drive a screen through its own buttons and editors and then read the result back with
// separate SQL on the business database, so an assertion sees what was stored and not what the
// form still holds. The recorded messages in user pile up across steps, which is why many cases
// clear them before a step whose messages they check.
class OrgTest : public test::DbTest {
protected:
    // The base set-up comes first and the dialog bases are registered straight after it, so both
    // are in place before a case body opens a screen.
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
    }
    void TearDown() override {
        // The hand-over record is shared state that outlives a case. Putting a default one back
        // keeps the node context of this case from leaking into the screen the next case creates.
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // The screen of a menu node, created with the node's context and every right, and shown.
    template <class T>
    std::unique_ptr<T> open(int node) {
        // The caller owns the screen. In most cases the unique_ptr dies at the end of the body,
        // before TearDown runs; a fixture that keeps the screen in a member has to release it
        // itself, as EmployeeTest does.
        return test::openMenuScreen<T>(*dm, node, {true, true, true, false, false, true});
    }

    // Finds a widget by its object name, so the names in the cases must match the forms to the
    // letter. A missing widget is reported with EXPECT, because the function returns a value and
    // ASSERT works only in void functions; the caller may therefore get null.
    template <class W>
    static W* child(QWidget* form, const QString& name) {
        W* w = form->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // Imitates typing. QLineEdit::setText sends textChanged but not textEdited, which Qt keeps for
    // changes made by the user, so the signal is sent by hand for whatever listens to it. A
    // missing editor has already been reported by child and is then skipped.
    static void type(QWidget* form, const QString& name, const QString& text) {
        if (auto* e = child<ui::DbEdit>(form, name)) {
            e->setText(text);
            Q_EMIT e->textEdited(text);
        }
    }
    // Imitates picking an entry by its shown text. Setting the index in code does not send
    // activated, which Qt keeps for a choice by the user, so it is sent by hand. With the entries
    // 01 and 02, the text 02 gives index 1. A text not in the list gives -1: the case is marked as
    // failed and the combo is left without a selection.
    static void choose(QWidget* form, const QString& name, const QString& text) {
        auto* combo = child<QComboBox>(form, name);
        if (!combo)
            return;
        const int at = combo->findText(text);
        EXPECT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
    }
    // If the statement fails, v keeps its invalid default, which reads as 0 or as an empty text. A
    // check that expects 0 or an empty text therefore leans on EXPECT_DB to report the failure.
    QVariant scalar(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql, params));
        return v;
    }
    // Table and condition are pasted into the statement as they stand, so they must be SQL written
    // by the case itself. Without a condition, 1 = 1 counts the whole table.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // Takes a script, so that one call can fill several tables with statements separated by
    // semicolons.
    void exec(const QString& sql) { EXPECT_DB(dm->dbcon.execScript(sql)); }
    // Writes a fresh random key, as raw bytes of the length libsodium's secretbox takes, to the
    // path the factory screen itself names. What was enciphered under an earlier key cannot be
    // read after another call. ASSERT leaves only this helper, so a case would still run on after
    // a file that could not be opened.
    void writeKeyFile() {
        unsigned char key[crypto_secretbox_KEYBYTES];
        randombytes_buf(key, sizeof key);
        QFile file(admin::TfrmPubFact::keyFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(key), sizeof key);
    }
};

// Every node of the branch names a registered screen that opens with its caption and queries.
TEST_F(OrgTest, EveryMenuNodeOpensItsScreenAndQueries) {
    exec(
        QStringLiteral("insert into pub_dept (compid, deptid, name) values ('01', '01', '办公室');"
                       "insert into pub_unit (compid, unitid, uname) values ('01', 'T', '吨');"));
    db::ResultSet nodes;
    // The menu tree is read through conSys, while the rows seeded above went through dbcon. The
    // order of the selected columns matters: the loop takes the node number from 0, the caption
    // from 1 and the class name from 2.
    EXPECT_DB(
        nodes = dm->conSys.select(QStringLiteral(
            "select NodeID, Text, FrmName from S_Tree where NodeID between 1101 and 1139 order by NodeID")));
    // The exact number keeps the loop from passing on an empty result, and it has to be changed
    // together with the nodes between 1101 and 1139.
    ASSERT_EQ(nodes.rows.size(), 10u);
    for (const db::Row& node : nodes.rows) {
        SCOPED_TRACE(node[2].toString().toStdString());
        // The loop knows the screens only by their common base, so what it checks has to hold for
        // a plain list, a tree and a master with details alike.
        auto form = open<forms::TfrmBase>(node[0].toInt());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), node[1].toString());
        form->spdQueryClick();
        EXPECT_TRUE(form->qryMain.active());
        EXPECT_TRUE(form->spdAdd->isEnabled());
    }
    // Checked once after the loop, so a message from one of the ten screens fails here without the
    // node's name; the text itself is the clue.
    EXPECT_EQ(user->texts(), QStringList());
}

TEST_F(OrgTest, CompanyKeepsItsCodeAndHashesThePassword) {
    auto f = open<admin::TfrmPubCorp>(1101);
    f->spdQueryClick();
    f->spdAddClick();
    // The key is the first thing to type on a new row, so adding must put the cursor there.
    EXPECT_EQ(f->focusWidget(), f->edtCompID);
    type(f.get(), QStringLiteral("edtcompid"), QStringLiteral("02"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kRequired});  // short name missing
    user->clear();
    type(f.get(), QStringLiteral("edtshortname"), QStringLiteral("华东公司"));
    type(f.get(), QStringLiteral("edtpwd"), QStringLiteral("s3cret"));
    EXPECT_EQ(f->edtPwd->echoMode(), QLineEdit::Password);
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    // The company code stays as typed (the login company is 01) and only the user and time are stamped.
    EXPECT_EQ(count(QStringLiteral("pub_company"), QStringLiteral("compid = '02' and updid = '0001'")), 1);
    // The stored text is tested by its argon2id prefix and then by verifying the password against
    // it. It cannot be compared with a fixed value, since the salt makes the hash of the same
    // password differ from one run to the next.
    const QString hash = scalar(QStringLiteral("select pwd from pub_company where compid = '02'")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(core::checkPassword(hash, QStringLiteral("s3cret")).ok);

    // Another change leaves the stored hash alone; a newly typed password replaces it.
    f->spdEditClick();
    type(f.get(), QStringLiteral("edtlongname"), QStringLiteral("华东混凝土有限公司"));
    f->spdSaveClick();
    // Equal text proves that the field was not hashed again: a new hash would carry another salt
    // and so differ, even for the same password.
    EXPECT_EQ(scalar(QStringLiteral("select pwd from pub_company where compid = '02'")).toString(), hash);
    f->spdEditClick();
    type(f.get(), QStringLiteral("edtpwd"), QStringLiteral("other"));
    f->spdSaveClick();
    const QString again =
        scalar(QStringLiteral("select pwd from pub_company where compid = '02'")).toString();
    EXPECT_TRUE(core::checkPassword(again, QStringLiteral("other")).ok);

    // A save the database refuses keeps the row; saving it again hashes the typed password once.
    f->spdAddClick();
    // Code 02 is already stored, so the required fields are filled and the refusal comes from the
    // database and not from the form's own check.
    type(f.get(), QStringLiteral("edtcompid"), QStringLiteral("02"));
    type(f.get(), QStringLiteral("edtshortname"), QStringLiteral("重复公司"));
    type(f.get(), QStringLiteral("edtpwd"), QStringLiteral("third"));
    user->clear();
    f->spdSaveClick();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
    // The refused row is still being added, so correcting the code is enough for the second save.
    // Had the first try left its hash in the field as if it were typed text, this save would hash
    // the hash and the check against the typed password below would fail.
    type(f.get(), QStringLiteral("edtcompid"), QStringLiteral("03"));
    f->spdSaveClick();
    const QString third =
        scalar(QStringLiteral("select pwd from pub_company where compid = '03'")).toString();
    EXPECT_TRUE(core::checkPassword(third, QStringLiteral("third")).ok);
}

TEST_F(OrgTest, FactoryKeepsTheChosenCompanyAndOffersOnlyThreeLevels) {
    // The companies must be there before the screen opens, because the list is checked before a
    // query is run.
    exec(
        QStringLiteral("insert into pub_company (compid, shortname) values ('01', '集团'), ('02', '华东');"));
    auto f = open<admin::TfrmPubFact>(1102);
    QStringList companies;
    for (int i = 0; i < f->cbbCompID->count(); ++i) companies << f->cbbCompID->itemText(i);
    EXPECT_EQ(companies, (QStringList{"01", "02"}));
    QStringList levels;
    for (int i = 0; i < f->cbbFactProp->count(); ++i) levels << f->cbbFactProp->itemText(i);
    EXPECT_EQ(levels, (QStringList{"1", "2", "3"}));
    // A list that takes no typing holds the level to the three values offered.
    EXPECT_FALSE(f->cbbFactProp->isEditable());

    f->spdQueryClick();
    f->spdAddClick();
    // Company 02 is chosen although the login company is 01. The count at the end asks for compid
    // 02, so it would find nothing if saving stamped the login company here, as the department
    // screen does.
    choose(f.get(), QStringLiteral("edtcompid"), QStringLiteral("02"));
    type(f.get(), QStringLiteral("edtfactid"), QStringLiteral("07"));
    type(f.get(), QStringLiteral("edtfactname"), QStringLiteral("七厂"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kRequired});  // the long name is required too
    user->clear();
    type(f.get(), QStringLiteral("edtfactlongname"), QStringLiteral("华东第七搅拌站"));
    choose(f.get(), QStringLiteral("edtFactProp"), QStringLiteral("3"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    EXPECT_EQ(count(QStringLiteral("pub_factory"),
                    QStringLiteral("factid = '07' and compid = '02' and factprop = 3")),
              1);
}

TEST_F(OrgTest, PlantImportRowsKeepTheirConnectionStringEnciphered) {
    // The key has to exist before the first save, since the connection string is enciphered on the
    // way to the table.
    writeKeyFile();
    exec(QStringLiteral(
        "insert into pub_factory (compid, factid, factname, factprop) values ('01', '03', '一分厂', 3);"));
    auto f = open<admin::TfrmPubFact>(1102);
    f->btnParmAdd->click();  // nothing is open yet: nothing happens
    EXPECT_FALSE(f->qryUseParm.active());
    f->spdQueryClick();
    ASSERT_TRUE(f->qryUseParm.active());
    // A plant-import row belongs to the current factory. The case types neither company nor
    // factory on the new row, yet the count further down finds it under 01 and 03.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("factid")}, {QStringLiteral("03")}));

    const QString plain = QStringLiteral("Driver=FreeTDS;Server=10.0.0.3;UID=sa;PWD=Pl@nt;Database=mix");
    f->btnParmAdd->click();
    choose(f.get(), QStringLiteral("edtBJNO"), QStringLiteral("1"));
    choose(f.get(), QStringLiteral("edtDType"), QStringLiteral("SQLServer"));
    type(f.get(), QStringLiteral("edttTabName"), QStringLiteral("mix03_1"));
    // Set through the form's member, with textEdited sent by hand for the same reason as in type.
    f->edtConStr->setText(plain);
    Q_EMIT f->edtConStr->textEdited(plain);
    f->btnParmSave->click();
    EXPECT_EQ(user->texts(), QStringList());
    const QString stored =
        scalar(QStringLiteral("select ConStr from MM_UseParm where factid = '03' and BJNO = '1'")).toString();
    // The stored text carries the sb1: mark, does not hold the password in the clear and deciphers
    // to exactly what was typed.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("sb1:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Pl@nt")));
    EXPECT_EQ(admin::TfrmPubFact::decipherConStr(stored), plain);
    // After the save the editor no longer shows what was typed: the value after PWD= is replaced
    // by six asterisks, and the other four parts stay readable.
    EXPECT_EQ(f->edtConStr->text(),
              QStringLiteral("Driver=FreeTDS;Server=10.0.0.3;UID=sa;PWD=******;Database=mix"));
    EXPECT_EQ(count(QStringLiteral("MM_UseParm"), QStringLiteral("compid = '01' and factid = '03'")), 1);

    // Changing the server while the mask stays keeps the stored password.
    f->btnParmEdit->click();
    // The asterisks stand for the password already stored. On saving they are exchanged for it, so
    // the deciphered result has the new server and the old password.
    const QString edited = QStringLiteral("Driver=FreeTDS;Server=10.0.0.4;UID=sa;PWD=******;Database=mix");
    f->edtConStr->setText(edited);
    Q_EMIT f->edtConStr->textEdited(edited);
    f->btnParmSave->click();
    EXPECT_EQ(admin::TfrmPubFact::decipherConStr(
                  scalar(QStringLiteral("select ConStr from MM_UseParm where BJNO = '1'")).toString()),
              QStringLiteral("Driver=FreeTDS;Server=10.0.0.4;UID=sa;PWD=Pl@nt;Database=mix"));

    // A second mixer may not share the transfer table; the row stays for mending.
    f->btnParmAdd->click();
    choose(f.get(), QStringLiteral("edtBJNO"), QStringLiteral("2"));
    // The blanks and capitals are deliberate. Trimmed and without regard to case this is mix03_1,
    // the table of mixer 1, so a plain text comparison would let it through.
    type(f.get(), QStringLiteral("edttTabName"), QStringLiteral(" MIX03_1 "));
    f->btnParmSave->click();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().contains(QStringLiteral("中转表不能重复")));
    // The row must still be open after the refusal, because the next step changes the table name
    // alone and saves again.
    EXPECT_TRUE(f->qryUseParm.editing());
    type(f.get(), QStringLiteral("edttTabName"), QStringLiteral("mix03_2"));
    f->btnParmSave->click();
    EXPECT_EQ(count(QStringLiteral("MM_UseParm")), 2);
    // The table refuses a shared transfer table as well.
    EXPECT_THROW(dm->dbcon.exec(QStringLiteral("insert into MM_UseParm (compid, factid, BJNO, tTabName) "
                                               "values ('01', '03', '3', 'mix03_1')")),
                 db::DbError);

    // Delete asks first; No keeps the row.
    user->clear();
    // The answer is queued before the click, since the question is asked and answered while the
    // click is still running.
    user->answer(ui::mbNo);
    f->btnParmDelete->click();
    EXPECT_EQ(user->texts(), QStringList{kAskDelete});
    EXPECT_EQ(count(QStringLiteral("MM_UseParm")), 2);
    user->answer(ui::mbYes);
    f->btnParmDelete->click();
    EXPECT_EQ(count(QStringLiteral("MM_UseParm")), 1);

    // Without the key file the string is neither shown nor stored.
    QFile::remove(admin::TfrmPubFact::keyFilePath());
    f->btnParmEdit->click();
    f->edtConStr->setText(plain);
    Q_EMIT f->edtConStr->textEdited(plain);
    user->clear();
    f->btnParmSave->click();
    ASSERT_EQ(user->texts().size(), 1);
    EXPECT_TRUE(user->texts().front().contains(QStringLiteral("secret.key")));
    // The refused save leaves the edit open; it is dropped before the factory itself is deleted.
    f->btnParmCancel->click();
    // A missing key is raised as an error and not answered with an empty or unreadable text that a
    // caller might take for the real string.
    EXPECT_THROW(admin::TfrmPubFact::decipherConStr(stored), db::RefusedError);

    // A deleted factory takes its plant-import settings along.
    user->answer(ui::mbOK);
    // One plant-import row was left after the deletion above, so the count of 0 for that table
    // shows that the factory took it along.
    f->spdDeleteClick();
    EXPECT_EQ(count(QStringLiteral("pub_factory"), QStringLiteral("factid = '03'")), 0);
    EXPECT_EQ(count(QStringLiteral("MM_UseParm"), QStringLiteral("factid = '03'")), 0);
}

TEST_F(OrgTest, ConnectionStringMasking) {
    // Each row holds a string, its masked form, what the user makes of that, and the string to
    // store. In the first, an unquoted password ends at the next semicolon, so a is masked and ;b
    // stays. In the second the quotes make p;w one value, and the newly typed password wins. The
    // third has no password and passes through unchanged. The fourth shows that the key may also
    // be Database Password.
    const struct {
        const char16_t *plain, *masked, *edited, *result;
    } cases[] = {
        {u"Provider=SQLOLEDB;Password=a;b;User ID=sa", u"Provider=SQLOLEDB;Password=******;b;User ID=sa",
         u"Provider=SQLOLEDB;Password=******;User ID=sb", u"Provider=SQLOLEDB;Password=a;User ID=sb"},
        {u"Server=x;pwd=\"p;w\"", u"Server=x;pwd=******", u"Server=y;pwd=new", u"Server=y;pwd=new"},
        {u"Dbq=c:\\mix.mdb", u"Dbq=c:\\mix.mdb", u"Dbq=d:\\mix.mdb", u"Dbq=d:\\mix.mdb"},
        {u"Dbq=m.mdb;Database Password=k9", u"Dbq=m.mdb;Database Password=******",
         u"Dbq=n.mdb;Database Password=******", u"Dbq=n.mdb;Database Password=k9"},
    };
    for (const auto& c : cases) {
        const QString plain = QString::fromUtf16(c.plain);
        EXPECT_EQ(admin::TfrmPubFact::maskPassword(plain), QString::fromUtf16(c.masked));
        // The earlier plain string is passed along because the edited one may hold only the mask;
        // the password to put back is taken from there.
        EXPECT_EQ(admin::TfrmPubFact::unmaskPassword(QString::fromUtf16(c.edited), plain),
                  QString::fromUtf16(c.result));
    }
}

TEST_F(OrgTest, DepartmentListShowsTheLoginCompanyAndStampsIt) {
    // Both companies have a department 01, so the list can show one row only if it is filtered by
    // company and not by code.
    exec(QStringLiteral(
        "insert into pub_dept (compid, deptid, name) values ('01', '01', '办公室'), ('02', '01', '他司');"));
    auto f = open<admin::TfrmPubDept>(1103);
    f->spdQueryClick();
    EXPECT_EQ(f->qryMain.recordCount(), 1);
    f->spdAddClick();
    type(f.get(), QStringLiteral("edtdeptid"), QStringLiteral("02"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kRequired});
    user->clear();
    type(f.get(), QStringLiteral("edtname"), QStringLiteral("销售部"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    // Neither compid nor updid was typed; both are filled in by the save.
    EXPECT_EQ(count(QStringLiteral("pub_dept"),
                    QStringLiteral("compid = '01' and deptid = '02' and updid = '0001'")),
              1);
}

// In a wide window the code editor is as wide as a code of its length needs, not as the panel,
// and the name beside it is wider.
TEST_F(OrgTest, DepartmentEditorsAreAsWideAsTheirFields) {
    exec(QStringLiteral("insert into pub_dept (compid, deptid, name) values ('01', '01', '办公室')"));
    auto f = open<admin::TfrmPubDept>(1103);
    // The window is made wide on purpose: in a narrow one, editors stretched to the panel could
    // still pass the limits below.
    f->resize(1600, 900);
    f->spdQueryClick();
    // Layout changes after a resize are delivered as events, so they are let through before widths
    // are measured.
    QCoreApplication::processEvents();
    auto* code = child<ui::DbEdit>(f.get(), QStringLiteral("edtdeptid"));
    auto* name = child<ui::DbEdit>(f.get(), QStringLiteral("edtname"));
    ASSERT_TRUE(code && name);
    EXPECT_GT(f->pnlMain->width(), 1000);
    EXPECT_LT(code->width(), 200);
    EXPECT_GT(name->width(), code->width());
    EXPECT_LT(name->width(), f->pnlMain->width() / 2);
}

// Both tree screens: add, add a child, edit a node through its editor, delete with the question.
TEST_F(OrgTest, TreeScreensAddChildrenEditAndDelete) {
    // One sequence serves both screens; only the node, the table and the column names differ. The
    // names are pasted into the checks below and are also used to build the editors' object names,
    // such as edtdeptid.
    const struct {
        int node;
        const char* table;
        const char *key, *parent, *code, *name;
    } trees[] = {{1104, "pub_dept", "id", "pid", "deptid", "name"},
                 {1105, "pub_area", "ID", "PID", "areaid", "areaname"}};
    for (const auto& t : trees) {
        SCOPED_TRACE(t.table);
        user->clear();
        auto f = open<forms::TfrmBaseTree>(t.node);
        ASSERT_TRUE(f);
        f->spdQueryClick();
        // Adds the top node and saves it untouched, so its code stays at New Item. That text is
        // how the check below finds the row again to learn its generated key.
        f->N19->trigger();
        f->spdSaveClick();
        // The child goes under the current node, so the top one has to be made current first.
        f->tvLeft->setCurrentItem(f->tvLeft->topLevelItem(0));
        f->N4->trigger();
        type(f.get(), QStringLiteral("edt") + QLatin1String(t.code), QStringLiteral("0101"));
        type(f.get(), QStringLiteral("edt") + QLatin1String(t.name), QStringLiteral("下级"));
        f->spdSaveClick();
        EXPECT_EQ(user->texts(), (QStringList{kSaved, kSaved}));
        const QString table = QLatin1String(t.table);
        const QVariant root = scalar(QStringLiteral("select %1 from %2 where %3 = 'New Item'")
                                         .arg(QLatin1String(t.key), table, QLatin1String(t.code)));
        // The child must point to the key read from the top row, not to its code, and must carry
        // the login company.
        EXPECT_EQ(count(table, QStringLiteral("%1 = '0101' and %2 = %3 and compid = '01'")
                                   .arg(QLatin1String(t.code), QLatin1String(t.parent), root.toString())),
                  1);
        ASSERT_EQ(f->tvLeft->topLevelItemCount(), 1);
        EXPECT_EQ(f->tvLeft->topLevelItem(0)->child(0)->text(0), QStringLiteral("0101"));

        user->clear();
        f->tvLeft->setCurrentItem(f->tvLeft->topLevelItem(0)->child(0));
        // The first attempt is answered with Cancel and leaves both rows. The second queues no
        // answer and so runs on the test user's default, which lets the deletion through; one row
        // remains.
        user->answer(ui::mbCancel);
        f->N2->trigger();
        EXPECT_EQ(count(table), 2);
        f->N2->trigger();
        EXPECT_EQ(count(table), 1);
    }
}

TEST_F(OrgTest, UnitsStrengthGradesAndJobPostsRefuseAnEmptyKey) {
    // The third row is of another ctype, so the category list of the job posts below must leave it
    // out.
    exec(QStringLiteral(
        "insert into pub_BaseData (idnum, ctype, code, codename) values (1, '岗位分类', '01', '管理岗位'),"
        " (2, '岗位分类', '02', '技术岗位'), (3, '其它', '09', '其它');"));
    {
        auto f = open<admin::TfrmPubUnit>(1106);
        f->spdQueryClick();
        f->spdAddClick();
        type(f.get(), QStringLiteral("edtuname"), QStringLiteral("吨"));
        // This save lacks the key and is refused. The row stays open, so typing the key and saving
        // again is enough; the two other screens go through the same pair of steps.
        f->spdSaveClick();
        type(f.get(), QStringLiteral("edtunitid"), QStringLiteral("T"));
        f->spdSaveClick();
        EXPECT_EQ(count(QStringLiteral("pub_unit"), QStringLiteral("compid = '01' and unitid = 'T'")), 1);
    }
    {
        auto f = open<admin::TfrmPubStrength>(1107);
        f->spdQueryClick();
        f->spdAddClick();
        type(f.get(), QStringLiteral("edtmemo"), QStringLiteral("高强"));
        f->spdSaveClick();
        type(f.get(), QStringLiteral("edtstrength"), QStringLiteral("C60"));
        f->spdSaveClick();
        EXPECT_EQ(count(QStringLiteral("pub_strength"), QStringLiteral("strength = 'C60'")), 1);
    }
    {
        auto f = open<admin::TfrmHRDuty>(1108);
        QStringList categories;
        for (int i = 0; i < f->cbbGwlb->count(); ++i) categories << f->cbbGwlb->itemText(i);
        EXPECT_EQ(categories, (QStringList{"管理岗位", "技术岗位"}));
        f->spdQueryClick();
        f->spdAddClick();
        // A new post starts as in use. The field is checked as well as the box, since a box ticked
        // without a value in the field would store nothing.
        EXPECT_EQ(f->qryMain.value(QStringLiteral("sfsy")).toString(), QStringLiteral("1"));
        EXPECT_TRUE(child<QCheckBox>(f.get(), QStringLiteral("chksfsy"))->isChecked());
        f->spdSaveClick();
        type(f.get(), QStringLiteral("edtgwbh"), QStringLiteral("01"));
        // The list shows the category's name, while the row stores its code: 技术岗位 is kept as 02,
        // and the grid turns 02 back into the name.
        choose(f.get(), QStringLiteral("cbbgwlb"), QStringLiteral("技术岗位"));
        f->spdSaveClick();
        EXPECT_EQ(
            count(QStringLiteral("HR_Duty"), QStringLiteral("gwbh = '01' and gwlb = '02' and sfsy = '1'")),
            1);
        EXPECT_EQ(f->gdtv->displayText(0, f->gdtv->columnOfField(QStringLiteral("gwlb"))),
                  QStringLiteral("技术岗位"));
    }
    // The messages were not cleared between the screens, so the list holds one refusal and one
    // success for each of the three, in the order they ran.
    EXPECT_EQ(user->texts(), (QStringList{kRequired, kSaved, kRequired, kSaved, kRequired, kSaved}));
}

// Adds employees in two companies and keeps one employee screen open for the whole case, with the
// departments as master rows and the employees of the current department below them.
class EmployeeTest : public OrgTest {
protected:
    void SetUp() override {
        OrgTest::SetUp();
        // Department code 05 exists in both companies, each with employees of its own, so a link
        // by code alone would mix them and be noticed.
        exec(QStringLiteral(
            "insert into pub_dept (compid, deptid, name) values ('01', '04', '试验室'), ('01', '05', "
            "'车队'), "
            "('02', '05', '他司车队');"
            "insert into hr_employee (compid, empid, empname, deptid, factid, onoff, driver) values "
            "('01', 'D001', '王建国', '05', '01', '1', '1'), ('01', 'D002', '李明', '05', '01', '1', '1'), "
            "('02', 'X001', '他司司机', '05', '01', '1', '1'), ('01', 'T001', '郑芳', '04', '01', '1', "
            "'0');"));
        f = open<admin::TfrmHREmployee>(1109);
        f->spdQueryClick();
    }
    void TearDown() override {
        // Members are destroyed only after TearDown, so the screen is released here by hand,
        // before the base takes down the databases it works on.
        f.reset();
        OrgTest::TearDown();
    }
    // Company and code are both needed, as 05 exists twice. Moving the master row also changes the
    // employee rows that employees() returns.
    void toDept(const QString& compid, const QString& deptid) {
        ASSERT_TRUE(
            f->qryMain.locate({QStringLiteral("compid"), QStringLiteral("deptid")}, {compid, deptid}));
    }
    // Reads the cells by row number and does not move the current record, so it can be called in
    // the middle of a case without changing what the next button acts on.
    QStringList employees() {
        QStringList ids;
        for (int r = 0; r < f->qryEmployee.recordCount(); ++r)
            ids << f->qryEmployee.cell(r, f->qryEmployee.fieldIndex(QStringLiteral("empid"))).toString();
        return ids;
    }
    std::unique_ptr<admin::TfrmHREmployee> f;
};

TEST_F(EmployeeTest, DepartmentsOfEveryCompanyWithTheirOwnEmployees) {
    // Unlike the department list, this screen shows the departments of both companies.
    EXPECT_EQ(f->qryMain.recordCount(), 3);
    toDept(QStringLiteral("01"), QStringLiteral("05"));
    EXPECT_EQ(employees(), (QStringList{"D001", "D002"}));
    toDept(QStringLiteral("02"), QStringLiteral("05"));
    EXPECT_EQ(employees(), QStringList{"X001"});
    // The department lookup offers the departments of that department's company, so another
    // company's employee shows his own department and not the login company's of the same code.
    EXPECT_EQ(f->cbbDeptID->count(), 1);
    EXPECT_EQ(f->cbbDeptID->currentText(), QStringLiteral("他司车队"));
    toDept(QStringLiteral("01"), QStringLiteral("05"));
    EXPECT_EQ(f->cbbDeptID->count(), 2);
    EXPECT_EQ(f->cbbDeptID->currentText(), QStringLiteral("车队"));
    EXPECT_FALSE(f->spdSave->isEnabled());
}

TEST_F(EmployeeTest, AddChecksRequiredFieldsAndStoresThePhotoWithTheRow) {
    toDept(QStringLiteral("01"), QStringLiteral("04"));
    f->spdAddClick();
    EXPECT_EQ(f->pgc1->currentWidget(), f->tsEdit);
    // The new row takes its department from the current master row, so toDept has to come before
    // adding.
    EXPECT_EQ(f->qryEmployee.value(QStringLiteral("deptid")).toString(), QStringLiteral("04"));
    EXPECT_TRUE(f->spdSave->isEnabled());
    type(f.get(), QStringLiteral("edtempid"), QStringLiteral("T002"));
    type(f.get(), QStringLiteral("edtempname"), QStringLiteral("冯涛"));

    const QString path = QDir(folder()).filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpegOf(Qt::red));
    }
    // The handler is set before the click, because the dialog is answered while the click runs. It
    // captures path by reference, which must live until then.
    user->onDialog(QStringLiteral("dlgPhoto"), [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        d.done(QDialog::Accepted);
    });
    f->btnPhotoLoad->click();
    EXPECT_FALSE(f->imgPhoto->pixmap().isNull());
    f->spdSaveClick();
    // Code, name and photo are there, but fields filled further down are still empty, so the save
    // is refused.
    EXPECT_EQ(user->texts(), QStringList{kRequired});
    EXPECT_EQ(count(QStringLiteral("hr_employee"), QStringLiteral("empid = 'T002'")),
              0);  // photo not posted alone

    user->clear();
    f->findChild<ui::DbDateEdit*>(QStringLiteral("edtbegdate"))
        ->setValue(QDateTime(QDate(2020, 3, 1), QTime(0, 0)));
    choose(f.get(), QStringLiteral("cbbsex"), QStringLiteral("男"));
    // The factory is chosen by name and stored by code: 总部 becomes factid 01 in the check below.
    choose(f.get(), QStringLiteral("cbbfactid"), QStringLiteral("总部"));
    child<QCheckBox>(f.get(), QStringLiteral("chktestMan"))->click();
    child<QCheckBox>(f.get(), QStringLiteral("chkonoff"))->click();
    f->spdSaveClick();
    // A successful save on this screen shows no message, unlike the company or unit screen; the
    // disabled save button is the sign that it went through.
    EXPECT_EQ(user->texts(), QStringList());
    EXPECT_FALSE(f->spdSave->isEnabled());
    EXPECT_EQ(count(QStringLiteral("hr_employee"),
                    QStringLiteral("empid = 'T002' and compid = '01' and deptid = '04' and factid = '01' and "
                                   "testMan = '1' and onoff = '1' and sex = '男' and updid = '0001'")),
              1);
    QVariant photo;
    EXPECT_DB(photo = dm->dbcon.scalar(QStringLiteral("select photo from hr_employee where empid = 'T002'")));
    // The column holds the bytes of the file as they were and not a picture encoded anew.
    EXPECT_EQ(photo.toByteArray(), jpegOf(Qt::red));
    EXPECT_EQ(employees(), (QStringList{"T001", "T002"}));

    // A file that is no JPEG is refused and leaves the row as it was.
    f->spdEditClick();
    const QString text = QDir(folder()).filePath(QStringLiteral("photo.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    user->onDialog(QStringLiteral("dlgPhoto"), [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(text);
        d.done(QDialog::Accepted);
    });
    f->btnPhotoLoad->click();
    EXPECT_EQ(user->texts().size(), 1);
    // Cancelling must also bring back the stored photo on the form and not only the text fields.
    f->spdCancelClick();
    EXPECT_FALSE(f->imgPhoto->pixmap().isNull());
}

TEST_F(EmployeeTest, CancellingANewEmployeeReturnsToTheOneCurrentBefore) {
    exec(
        QStringLiteral("insert into hr_employee (compid, empid, empname, deptid, factid, onoff) values "
                       "('01', 'D003', '张伟', '05', '01', '1')"));
    // The third driver was added after the set-up had run its query, so the screen has to query
    // again to see him.
    f->spdQueryClick();
    toDept(QStringLiteral("01"), QStringLiteral("05"));
    ASSERT_EQ(employees(), (QStringList{"D001", "D002", "D003"}));
    // The first of three is made current on purpose. A cancel that merely fell back to the
    // neighbouring or last row would end on another employee than D001.
    f->qryEmployee.first();
    f->spdAddClick();
    ASSERT_EQ(f->qryEmployee.state(), db::Dataset::State::Insert);
    f->spdCancelClick();
    EXPECT_EQ(employees(), (QStringList{"D001", "D002", "D003"}));
    EXPECT_EQ(f->qryEmployee.value(QStringLiteral("empid")).toString(), QStringLiteral("D001"));
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("edtempid"))->text(), QStringLiteral("D001"));
}

TEST_F(EmployeeTest, DeleteAsksAndNeverTouchesDepartments) {
    toDept(QStringLiteral("01"), QStringLiteral("05"));
    user->answer(ui::mbNo);
    f->spdDeleteClick();
    EXPECT_EQ(user->texts(), QStringList{kAskDelete});
    // The set-up stored four employees, and answering No must leave them.
    EXPECT_EQ(count(QStringLiteral("hr_employee")), 4);
    user->answer(ui::mbYes);
    f->spdDeleteClick();
    EXPECT_EQ(count(QStringLiteral("hr_employee")), 3);
    EXPECT_EQ(employees(), QStringList{"D002"});
    user->answer(ui::mbYes);
    f->spdDeleteClick();
    f->spdDeleteClick();  // no employee left: nothing is asked and the department stays
    // The three questions are the refused one and the two confirmed ones. The fourth click adds
    // none, since department 05 of company 01 is empty by then.
    EXPECT_EQ(user->texts().size(), 3);
    EXPECT_EQ(count(QStringLiteral("pub_dept")), 3);

    // Edit and cancel; a double click on an employee shows the edit page.
    toDept(QStringLiteral("01"), QStringLiteral("04"));
    f->spdEditClick();
    type(f.get(), QStringLiteral("edtempname"), QStringLiteral("改名"));
    f->spdCancelClick();
    EXPECT_EQ(scalar(QStringLiteral("select empname from hr_employee where empid = 'T001'")).toString(),
              QStringLiteral("郑芳"));
    // The other page is brought to the front first, or the check after the double click would pass
    // without it having done anything.
    f->pgc1->setCurrentIndex(0);
    f->gdtvEmployeeDblClick();
    EXPECT_EQ(f->pgc1->currentWidget(), f->tsEdit);
}

TEST_F(OrgTest, SuppliersAreNumberedByTheRuleOfTheScreen) {
    // The stored number is what the next one is counted from: 01G0007 is followed by 01G0008 as
    // soon as a supplier is added, before it is saved.
    exec(QStringLiteral(
        "insert into scm_Supplyer (compid, vendid, shortname) values ('01', '01G0007', '旧');"));
    auto f = open<admin::TfrmScmSuppler>(1110);
    f->spdQueryClick();
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("vendid")).toString(), QStringLiteral("01G0008"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("vendType")).toString(), QStringLiteral("原料"));
    EXPECT_EQ(f->qryMain.value(QStringLiteral("useing")).toString(), QStringLiteral("1"));
    type(f.get(), QStringLiteral("edtshortname"), QStringLiteral("青山水泥"));
    f->spdSaveClick();
    EXPECT_EQ(count(QStringLiteral("scm_Supplyer"), QStringLiteral("vendid = '01G0008' and compid = '01'")),
              1);

    // Without the rule the number is empty and the save is refused.
    EXPECT_DB(dm->dbcon.exec(QStringLiteral("delete from SYS_MaxNo where frmcaption = '供应商管理'")));
    f->spdAddClick();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("vendid")).toString(), QString());
    f->spdSaveClick();
    // The first message is from the save of 01G0008 above, the second from the refusal here.
    EXPECT_EQ(user->texts(), (QStringList{kSaved, kRequired}));
    f->spdCancelClick();
    EXPECT_EQ(count(QStringLiteral("scm_Supplyer")), 2);

    // A stored supplier keeps its number, which its products refer to; a new one takes typing.
    f->spdEditClick();
    EXPECT_TRUE(f->edtVendID->isReadOnly());
    EXPECT_FALSE(f->findChild<QLineEdit*>(QStringLiteral("edtshortname"))->isReadOnly());
    f->spdCancelClick();
    f->spdAddClick();
    EXPECT_FALSE(f->edtVendID->isReadOnly());
    f->spdCancelClick();
}

TEST_F(OrgTest, SupplierProductsTakeTheChosenMaterial) {
    // C02 is marked as not in use, so the material list holds two rows, C01 and S01.
    exec(QStringLiteral(
        "insert into MM_Material (matid, matname, matspec, useing) values ('C01', '水泥', 'P.O42.5', '1'), "
        "('C02', '旧水泥', 'P.O32.5', '0'), ('S01', '中砂', '中', '1');"
        "insert into scm_Supplyer (compid, vendid, shortname) values ('01', '01G0001', '青山水泥');"));
    auto f = open<admin::TfrmScmSuppler>(1110);
    f->spdQueryClick();
    ASSERT_TRUE(f->qryProduct.active());
    EXPECT_EQ(f->qryMaterial.recordCount(), 2);  // materials in use
    f->colMatidButtonClick();                    // browsing: no pick
    EXPECT_EQ(user->dialogsShown, QStringList());

    // The supplier is put into edit before a product row is appended; while merely browsing, the
    // button above opened nothing.
    f->spdEditClick();
    f->qryProduct.append();
    QStringList captions;
    // The handler runs inside the button click and plays the user in the lookup. Row numbers start
    // at 0, so setRecNo(1) picks the second material in use, S01, and the check below finds that
    // code. The cast relies on the dialog's object name belonging to this class.
    user->onDialog(QStringLiteral("frmbaseData"), [&](QDialog& d) {
        auto& lookup = static_cast<forms::TfrmbaseData&>(d);
        for (int i = 0; i < lookup.dtvmain->columnCount(); ++i) captions << lookup.dtvmain->column(i).caption;
        lookup.qryHelp.setRecNo(1);
        lookup.btnOk->click();
    });
    f->colMatidButtonClick();
    EXPECT_EQ(captions, (QStringList{"原料编号", "原料名称", "原料规格"}));
    // Set after the pick, so the check also shows that the copied code, name and size and the
    // value entered by hand are saved in one row.
    f->qryProduct.setValue(QStringLiteral("AREA"), QStringLiteral("本地"));
    f->spdSaveClick();
    EXPECT_EQ(
        count(QStringLiteral("SCM_Supplyer_product"),
              QStringLiteral("vendid = '01G0001' and matid = 'S01' and matname = '中砂' and matSpec = '中' "
                             "and AREA = '本地'")),
        1);

    // A code typed on the row brings the material's name and 规格 (size).
    f->spdEditClick();
    f->qryProduct.append();
    f->qryProduct.setValue(QStringLiteral("matid"), QStringLiteral("C01"));
    f->spdSaveClick();
    EXPECT_EQ(
        count(QStringLiteral("SCM_Supplyer_product"), QStringLiteral("matid = 'C01' and matname = '水泥'")),
        1);
    // A new supplier gets its products once it is stored.
    f->spdAddClick();
    // The product rows refer to the supplier's number, so they stay locked while the supplier
    // itself is not yet stored.
    EXPECT_TRUE(f->qryProduct.readOnly());
    f->spdCancelClick();

    // Deleting the supplier deletes its products.
    user->answer(ui::mbOK);
    // Two product rows were saved above, so the last count shows that they went with the supplier.
    f->spdDeleteClick();
    EXPECT_EQ(count(QStringLiteral("scm_Supplyer"), QStringLiteral("vendid = '01G0001'")), 0);
    EXPECT_EQ(count(QStringLiteral("SCM_Supplyer_product"), QStringLiteral("vendid = '01G0001'")), 0);
}

}  // namespace
