// The stores master-data screens opened from their menu rows on the real databases: the class
// tree with its three levels, materials by class with their details, photo, navigation and query
// pages, warehouses with their issue rule and storage locations, and the code lists.
#include "framework/db/storedproc.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbedits.h"
#include "framework/ui/gridview.h"
#include "framework/ui/treeview.h"
#include "stores/UDMmatClass.h"
#include "stores/UDmBiBieSheZhi.h"
#include "stores/UDmGeneralData.h"
#include "stores/UDmJiaoHuoFangShi.h"
#include "stores/UDmMatTree.h"
#include "stores/UDmsWarehouse.h"
#include "tests/support/menuscreen.h"
#include "tests/support/pictures.h"
#include "tests/support/testdb.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace torva;

namespace {

const QString kSaved = QStringLiteral("保存成功！");
const QString kTooDeep = QStringLiteral("物料类别层级最多只能设3级！");
const QString kRequired = QStringLiteral("红色部分为必输项，不能为空");

// Classes 1 > 2 > 3, a level-0 leaf 4 and 5 > 6.
constexpr char16_t kClasses[] =
    uR"(insert into DM_MatClass (id, pid, clsNO, clsName, clsLevel, enable, compid) values
  (1, null, '01', '五金', 0, '1', '01'), (2, 1, '0101', '紧固件', 1, '1', '01'), (3, 2, '010101', '螺栓', 2, '1', '01'),
  (4, null, '02', '油品', 0, '1', '01'), (5, null, '03', '轮胎配件', 0, '1', '01'), (6, 5, '0301', '轮胎', 1, '1', '01');
insert into pub_unit (compid, unitid, uname) values ('01', 'PCS', '个'), ('01', 'BOX', '箱');)";

// Base of the master-data tests. Its helpers enter values through the widgets, as a user would,
// and then look in the tables for what the screen stored. The class ids 1 to 6 are fixed here
// because tests select by them and expect new classes to continue with 7.
class StoresTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        forms::registerDialogBases();
        EXPECT_DB(dm->dbcon.execScript(QString::fromUtf16(kClasses)));
    }
    // The hand-over state is not part of the fixture and would outlast it, so an empty value is
    // put back before the base is torn down.
    void TearDown() override {
        forms::handOver() = forms::HandOver{};
        DbTest::TearDown();
    }

    // The screen of a menu node, created with the node's context and every right, and shown.
    template <class T>
    std::unique_ptr<T> open(int node) {
        return test::openMenuScreen<T>(*dm, node, {true, true, true, false, false, false});
    }

    template <class W>
    static W* child(QWidget* form, const QString& name) {
        // A widget that is not found marks the test as failed, yet null is still returned. That is
        // why type and choose test the pointer before using it.
        W* w = form->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    static void type(QWidget* form, const QString& name, const QString& text) {
        // Setting the text from code does not raise textEdited, which in Qt stands for typing by
        // the user. The signal is sent by hand so that whatever listens for user input runs.
        if (auto* e = child<ui::DbEdit>(form, name)) {
            e->setText(text);
            Q_EMIT e->textEdited(text);
        }
    }
    static void choose(QWidget* form, const QString& name, const QString& text) {
        auto* combo = child<QComboBox>(form, name);
        if (!combo)
            return;
        // Picks by the text shown, so a test names what the user sees and checks the code stored
        // behind it. As with textEdited, Qt raises activated just for a choice made by the user,
        // hence the extra signal. A text not in the list gives -1, which fails the check.
        const int at = combo->findText(text);
        EXPECT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
    }
    QVariant scalar(const QString& sql) {
        QVariant v;
        EXPECT_DB(v = dm->dbcon.scalar(sql));
        return v;
    }
    // Table and condition are put into the statement as text, so they must be literals of the
    // tests. The default condition counts the whole table.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    void exec(const QString& sql) { EXPECT_DB(dm->dbcon.execScript(sql)); }
    static QStringList column(db::Dataset& d, const QString& field) {
        QStringList out;
        // An unknown field has index -1 and gives an empty list. A test expecting an empty list
        // would therefore also pass on a misspelt field name.
        const int c = d.fieldIndex(field);
        for (int r = 0; c >= 0 && r < d.recordCount(); ++r) out << d.cell(r, c).toString();
        return out;
    }
};

// Class tree.

class ClassTreeTest : public StoresTest {
protected:
    // Opens the class screen and runs its query, since the tree has no entries to select until
    // then. If the screen cannot be opened, the fatal failure in the set-up keeps the test body
    // from running.
    void SetUp() override {
        StoresTest::SetUp();
        f = open<stores::TfrmDMmatClass>(6101);
        ASSERT_TRUE(f);
        f->spdQueryClick();
    }
    void TearDown() override {
        // The screen goes first, while the database that its datasets work on is still there.
        f.reset();
        StoresTest::TearDown();
    }
    void select(int id) {
        // A missing class ends this helper but not the calling test, which goes on with the entry
        // selected before.
        QTreeWidgetItem* item = f->tvLeft->itemForKey(id);
        ASSERT_TRUE(item) << id;
        f->tvLeft->setCurrentItem(item);
    }
    std::unique_ptr<stores::TfrmDMmatClass> f;
};

// Levels count from 0, so the three allowed levels are 0, 1 and 2. Class 3 is already on level 2:
// nothing can go below it, but another class may stand beside it.
TEST_F(ClassTreeTest, AFourthLevelIsRefusedAndASiblingOfTheThirdTakesItsLevel) {
    select(3);
    f->N4->trigger();
    EXPECT_EQ(user->texts(), QStringList{kTooDeep});
    // The refusal comes before anything is begun. No record is pending, and the six classes are
    // unchanged.
    EXPECT_FALSE(f->qryMain.editing());
    EXPECT_EQ(f->qryMain.recordCount(), 6);

    user->clear();
    select(3);
    f->N19->trigger();
    type(f.get(), QStringLiteral("edtclsNO"), QStringLiteral("010102"));
    type(f.get(), QStringLiteral("edtclsName"), QStringLiteral("螺母"));
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    // The id is the highest one plus one, 6 + 1 = 7. Parent and level are those of class 3, namely
    // 2 and 2, and the user signed on is recorded as the one who made the change.
    EXPECT_EQ(
        count(QStringLiteral("DM_MatClass"),
              QStringLiteral("id = 7 and pid = 2 and clsLevel = 2 and clsNO = '010102' and updid = '0001'")),
        1);

    // A child of a level-0 class is on level 1, numbered after the highest class.
    select(4);
    f->N4->trigger();
    // Just the number is typed here; the save does not insist on a name.
    type(f.get(), QStringLiteral("edtclsNO"), QStringLiteral("0201"));
    f->spdSaveClick();
    EXPECT_EQ(count(QStringLiteral("DM_MatClass"), QStringLiteral("id = 8 and pid = 4 and clsLevel = 1")), 1);
    // The tree is read again and shown expanded.
    ASSERT_TRUE(f->tvLeft->itemForKey(8));
    // Class 4 was a leaf until now. It has to be open after the reload, or the new class would be
    // hidden below it.
    EXPECT_TRUE(f->tvLeft->itemForKey(4)->isExpanded());
}

TEST_F(ClassTreeTest, AClassWithSubClassesIsNotDeleted) {
    // Class 2 has one level below it and class 1 has two. Each is tried by the button and by the
    // menu action, and each try must be refused, hence the same message twice.
    for (int id : {2, 1}) {
        user->clear();
        select(id);
        f->spdDeleteClick();
        f->N2->trigger();
        EXPECT_EQ(user->texts(), (QStringList{"存在子节点，不能删除！", "存在子节点，不能删除！"}));
    }
    EXPECT_EQ(count(QStringLiteral("DM_MatClass")), 6);
    user->clear();
    select(3);
    // A leaf may be deleted once the question is confirmed. This screen asks with OK, where the
    // material screen asks with Yes.
    user->answer(ui::mbOK);
    f->spdDeleteClick();
    EXPECT_EQ(count(QStringLiteral("DM_MatClass"), QStringLiteral("id = 3")), 0);
}

// Materials.

class MaterialTest : public StoresTest {
protected:
    // No class is selected and no query is run here, unlike in the class tree tests. The first
    // test depends on that, as it checks what happens without a selection.
    void SetUp() override {
        StoresTest::SetUp();
        f = open<stores::TfrmMatTree>(6102);
        ASSERT_TRUE(f);
    }
    void TearDown() override {
        f.reset();
        StoresTest::TearDown();
    }
    void click(int id) {
        QTreeWidgetItem* item = f->tvLeft->itemForKey(id);
        ASSERT_TRUE(item) << id;
        // Making an entry current from code is not a mouse click, so the click handler is called
        // afterwards for the screen to learn of the selection.
        f->tvLeft->setCurrentItem(item);
        f->tvLeftClick();
    }
    void addMaterial(int cls, const QString& matid, const QString& name) {
        // The order matters: a class has to be chosen before the query, and the class must be a
        // leaf for the add to be accepted. The save goes through the button itself, and its
        // outcome is left in the user's messages for the caller to check.
        click(cls);
        f->spdQueryClick();
        f->spdAddClick();
        type(f.get(), QStringLiteral("edtmatid"), matid);
        type(f.get(), QStringLiteral("edtmCnName"), name);
        f->spdSave->click();
    }
    std::unique_ptr<stores::TfrmMatTree> f;
};

TEST_F(MaterialTest, QueryAndAddNeedALeafClass) {
    // Three refusals in turn: a query without a class, an add without a class, and an add in class
    // 2, which has class 3 below it. No step may leave a record in editing.
    f->spdQueryClick();
    f->spdAddClick();
    click(2);
    f->spdAddClick();
    EXPECT_EQ(user->texts(),
              (QStringList{"请选您要查询的类别！", "请先选择您要添加的物料所属类别，然后再进行此操作！",
                           "您选择要添加的物料类别含有子类，不能再含有子类的类别中增加物料！"}));
    EXPECT_FALSE(f->qryMain.editing());
}

// Each save writes the classes on the path of the material's class, so a material is listed by
// its class and every ancestor; a level-0 leaf lists its own materials.
TEST_F(MaterialTest, AMaterialIsListedUnderItsClassAndEveryAncestor) {
    // The three materials cover a leaf on each level: class 3 on level 2, class 6 on level 1 and
    // class 4 on level 0.
    addMaterial(3, QStringLiteral("M1"), QStringLiteral("六角螺栓"));
    EXPECT_TRUE(f->edtmatid->isEnabled());
    EXPECT_EQ(f->PageControl2->currentWidget(), f->tsMatDetail);
    EXPECT_EQ(f->qryMain.fieldByName(QStringLiteral("cdate")).asDateTime().date(), QDate::currentDate());
    addMaterial(4, QStringLiteral("M2"), QStringLiteral("柴油"));
    addMaterial(6, QStringLiteral("M3"), QStringLiteral("轮胎"));
    EXPECT_EQ(user->texts(), (QStringList{kSaved, kSaved, kSaved}));
    EXPECT_EQ(
        count(QStringLiteral("Dm_Material"),
              QStringLiteral("matid = 'M1' and bClsId = 1 and zClsId = 2 and mClsId = 3 and compid = '01'")),
        1);
    // A level-0 leaf has no middle class, so zClsId stays null, while its own id is written to
    // both bClsId and mClsId.
    EXPECT_EQ(count(QStringLiteral("Dm_Material"),
                    QStringLiteral("matid = 'M2' and bClsId = 4 and zClsId is null and mClsId = 4")),
              1);
    EXPECT_EQ(
        count(QStringLiteral("Dm_Material"), QStringLiteral("matid = 'M3' and bClsId = 5 and zClsId = 6")),
        1);

    // Class 1 lists M1 because its id is in bClsId, class 2 by zClsId and class 3 by mClsId. Class
    // 4 shows just M2, so the null in its middle column does no harm.
    const std::pair<int, QStringList> lists[] = {{1, {"M1"}}, {2, {"M1"}}, {3, {"M1"}},
                                                 {4, {"M2"}}, {5, {"M3"}}, {6, {"M3"}}};
    for (const auto& [cls, materials] : lists) {
        SCOPED_TRACE(cls);
        click(cls);
        // The double click runs the query for the class chosen, so no separate query click is
        // needed.
        f->tvLeftDblClick();
        EXPECT_EQ(column(f->qryMain, QStringLiteral("matid")), materials);
    }
}

TEST_F(MaterialTest, ATakenCodeIsRefusedAndEditingKeepsCodeAndCompany) {
    exec(
        QStringLiteral("insert into Dm_Material (matid, compid, bClsId, zClsId, mClsId, mCnName) values "
                       "('M9', '02', 1, 2, 3, '他司物料')"));
    // M9 belongs to company 02, while the new material is entered for company 01. The code is
    // refused all the same, so it has to be unique across companies.
    addMaterial(3, QStringLiteral("M9"), QStringLiteral("重复"));
    EXPECT_EQ(user->texts(), QStringList{"物料编码已经存在！"});
    // The refused record stays open with its input, and so it must be cancelled before the list
    // can be queried again.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    f->qryMain.cancel();

    user->clear();
    f->spdQueryClick();
    ASSERT_EQ(column(f->qryMain, QStringLiteral("matid")), QStringList{"M9"});
    f->spdEditClick();
    // The code is locked while an existing material is edited and released again by the save. A
    // new material needs the field open.
    EXPECT_FALSE(f->edtmatid->isEnabled());
    type(f.get(), QStringLiteral("edtmatSP"), QStringLiteral("M8"));
    f->spdSaveClick();
    EXPECT_TRUE(f->edtmatid->isEnabled());
    // Saving as a user of company 01 must not move the row to that company: compid is still 02 and
    // just matSP has changed.
    EXPECT_EQ(count(QStringLiteral("Dm_Material"),
                    QStringLiteral("matid = 'M9' and compid = '02' and matSP = 'M8'")),
              1);
}

TEST_F(MaterialTest, DetailRowsFollowTheirMaterial) {
    exec(
        QStringLiteral("insert into Dm_Material (matid, compid, bClsId, zClsId, mClsId, mCnName) values "
                       "('M1', '01', 1, 2, 3, '螺栓'), ('M2', '01', 1, 2, 3, '螺母')"));
    click(3);
    f->spdQueryClick();
    // The three detail lists belong to the current material. Its code is not set on any detail row
    // here, yet the stored rows carry M1.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("matid")}, {QStringLiteral("M1")}));
    f->SpeedButton3Click();
    ASSERT_TRUE(f->qryUnit.editing());
    f->qryUnit.setValue(QStringLiteral("sunitid"), QStringLiteral("BOX"));
    f->qryUnit.setValue(QStringLiteral("tunitid"), QStringLiteral("PCS"));
    f->qryUnit.setValue(QStringLiteral("zhbl"), 12);
    f->SpeedButton5Click();
    // No storage row exists yet, but the edit click still leads to a row that can be filled in and
    // saved, and one row is found in the table afterwards.
    f->spdDEditClick();
    f->qryStore.setValue(QStringLiteral("factid"), QStringLiteral("01"));
    f->qryStore.setValue(QStringLiteral("whid"), QStringLiteral("W1"));
    f->qryStore.setValue(QStringLiteral("maxno"), 100);
    f->spdDSaveClick();
    f->SpeedButton7Click();
    f->qryVend.setValue(QStringLiteral("vendid"), QStringLiteral("V1"));
    // The supplier row is dropped and not saved, so the count for DM_Mat_Vend below is 0.
    f->SpeedButton10Click();
    EXPECT_EQ(count(QStringLiteral("DM_Mat_Unit"),
                    QStringLiteral("matid = 'M1' and sunitid = 'BOX' and tunitid = 'PCS' and zhbl = 12")),
              1);
    EXPECT_EQ(count(QStringLiteral("DM_Mat_Store"), QStringLiteral("matid = 'M1' and maxno = 100")), 1);
    EXPECT_EQ(count(QStringLiteral("DM_Mat_Vend")), 0);

    // Moving to M2 must empty the unit list, and going back to M1 must read its one row again.
    // Without the reload M1's units would be shown under M2.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("matid")}, {QStringLiteral("M2")}));
    EXPECT_TRUE(f->qryUnit.isEmpty());
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("matid")}, {QStringLiteral("M1")}));
    EXPECT_EQ(f->qryUnit.recordCount(), 1);
    // The same delete is tried with both answers. No leaves the row and Yes removes it, so the
    // question is found twice among the messages.
    user->answer(ui::mbNo);
    f->SpeedButton4Click();
    EXPECT_EQ(count(QStringLiteral("DM_Mat_Unit")), 1);
    user->answer(ui::mbYes);
    f->SpeedButton4Click();
    EXPECT_EQ(user->texts(), (QStringList{"确定要删除当前记录吗？", "确定要删除当前记录吗？"}));
    EXPECT_EQ(count(QStringLiteral("DM_Mat_Unit")), 0);
}

// 刷新 with a new material pending asks first: 是 saves through the screen's own save, which refuses an
// empty code and keeps what was typed; 否 drops the material and reads the list again.
TEST_F(MaterialTest, RefreshAsksAndSavesOnlyPastTheChecks) {
    click(3);
    f->spdQueryClick();
    f->spdAddClick();
    type(f.get(), QStringLiteral("edtmCnName"), QStringLiteral("螺母"));
    // The answer is queued before the click because the question comes up while the click is still
    // running. The code was left empty on purpose, so the save that follows Yes is bound to be
    // refused.
    user->answer(ui::mbYes);
    f->spdRefresh->click();
    EXPECT_EQ(user->texts(), (QStringList{"数据已有修改，是否保存？", "红色部分为必输项，不能为空"}));
    ASSERT_FALSE(user->messages.empty());
    EXPECT_EQ(user->messages[0].caption, QStringLiteral("提示！"));
    // Reading the list again at this point would lose the entry. The record is still a new one,
    // the typed name is in it and nothing is in the table.
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("mCnName")).toString(), QStringLiteral("螺母"));
    EXPECT_EQ(count(QStringLiteral("Dm_Material")), 0);

    // Stored meanwhile elsewhere: the list read again shows it.
    exec(
        QStringLiteral("insert into Dm_Material (matid, compid, bClsId, zClsId, mClsId) values "
                       "('M5', '01', 1, 2, 3)"));
    user->clear();
    user->answer(ui::mbNo);
    f->spdRefresh->click();
    EXPECT_EQ(user->texts(), QStringList{"数据已有修改，是否保存？"});
    EXPECT_FALSE(f->qryMain.editing());
    // M5 was written past the screen, so its appearance proves that the list was read again from
    // the database. The count of 1 shows that the dropped material was not stored on the way.
    EXPECT_EQ(column(f->qryMain, QStringLiteral("matid")), QStringList{"M5"});
    EXPECT_EQ(count(QStringLiteral("Dm_Material")), 1);
}

// Leaving a new material goes through the same question: 是 saves through the screen's own save and
// closes only once it stored the row; a refused save keeps the screen open with what was typed. 否
// closes storing nothing, and the window's close button asks as 退出 does.
TEST_F(MaterialTest, LeavingAsksAndClosesOnlyPastTheChecks) {
    const QString ask = QStringLiteral("数据已有修改，是否保存？");
    // Brings the screen to a new material with unsaved input. An empty matid leaves out the
    // required code, so that a later save fails. Messages are cleared at the end, and what is
    // found afterwards comes from leaving the screen.
    auto typeNew = [&](const QString& matid) {
        click(3);
        f->spdQueryClick();
        f->spdAddClick();
        if (!matid.isEmpty())
            type(f.get(), QStringLiteral("edtmatid"), matid);
        type(f.get(), QStringLiteral("edtmCnName"), QStringLiteral("螺母"));
        user->clear();
    };
    typeNew(QString());
    user->answer(ui::mbYes);
    f->spdQuit->click();
    EXPECT_EQ(user->texts(), (QStringList{ask, kRequired}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->qryMain.state(), db::Dataset::State::Insert);
    EXPECT_EQ(f->qryMain.value(QStringLiteral("mCnName")).toString(), QStringLiteral("螺母"));
    EXPECT_EQ(count(QStringLiteral("Dm_Material")), 0);

    // The window's close button: the same question, the same refusal.
    user->clear();
    user->answer(ui::mbYes);
    // close() gives false when the window turns the close down. The refused entry is still pending
    // from the quit button's attempt, so it is the same record that is asked about.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(user->texts(), (QStringList{ask, kRequired}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->qryMain.editing());

    user->clear();
    user->answer(ui::mbNo);
    f->spdQuit->click();
    EXPECT_EQ(user->texts(), QStringList{ask});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(count(QStringLiteral("Dm_Material")), 0);

    // The first window has been closed, so the accepted case starts with a new one. The old screen
    // is destroyed before its successor is created.
    f.reset();
    f = open<stores::TfrmMatTree>(6102);
    ASSERT_TRUE(f);
    typeNew(QStringLiteral("M7"));
    user->answer(ui::mbYes);
    // With a code typed the save passes its checks, and the close goes through in the same step:
    // the question, the saved message and then a hidden window.
    EXPECT_TRUE(f->close());
    EXPECT_EQ(user->texts(), (QStringList{ask, kSaved}));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(count(QStringLiteral("Dm_Material"), QStringLiteral("matid = 'M7' and mCnName = '螺母'")), 1);
}

TEST_F(MaterialTest, NavigationSaysWhenItIsAtAnEnd) {
    exec(
        QStringLiteral("insert into Dm_Material (matid, compid, bClsId, zClsId, mClsId) values "
                       "('M1', '01', 1, 2, 3), ('M2', '01', 1, 2, 3)"));
    // Class 1 is the top ancestor of both materials, so the list holds M1 and M2 with M1 current.
    click(1);
    f->spdQueryClick();
    // On M1 the first two buttons have nowhere to go and each gives the first-record message. The
    // third moves on to M2 without a message, after which it and the fourth both report the last
    // record.
    f->BitBtn1Click();
    f->BitBtn2Click();
    f->BitBtn3Click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("matid")).toString(), QStringLiteral("M2"));
    f->BitBtn3Click();
    f->BitBtn4Click();
    // From M2 this button reaches M1 and says nothing, so there are four messages for seven
    // clicks.
    f->BitBtn1Click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("matid")).toString(), QStringLiteral("M1"));
    EXPECT_EQ(user->texts(), (QStringList{"已经是第一条记录！", "已经是第一条记录！", "已经是最后一条记录！",
                                          "已经是最后一条记录！"}));
}

// A photo loaded while a new material is typed is stored under its code with the material's save.
TEST_F(MaterialTest, ThePhotoIsStoredWithTheMaterial) {
    const QString path = QDir(folder()).filePath(QStringLiteral("photo.jpg"));
    const QString text = QDir(folder()).filePath(QStringLiteral("photo.txt"));
    // Writes one real JPEG and one text file into the test's own folder. Each file is closed at
    // the end of its turn in the loop, so both are complete before the screen reads them.
    for (const auto& [file, bytes] :
         {std::pair{path, test::jpegOf(Qt::red)}, std::pair{text, QByteArray("no")}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    auto pick = [&](const QString& file) {
        // The handler is set before the action runs, because the file dialog holds up the caller
        // until it is answered. The file name is captured by value, since the handler runs after
        // pick has returned.
        user->onDialog(QStringLiteral("dlgPhoto"), [file](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
            d.done(QDialog::Accepted);
        });
    };
    click(3);
    f->spdQueryClick();
    f->spdAddClick();
    pick(text);
    f->actPhotoLoad->trigger();
    EXPECT_EQ(user->texts(), QStringList{"请选择JPEG格式的图片！"});
    pick(path);
    f->actPhotoLoad->trigger();
    EXPECT_FALSE(f->matPhoto->pixmap().isNull());
    // The photo was loaded before the material had a code, so it could not be stored until now.
    // The save writes both, with the photo under the code M1.
    type(f.get(), QStringLiteral("edtmatid"), QStringLiteral("M1"));
    f->spdSaveClick();
    QVariant photo;
    EXPECT_DB(photo = dm->dbcon.scalar(
                  QStringLiteral("select mPhoto from Dm_Mat_Photo where matid = 'M1' and compid = '01'")));
    // The stored bytes equal those of the file, so the picture is not encoded again on its way
    // into the table.
    EXPECT_EQ(photo.toByteArray(), test::jpegOf(Qt::red));
    EXPECT_FALSE(f->matPhoto->pixmap().isNull());

    f->spdEditClick();
    f->actPhotoClear->trigger();
    f->spdSaveClick();
    // Clearing the photo and saving keeps the row and sets its picture to null; the row is not
    // deleted.
    EXPECT_EQ(count(QStringLiteral("Dm_Mat_Photo"), QStringLiteral("matid = 'M1' and mPhoto is null")), 1);
}

// The three query pages call the server with the page's flag and dates; the stock page sends the
// purchase-history dates. Only the page's grid is bound, its columns those of the result.
TEST_F(MaterialTest, QueryPagesSendTheirFlagAndDates) {
    exec(QStringLiteral(
        "insert into Dm_Material (matid, compid, bClsId, zClsId, mClsId) values ('M1', '01', 1, 2, 3)"));
    db::ServerRegistry& registry = db::ServerRegistry::instance();
    // This has to be a copy: adding the changed definition replaces the one in the registry, and
    // the real one is needed again afterwards.
    const db::ProcDef original = *registry.find(QStringLiteral("PDm_QueryStoreQty"));
    // Puts the real procedure back when the test ends, also when an ASSERT leaves it early. The
    // registry is shared by all tests, and the replacement body refers to the local list of calls,
    // so it must not stay registered beyond this test.
    struct Restore {
        db::ServerRegistry& registry;
        const db::ProcDef& original;
        ~Restore() { registry.add(original); }
    } restore{registry, original};
    QStringList calls;
    db::ProcDef probe = original;
    // The definition keeps its name and parameters and just the body is exchanged. It notes the
    // arguments the screen sent and returns two made-up columns, from which the grid has to build
    // its own.
    probe.body = [&calls](db::ProcContext& c) {
        calls << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(c.integer(QStringLiteral("@flag")))
                     .arg(c.text(QStringLiteral("@matid")), c.text(QStringLiteral("@factid")),
                          c.text(QStringLiteral("@whid")), c.text(QStringLiteral("@bdate")),
                          c.text(QStringLiteral("@edate")));
        c.select(QStringLiteral("select 1 as 甲, 2 as 乙"));
    };
    registry.add(probe);
    click(3);
    f->spdQueryClick();
    // The two pairs of dates are in different months, January and February, so the recorded calls
    // show which pair each page used.
    f->dtpBegin->setValue(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    f->dtpEnd->setValue(QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    f->dtpBegin2->setValue(QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    f->dtpEnd2->setValue(QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    f->edtWhid->setText(QStringLiteral("W1"));
    f->PageControl4->setCurrentWidget(f->tsStoreMx);
    f->btnQueryStock->click();
    EXPECT_EQ(f->dgvStoreMx->dataset(), &f->qryStoreMx);
    EXPECT_EQ(f->dgvStoreMx->columnCount(), 2);
    f->PageControl4->setCurrentWidget(f->tsPurHis);
    f->btnQueryPurHis->click();
    // Turning to another page and querying there unbinds the grid used before, so no two of these
    // grids are fed at the same time.
    EXPECT_EQ(f->dgvStoreMx->dataset(), nullptr);
    EXPECT_EQ(f->dgvPurHis->dataset(), &f->qryPurHis);
    ASSERT_EQ(f->dgvPurHis->columnCount(), 2);
    EXPECT_EQ(f->dgvPurHis->column(1).caption, QStringLiteral("乙"));
    f->PageControl4->setCurrentWidget(f->tsPrice);
    f->btnQueryPrice->click();
    // Flags 1 and 2 both send the January dates; flag 3 sends the February dates of the second
    // pair. M1 comes from the current material and W1 from the edit, while factory 01 is never
    // entered by the test.
    EXPECT_EQ(calls, (QStringList{"1 M1 01 W1 2026-01-01 2026-01-31", "2 M1 01 W1 2026-01-01 2026-01-31",
                                  "3 M1 01 W1 2026-02-01 2026-02-28"}));
    EXPECT_EQ(user->texts(), QStringList());
}

// Warehouses.

TEST_F(StoresTest, WarehousesKeepTheirRuleAndLocations) {
    exec(QStringLiteral(
        "insert into hr_employee (compid, empid, empname, onoff) values ('01', 'E1', '仓管甲', '1');"
        "insert into DM_WareHouseZd (compid, factid, whid, whname) values ('01', '01', 'W1', '一号仓'),"
        " ('02', '01', 'X1', '他司仓');"));
    {
        // The switch must be set before the screen is opened. The block ends the first screen's
        // life, so the next one is opened afresh with the switch turned on.
        dm->DM_Store_Enable = false;
        auto f = open<stores::TfrmDmsWarehouse>(6103);
        ASSERT_TRUE(f);
        // isVisibleTo asks whether the widget would show inside the form, which does not depend on
        // the form itself being on the screen at that moment.
        EXPECT_FALSE(f->AreaFlag->isVisibleTo(f.get()));
        EXPECT_FALSE(f->pgcDetail->isVisibleTo(f.get()));
    }
    dm->DM_Store_Enable = true;
    auto f = open<stores::TfrmDmsWarehouse>(6103);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->AreaFlag->isVisibleTo(f.get()));
    EXPECT_FALSE(f->yxfkc->isVisibleTo(f.get()));
    f->spdQueryClick();
    // X1 belongs to company 02 and is missing from the list, whereas the material list does show
    // another company's rows. The factory's name is shown beside the code stored in the warehouse
    // row.
    EXPECT_EQ(column(f->qryMain, QStringLiteral("whid")), QStringList{"W1"});
    EXPECT_EQ(column(f->qryMain, QStringLiteral("factname")), QStringList{"总部"});

    f->spdAddClick();
    type(f.get(), QStringLiteral("edtwhid"), QStringLiteral("W2"));
    type(f.get(), QStringLiteral("edtwhname"), QStringLiteral("二号仓"));
    choose(f.get(), QStringLiteral("edtfactid"), QStringLiteral("总部"));
    choose(f.get(), QStringLiteral("edtlinkman"), QStringLiteral("仓管甲"));
    // The issue rule can be chosen while the area flag is on. Clicking the flag a second time
    // turns it off, sets the rule to 3 over the choice just made and locks the field.
    f->AreaFlag->click();
    choose(f.get(), QStringLiteral("edtoutRule"), QStringLiteral("先进先出"));
    EXPECT_TRUE(f->dblcbOutRule->isEnabled());
    f->AreaFlag->click();
    EXPECT_EQ(f->qryMain.value(QStringLiteral("outRule")).toString(), QStringLiteral("3"));
    EXPECT_FALSE(f->dblcbOutRule->isEnabled());
    f->spdSaveClick();
    EXPECT_EQ(user->texts(), QStringList{kSaved});
    // Factory and keeper were chosen by name, 总部 and 仓管甲, and are stored as the codes 01 and E1.
    // The rule is the 3 forced by the flag, not the one picked from the list.
    EXPECT_EQ(
        count(QStringLiteral("DM_WareHouseZd"),
              QStringLiteral(
                  "whid = 'W2' and compid = '01' and factid = '01' and linkman = 'E1' and outRule = '3' "
                  "and AreaFlag = '0'")),
        1);

    user->clear();
    // The location rows hang on the current warehouse, so W2 is made current first. Company and
    // warehouse are not set on the new row, yet the check finds both stored.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("whid")}, {QStringLiteral("W2")}));
    f->spdDNewClick();
    f->qryArea.setValue(QStringLiteral("areaid"), QStringLiteral("A1"));
    f->qryArea.setValue(QStringLiteral("aname"), QStringLiteral("一区"));
    f->spdDSaveClick();
    EXPECT_EQ(count(QStringLiteral("DM_WareHouseMx"),
                    QStringLiteral("compid = '01' and whid = 'W2' and areaid = 'A1'")),
              1);
    // W1 has no locations, so the list must be empty there. Going back to W2 is needed for the
    // delete to find its row.
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("whid")}, {QStringLiteral("W1")}));
    EXPECT_TRUE(f->qryArea.isEmpty());
    ASSERT_TRUE(f->qryMain.locate({QStringLiteral("whid")}, {QStringLiteral("W2")}));
    user->answer(ui::mbYes);
    f->spdDDelClick();
    EXPECT_EQ(user->texts(), QStringList{"确定要删除当前项目吗？"});
    EXPECT_EQ(count(QStringLiteral("DM_WareHouseMx")), 0);
}

// Code lists.

TEST_F(StoresTest, EachCodeListEditsItsOwnListAndNumbersAfterAllLists) {
    // All code lists share one table and are told apart by ctype. The row numbered 40 is in a list
    // none of these screens shows, while the lists shown hold 7 and 9. Numbering within one list
    // would give 8 or 10 and fail the test.
    exec(QStringLiteral(
        "insert into pub_BaseData (idnum, ctype, code, codename) values (40, '岗位分类', '01', '管理'),"
        " (7, '交易方式', '01', '现金'), (9, '币别设置', 'RMB', '人民币');"));
    // The screen behind node 6104 labels the field with its bare name, code, while the others have
    // a caption of their own. The existing codes prove that each screen reads just its list.
    const struct {
        int node;
        const char *ctype, *codeLabel;
        QStringList existing;
    } lists[] = {{6104, "请购类型设置", "code", {}},
                 {6105, "交易方式", "交易方式", {"01"}},
                 {6106, "交货方式", "交货方式代码", {}},
                 {6107, "币别设置", "币别代码", {"RMB"}}};
    // Above every list's codes, the seeded ones included.
    int next = scalar(QStringLiteral("select max(idnum) from pub_BaseData")).toInt() + 1;
    // Makes sure that the highest number is at least that of the foreign list; otherwise the check
    // on numbering would prove nothing.
    ASSERT_GT(next, 40);
    for (const auto& l : lists) {
        SCOPED_TRACE(l.ctype);
        user->clear();
        auto f = open<stores::TfrmDmGeneralData>(l.node);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->CodeType, QString::fromUtf8(l.ctype));
        EXPECT_EQ(f->fieldLabel(QStringLiteral("code"))->text(), QString::fromUtf8(l.codeLabel));
        f->spdQueryClick();
        EXPECT_EQ(column(f->qryMain, QStringLiteral("code")), l.existing);
        f->spdAddClick();
        // N1 is entered in all four lists. The same code may thus occur in several lists, as each
        // has its own ctype.
        type(f.get(), QStringLiteral("edtcode"), QStringLiteral("N1"));
        f->spdSaveClick();
        // With the name missing the save is refused and the record stays open. The name is then
        // added to that same record, so the retry needs no new entry.
        EXPECT_EQ(user->texts(), QStringList{kRequired});
        type(f.get(), QStringLiteral("edtcodename"), QStringLiteral("新代码"));
        f->spdSaveClick();
        EXPECT_EQ(count(QStringLiteral("pub_BaseData"),
                        QStringLiteral("code = 'N1' and ctype = '%1' and idnum = %2 and compid = '01'")
                            .arg(QString::fromUtf8(l.ctype))
                            .arg(next)),
                  1);
        // One row was stored in each round, so the next list continues at the following number
        // although it is a different list.
        ++next;
    }
}

TEST_F(StoresTest, OneListScreensShowTheirOwnFields) {
    // The free columns prop1 and onwards mean something different in each list. The delivery
    // screen shows prop1 under the caption 交货地址 and hides those it does not use, along with the
    // number and the list name.
    auto delivery = open<stores::TfrmDmJiaoHuoFangShi>(6106);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->fieldLabel(QStringLiteral("prop1"))->text(), QStringLiteral("交货地址"));
    EXPECT_TRUE(delivery->fieldEditor(QStringLiteral("prop1"))->isVisibleTo(delivery.get()));
    for (const char* hidden : {"prop2", "prop10", "idnum", "ctype"})
        EXPECT_FALSE(delivery->fieldEditor(QLatin1String(hidden))->isVisibleTo(delivery.get())) << hidden;
    auto currency = open<stores::TfrmDmBiBieSheZhi>(6107);
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency->gdtv->column(0).caption, QStringLiteral("币别代码"));
    EXPECT_EQ(currency->gdtv->column(1).caption, QStringLiteral("币别名称"));
    EXPECT_EQ(currency->fieldLabel(QStringLiteral("prop1"))->text(), QStringLiteral("币别符号"));
    auto general = open<stores::TfrmDmGeneralData>(6104);
    ASSERT_TRUE(general);
    // The general screen gives no captions of its own: a field is labelled with its column name,
    // and even idnum, hidden on the delivery screen, can be seen.
    EXPECT_EQ(general->fieldLabel(QStringLiteral("prop3"))->text(), QStringLiteral("prop3"));
    EXPECT_TRUE(general->fieldEditor(QStringLiteral("idnum"))->isVisibleTo(general.get()));
}

}  // namespace
