// The display settings dialog against the real databases and sys.ini: the skin and colours it
// shows and writes, the saved columns of the opening screen for the login user, editing them in
// the grid (kept on "确定(&O)" or when the grid moves on, dropped on "取消(&C)") and clearing them.
#include "framework/core/inifile.h"
#include "framework/forms/USysGrid.h"
#include "framework/forms/colorswatch.h"
#include "framework/ui/gridview.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

using namespace torva;
using forms::TFrmSysGrid;

namespace {

// Stored in frmname for the seeded rows and handed to the dialog as its ScreenKey, so the two must
// stay equal or the grid opens empty.
const QString kScreen = QStringLiteral("请购作业");

// The caption is bound once and goes into both colname and colField. No id is given, although
// kSavedSql sorts by it, so the tests rely on ids that rise with each insert.
constexpr char16_t kInsertSql[] =
    uR"(insert into Sys_ColumnWidth (userid, frmname, colname, colField, colDataType, colWidth, visible, colFooter)
values (:u, :f, :c, :c, 'String', 80, :v, :t))";

// The expected lists are compared position by position, so the order by is part of what they
// check.
constexpr char16_t kSavedSql[] =
    uR"(select colname, visible, colFooter from Sys_ColumnWidth where userid = :u and frmname = :f order by id)";

class SysGridTest : public test::DbTest {
protected:
    // The base fixture comes first because addColumn writes through dm. User 0001 gets three rows
    // that cover a ticked, a missing and an unticked visible value. The last two rows differ from
    // them by user alone and by screen alone, so a statement that forgets either condition touches
    // a row it should not.
    void SetUp() override {
        DbTest::SetUp();
        addColumn(QStringLiteral("0001"), kScreen, QStringLiteral("单号"), QStringLiteral("1"),
                  QStringLiteral("no"));
        // Both values are null here, which saved() prints as "数量=/".
        addColumn(QStringLiteral("0001"), kScreen, QStringLiteral("数量"), QVariant(), QVariant());
        addColumn(QStringLiteral("0001"), kScreen, QStringLiteral("金额"), QStringLiteral("0"),
                  QStringLiteral("sum"));
        addColumn(QStringLiteral("0002"), kScreen, QStringLiteral("单号"), QStringLiteral("1"),
                  QStringLiteral("no"));
        addColumn(QStringLiteral("0001"), QStringLiteral("采购作业"), QStringLiteral("单号"),
                  QStringLiteral("1"), QStringLiteral("no"));
    }
    void addColumn(const QString& userId, const QString& screen, const QString& caption,
                   const QVariant& visible, const QVariant& footer) {
        EXPECT_DB(dm->dbcon.exec(QString::fromUtf16(kInsertSql), {{QStringLiteral("u"), userId},
                                                                  {QStringLiteral("f"), screen},
                                                                  {QStringLiteral("c"), caption},
                                                                  {QStringLiteral("v"), visible},
                                                                  {QStringLiteral("t"), footer}}));
    }
    // "caption=visible/footer" of the saved rows of a user and screen, in saving order.
    QStringList saved(const QString& userId, const QString& screen) {
        db::ResultSet rows;
        EXPECT_DB(rows = dm->dbcon.select(QString::fromUtf16(kSavedSql),
                                          {{QStringLiteral("u"), userId}, {QStringLiteral("f"), screen}}));
        QStringList out;
        // A null turns into an empty text, so a missing value and an empty one look the same in
        // these lists.
        for (const db::Row& r : rows.rows)
            out << r[0].toString() + QLatin1Char('=') + r[1].toString() + QLatin1Char('/') + r[2].toString();
        return out;
    }
    // Makes a new object on each call, so a check after the dialog has closed does not read
    // through one created before the dialog wrote.
    core::IniFile ini() const { return core::IniFile(dm->iniPath()); }

    // Opens the dialog the way a screen does: on the column page, for kScreen.
    void open(TFrmSysGrid& f, const QString& screen = kScreen) {
        // The key and the page are set before show(), so the dialog already has both when it
        // appears. Pending events are then run so that the grid is laid out before click() asks it
        // for cell positions.
        f.ScreenKey = screen;
        f.pgcMain->setCurrentWidget(f.tsColumns);
        f.show();
        QApplication::processEvents();
    }
    // Item views take their mouse events on the viewport, so the position is in viewport
    // coordinates and the events go there. The cell has to be in view, since visualRect gives no
    // usable rectangle otherwise.
    static void click(ui::GridTableView* grid, int row, int column) {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // In a release event the button that went up is no longer among those held, hence
            // NoButton in the second round.
            QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &e);
        }
    }
    // Opens the editor of the footer column and picks an entry, but leaves the editor open. The
    // choice reaches the row only when the caller moves the grid on or presses OK, which is what
    // the tests want to see.
    static void chooseFooter(ui::GridTableView* grid, int row, const QString& footer) {
        const QModelIndex at = grid->model()->index(row, 2);
        grid->setCurrentIndex(at);
        grid->edit(at);
        auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(at));
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->count(), 4);
        combo->setCurrentText(footer);
    }
};

TEST_F(SysGridTest, ShowsTheStoredSkinAndTheLoginUsersColumnsOfTheScreen) {
    struct Case {
        const char* stored;     // nullptr: no key
        const char16_t* shown;  // nullptr: nothing chosen
    } cases[] = {{nullptr, u"天蓝"},         {"winxp.skn", u"Windows xp"}, {"green.skn", u"早春"},
                 {"macos.skn", u"苹果电脑"}, {"skyblue.skn", u"天蓝"},     {"other.skn", nullptr}};
    // The first case has to stay first: it needs an ini without the SKIN key, and each later case
    // writes one. Without the key "天蓝" is chosen, while an unknown file name chooses nothing.
    for (const Case& c : cases) {
        if (c.stored)
            ini().writeString(QStringLiteral("STYLE"), QStringLiteral("SKIN"), QString::fromLatin1(c.stored));
        TFrmSysGrid f(*dm);
        open(f);
        const QList<QListWidgetItem*> chosen = f.lstSkin->selectedItems();
        if (c.shown) {
            ASSERT_EQ(chosen.size(), 1) << c.stored;
            EXPECT_EQ(chosen.front()->text(), QString::fromUtf16(c.shown)) << c.stored;
        } else {
            EXPECT_TRUE(chosen.isEmpty()) << c.stored;
        }
    }

    TFrmSysGrid f(*dm);
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("系统设置"));
    ASSERT_EQ(f.dbgrdCols->columnCount(), 3);  // the key id is read but not shown
    ASSERT_EQ(f.dbgrdCols->model()->rowCount(), 3);
    // The row header counts from 1, while model rows count from 0.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(f.dbgrdCols->model()->headerData(r, Qt::Vertical).toInt(), r + 1);
    EXPECT_TRUE(f.dbgrdCols->verticalHeader()->isVisible());
    const QStringList captions{QStringLiteral("单号"), QStringLiteral("数量"), QStringLiteral("金额")};
    for (int r = 0; r < 3; ++r) EXPECT_EQ(f.dbgrdCols->displayText(r, 0), captions[r]);
    EXPECT_EQ(f.dbgrdCols->displayText(2, 2), QStringLiteral("sum"));

    // A screen without saved rows gives an empty grid and no message.
    TFrmSysGrid never(*dm);
    open(never, QStringLiteral("从未保存的画面"));
    EXPECT_EQ(never.dbgrdCols->model()->rowCount(), 0);
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(SysGridTest, OkWritesTheChosenSkinAndTheColours) {
    struct Case {
        int row;  // -1: nothing chosen
        const char* file;
    } cases[] = {{-1, "skyblue.skn"}, {0, "green.skn"}, {1, "macos.skn"}, {3, "winxp.skn"}};
    // Each expected file differs from the one the round before left in the ini, so a dialog that
    // wrote nothing would fail. With no skin chosen, OK falls back to skyblue.skn.
    for (const Case& c : cases) {
        TFrmSysGrid f(*dm);
        open(f);
        // The dialog opens with the stored skin selected, so the -1 case needs this to reach OK
        // with nothing chosen.
        f.lstSkin->clearSelection();
        if (c.row >= 0)
            f.lstSkin->setCurrentRow(c.row);
        f.btnOK->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(ini().readString(QStringLiteral("STYLE"), QStringLiteral("SKIN")),
                  QString::fromLatin1(c.file));
    }
    // Four dialogs have been accepted by now and there are still six keys, so the colours are
    // overwritten and do not pile up. One is stored by name, another as a hexadecimal number.
    const QStringList keys = ini().keys(QStringLiteral("COLOR"));
    EXPECT_EQ(keys.size(), 6);
    EXPECT_EQ(ini().readString(QStringLiteral("COLOR"), QStringLiteral("clSelect")),
              QStringLiteral("clYellow"));
    EXPECT_EQ(ini().readString(QStringLiteral("COLOR"), QStringLiteral("ClTitle")),
              QStringLiteral("$00D3D2D7"));
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(SysGridTest, EditedColumnsAreKeptOnOkOrWhenLeftAndDroppedOnCancel) {
    const QStringList before = saved(QStringLiteral("0001"), kScreen);
    {
        TFrmSysGrid f(*dm);
        open(f);
        // The click makes the third row current and turns its 0 into 1. The dataset follows the
        // grid, so the next line reads the clicked row.
        click(f.dbgrdCols, 2, 1);
        EXPECT_EQ(f.qryCols->value(QStringLiteral("visible")).toString(), QStringLiteral("1"));
        f.btnCancel->click();
    }
    // The edited row was never left, so Cancel still had the whole change to drop.
    EXPECT_EQ(saved(QStringLiteral("0001"), kScreen), before);

    TFrmSysGrid f(*dm);
    open(f);
    click(f.dbgrdCols, 1, 1);  // no value shows unticked: a click ticks it
    // Going from the second row to the first saves the tick just made, and the move to the third
    // row below saves "avg". The third row itself is still 0/sum at that point.
    chooseFooter(f.dbgrdCols, 0, QStringLiteral("avg"));
    f.dbgrdCols->setCurrentIndex(f.dbgrdCols->model()->index(2, 0));
    // Rows the grid left are saved already.
    EXPECT_EQ(
        saved(QStringLiteral("0001"), kScreen),
        (QStringList{QStringLiteral("单号=1/avg"), QStringLiteral("数量=1/"), QStringLiteral("金额=0/sum")}));
    // Nothing moves the grid after these two edits, so OK itself has to take the open footer
    // editor and save the current row.
    click(f.dbgrdCols, 2, 1);
    chooseFooter(f.dbgrdCols, 2, QStringLiteral("cnt"));
    f.btnOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(
        saved(QStringLiteral("0001"), kScreen),
        (QStringList{QStringLiteral("单号=1/avg"), QStringLiteral("数量=1/"), QStringLiteral("金额=1/cnt")}));
    // User 0002 has a row with the same screen and caption, which must not change with it.
    EXPECT_EQ(saved(QStringLiteral("0002"), kScreen), QStringList{QStringLiteral("单号=1/no")});
    EXPECT_TRUE(user->messages.empty());
}

TEST_F(SysGridTest, ClearRemovesOnlyTheLoginUsersRowsOfTheScreen) {
    TFrmSysGrid f(*dm);
    open(f);
    // The answer is set before the click because the question is asked and answered while click()
    // runs.
    user->answer(ui::mbNo);
    f.btnClear->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("是否真的要清空吗？")});
    EXPECT_EQ(saved(QStringLiteral("0001"), kScreen).size(), 3);
    EXPECT_EQ(f.dbgrdCols->model()->rowCount(), 3);

    // Forgets the first question, so that texts() below holds the second one alone.
    user->clear();
    user->answer(ui::mbYes);
    f.btnClear->click();
    EXPECT_EQ(user->texts(), QStringList{QStringLiteral("是否真的要清空吗？")});
    EXPECT_TRUE(saved(QStringLiteral("0001"), kScreen).isEmpty());
    EXPECT_EQ(f.dbgrdCols->model()->rowCount(), 0);
    // The two rows that stay differ from the cleared ones by user and by screen, so each check
    // guards one condition of the delete.
    EXPECT_EQ(saved(QStringLiteral("0002"), kScreen).size(), 1);
    EXPECT_EQ(saved(QStringLiteral("0001"), QStringLiteral("采购作业")).size(), 1);
}

}  // namespace
